// The component catalog without a host: records, families and "components.xml" written and
// read back, refused files, the post-load order of dressed components, the model chunk form of
// a record and the binary forms of a dressing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <platform/session/session.h>
#include <settingskit/actualOptions.h>
#include <boost/filesystem/operations.hpp>

#include "../support/ArchiveRoundTrip.h"
#include "../support/Assertion.h"
#include "CatalogConfiguration.h"
#include "attribute/sdk/Errors.h"
#include "catalog_support.h"
#include "common/io/Chunk.h"
#include "component/Catalog.h"
#include "component/ElbowComponent.h"
#include "component/InvariantUnderRotation.h"
#include "component/io/Choosers.h"
#include "component/io/Component.h"
#include "component/io/DressedInfo.h"
#include "component/io/Family.h"
#include "component/io/SideFiles.h"
#include "elbow/Class.h"
#include "fixture.h"
#include "nominalSize/io/Binary.h"
#include "pathsToTree.h"

namespace tubewright_test {
namespace {

namespace fs = boost::filesystem;
using tw::component::Catalog;
typedef tw::component::io::Component Record;
// Records hold copies of the data under the component's id, so they can be compared after the
// registries have been emptied.
typedef std::map<std::wstring, boost::shared_ptr<Record>> Records;

class CatalogTest : public CatalogFolderTest {
 protected:
  // The records of every registered component, by id.
  static Records records() {
    Records l_records;
    for (auto const& l_entry : ::component::Component::Get_Instances())
      l_records[l_entry.first] = boost::make_shared<Record>(*l_entry.second);
    return l_records;
  }
  // Equal counts together with each id being found mean that the registry holds exactly these
  // components, with none added.
  static void expectCatalogHolds(Records const& p) {
    EXPECT_EQ(::component::Component::Get_Instances().size(), p.size());
    for (auto const& l_entry : p) {
      SCOPED_TRACE(std::string(l_entry.first.begin(), l_entry.first.end()));
      auto const& l_components = ::component::Component::Get_Instances();
      auto const l_it = l_components.find(l_entry.first);
      // A failed ASSERT leaves this helper but not the test that called it; the iterator is not
      // dereferenced at the end position.
      ASSERT_NE(l_it, l_components.end());
      EXPECT_TRUE(*l_entry.second == l_it->second);
    }
  }
  // Saves the registered catalog, empties the registries, and returns the file's text.
  static std::string saveAndClear() {
    new Catalog;  // nothing to read in an empty folder but the alert
    // Saving reads the registries, so it has to come before clearCatalog. The file stays in the
    // components folder, where the next new Catalog finds it.
    tw::component::io::saveCatalog(tw::component::io::componentsFilePath());
    clearCatalog();
    return twtest::fileBytes(tw::component::io::componentsFilePath());
  }
};

// Marks the components that satisfy the elbow stereotype, so that the saved records carry
// stereotype names too.
void addElbowStereotypes() {
  for (auto const& l_entry : ::component::Component::Get_Instances())
    if (tw::extend::ElbowComponent::Get().isSatisfiedBy(l_entry.second))
      l_entry.second->add_stereotype(&tw::extend::ElbowComponent::Get());
}

TEST_F(CatalogTest, SavedCatalogReadsBackEqual) {
  makeSampleCatalog();
  addElbowStereotypes();
  ::component::Family::Get_Instance(L"Empty/Family");
  // Taken before saveAndClear, which empties the registries these records are made from.
  Records const l_records = records();
  std::string const l_text = saveAndClear();

  // Families in name order, the empty one written too.
  std::size_t l_last = 0;
  for (char const* l_name :
       {"Elbows/LR", "Elbows/SR", "Empty/Family", "Flanges/WeldNeck150", "Reducers/Concentric",
        "Tees/Equal", "Valves/Ball", "Valves/Gate150", "Valves/Gate150WN"}) {
    std::size_t const l_at = l_text.find("<name>" + std::string(l_name) + "</name>");
    // Needed beside the comparison of positions: a missing name gives npos, which is greater than
    // the position before it and would pass that check.
    EXPECT_NE(l_at, std::string::npos) << l_name;
    EXPECT_GT(l_at, l_last) << l_name;
    l_last = l_at;
  }
  EXPECT_NE(l_text.find("<builder></builder>"), std::string::npos);

  // The constructor loads the file and registers the object as the instance. clearCatalog deletes
  // it through _Instance(), so the tests keep no pointer for that purpose.
  Catalog const* const l_catalog = new Catalog;
  EXPECT_EQ(Catalog::_Instance(), l_catalog);
  expectCatalogHolds(l_records);
  // The empty family is written to the file, as checked above, but reading does not register it:
  // after the load the family is absent.
  EXPECT_FALSE(::component::Family::Has_Instance(L"Empty/Family"));
  EXPECT_TRUE(::component::Component::Get_Instances()
                  .at(L"Elbows/SR/ND50-ND50-2_90_0_")
                  ->owns_stereotype(&tw::extend::ElbowComponent::Get()));
  EXPECT_TRUE(::component::Component::Get_Instances()
                  .at(L"Valves/Gate150WN/ND50-ND50-1_-1")
                  ->get_dressedInfo());
}

TEST_F(CatalogTest, ArchiveOfLibraryVersion10Loads) {
  makeSampleCatalog();
  Records const l_records = records();
  std::string l_text = saveAndClear();
  std::string const l_header = "signature=\"serialization::archive\" version=\"";
  std::size_t const l_at = l_text.find(l_header);
  ASSERT_NE(l_at, std::string::npos);
  // Replaces the two characters after the opening quotation mark, so the written version must have
  // two digits. The rest of the archive stays the same and has to load into equal components.
  l_text.replace(l_at + l_header.size(), 2, "10");
  writeCatalog(l_text);
  new Catalog;
  expectCatalogHolds(l_records);
}

// Names beyond ASCII are written as UTF-8 and read back.
TEST_F(CatalogTest, NamesBeyondAsciiThroughTheFile) {
  // The name mixes a character of two UTF-8 bytes, U+00E8 as C3 A8, with one of three, U+4E2D as
  // E4 B8 AD.
  makeSampleCatalog(L"Vannes/Sph\u00E8re\u4E2D");
  Records const l_records = records();
  std::string const l_text = saveAndClear();
  EXPECT_NE(l_text.find("<name>Vannes/Sph\xC3\xA8re\xE4\xB8\xAD</name>"), std::string::npos);
  new Catalog;
  expectCatalogHolds(l_records);
  EXPECT_EQ(
      ::component::Component::Get_Instances().count(L"Vannes/Sph\u00E8re\u4E2D/ND50-ND50-1_-1"),
      1u);
}

// The sample catalog's file is the sample table saved.
TEST_F(CatalogTest, SampleFileIsTheSampleTableSaved) {
  makeSampleCatalog();
  new Catalog;
  tw::component::io::saveCatalog(tw::component::io::componentsFilePath());
  // Compared byte for byte: a change to the sample table, or to the layout the writer produces,
  // fails here until the stored sample file matches again.
  EXPECT_EQ(twtest::fileBytes(tw::component::io::componentsFilePath()),
            twtest::fileBytes(sampleFolder() / "components" / "components.xml"));
}

TEST_F(CatalogTest, DressingListedBeforeItsPartsIsMadeAfterThem) {
  makeSampleCatalog(L"A/Dressed");
  Records const l_records = records();
  std::string const l_text = saveAndClear();
  // Checks the premise of the test. Families are written in name order and "A/Dressed" sorts
  // before "Flanges", so the dressed component is read before the flange it needs.
  ASSERT_LT(l_text.find("<name>A/Dressed</name>"), l_text.find("<name>Flanges/WeldNeck150</name>"));
  writeCatalog(l_text);
  new Catalog;
  expectCatalogHolds(l_records);
}

// How many of the session's records start with the text.
int recordsStartingWith(pf::Session const& p_session, std::string const& p_text) {
  int l_count = 0;
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // without looking through the whole record.
  for (std::string const& l_record : p_session.records())
    if (l_record.rfind(p_text, 0) == 0) ++l_count;
  return l_count;
}

TEST_F(CatalogTest, DressingOfAMissingPartEndsThePostLoad) {
  makeSampleCatalog();
  std::string l_text = saveAndClear();
  std::string const l_flange = "<a_id>Flanges/WeldNeck150/ND50-ND50-1_-1</a_id>";
  // Changes the id of the flange's own record, the first place where this text occurs. The
  // dressing goes on naming the old id, which no component has any more.
  l_text.replace(l_text.find(l_flange), l_flange.size(), "<a_id>Flanges/Other</a_id>");
  writeCatalog(l_text);
  // The session must exist before the load, since the alert is looked for among its records
  // afterwards.
  pf::Session l_session;
  new Catalog;
  auto const& l_components = ::component::Component::Get_Instances();
  EXPECT_EQ(l_components.count(L"Valves/Gate150WN/ND50-ND50-1_-1"), 0u);
  EXPECT_EQ(l_components.count(L"Flanges/Other"), 1u);
  // The renamed flange still counts as a component, so the total is that of the sample table and
  // just the dressed valve is absent.
  EXPECT_EQ(l_components.size(), twtest::sampleComponents().size());
  // The one left waiting is reported, once.
  std::string const l_report =
      "msgbox \"Alert\" \"The following components refer to components that the catalog does "
      "not hold; they have not been loaded:\\n\\t- Valves/Gate150WN:ND50-ND50-1_-1 (no "
      "component 'Flanges/WeldNeck150/ND50-ND50-1_-1').\"";
  EXPECT_EQ(recordsStartingWith(l_session, l_report), 1)
      << ::testing::PrintToString(l_session.records());
}

TEST_F(CatalogTest, DressingOfACircleItsPartsLackIsNotMade) {
  makeSampleCatalog();
  std::string l_text = saveAndClear();
  // The last such pair in the file is the free circle (1, 1) of the dressed valve: item 1, the
  // second flange, and its circle 1. It becomes (1, 7), while a flange has circles 0 and 1.
  std::string const l_free = "<first>1</first>\n\t\t\t\t\t\t\t\t<second>1</second>";
  ASSERT_NE(l_text.rfind(l_free), std::string::npos);
  l_text.replace(l_text.rfind(l_free), l_free.size(),
                 "<first>1</first>\n\t\t\t\t\t\t\t\t<second>7</second>");
  writeCatalog(l_text);
  pf::Session l_session;
  new Catalog;
  auto const& l_components = ::component::Component::Get_Instances();
  EXPECT_EQ(l_components.count(L"Valves/Gate150WN/ND50-ND50-1_-1"), 0u);
  // Every plain component is loaded; only the dressed one is left out.
  EXPECT_EQ(l_components.size(), twtest::sampleComponents().size());
  // The report names the reference, the part and its number of circles, so that the user can find
  // the faulty entry. As with a missing part, the load itself goes on.
  std::string const l_report =
      "msgbox \"Alert\" \"The following dressed components cannot be made; they have not been "
      "loaded:\\n\\t- Valves/Gate150WN:ND50-ND50-1_-1: its circle reference (1, 7) names circle "
      "7 of 'Flanges/WeldNeck150/ND50-ND50-1_-1', which has 2 circles.\"";
  EXPECT_EQ(recordsStartingWith(l_session, l_report), 1)
      << ::testing::PrintToString(l_session.records());
}

TEST_F(CatalogTest, RefusedCatalogs) {
  makeSampleCatalog();
  std::string const l_good = saveAndClear();
  // A row changes the first occurrence of "from" in the catalog that loads, so the refusal comes
  // from that one change.
  struct Row {
    char const* name;
    std::string from, to;
    std::wstring assertion;  // empty: a loading error with the text below
    std::wstring text;
    bool atChange = false;  // the text follows "line N: ", N the line of the change
  };
  std::wstring const l_file = tw::component::io::componentsFilePath().wstring();
  // Some replacements are built to keep the XML well-formed. In the object reference row, the
  // added attribute x takes the rest of the old object id as its value. The NUL row joins its text
  // from pieces, because a plain literal converted to a string would stop at the NUL.
  Row const l_rows[] = {
      {"catalog version 4", "version=\"3\"", "version=\"4\"", L"",
       L"line 4: a catalog record of version 4, newer than the version 3 this program reads"},
      {"family version 5", "version=\"4\"", "version=\"5\"", L"",
       L"a family record of version 5, newer than the version 4 this program reads"},
      {"component version 12", "version=\"11\"", "version=\"12\"", L"",
       L"a component record of version 12, newer than the version 11 this program reads"},
      {"renamed end tag", "</a_units>", "</a_unit>", L"",
       L"end tag 'a_unit' where 'a_units' (line ", true},
      {"deleted start tag", "<a_units>", "", L"", L"end tag 'a_units' where 'item' (line "},
      {"count below zero", "<count>12</count>", "<count>-1</count>", L"",
       L"count '-1' is not a number of items", true},
      {"count beyond the items", "<count>12</count>", "<count>13</count>", L"",
       L"count 13 but 12 items", true},
      {"count that is no number", "<count>12</count>", "<count>12x</count>", L"",
       L"count '12x' is not a number of items", true},
      {"class reference to another class", "<item class_id_reference=\"4\"",
       "<item class_id_reference=\"2\"", L"", L"class reference 2 to a class of another place",
       true},
      {"class reference out of range", "<item class_id_reference=\"4\"",
       "<item class_id_reference=\"99\"", L"", L"class reference 99 to no class read before", true},
      {"class id out of sequence", "class_id=\"12\"", "class_id=\"40\"", L"",
       L"class id 40 out of sequence (at most 12)", true},
      {"class id given twice", "class_id=\"12\"", "class_id=\"3\"", L"", L"class id 3 given twice",
       true},
      {"object reference to a family", "<item class_id_reference=\"4\" object_id=\"_",
       "<item class_id_reference=\"4\" object_id_reference=\"_0\" x=\"_", L"",
       L"object reference _0 to an object of another place", true},
      {"object id out of sequence", "object_id=\"_1\"", "object_id=\"_7\"", L"",
       L"object id _7 out of sequence (expected _1)", true},
      {"pointer without its class", "<item class_id_reference=\"4\"", "<item", L"",
       L"a pointer without a class id", true},
      {"class without its version", "tracking_level=\"1\" version=\"4\"", "tracking_level=\"1\"",
       L"", L"the class's first element has no version", true},
      {"comment in the archive", "<a_units>", "<!-- units --><a_units>", L"",
       L"comments, declarations and processing instructions are not allowed here", true},
      {"class id beyond its type", "class_id=\"2\"", "class_id=\"2000000\"", L"",
       L"attribute class_id=\"2000000\" is not a valid value", true},
      // The archive's wide strings would never end on these.
      {"NUL in a family name", "<name>Valves/Ball</name>",
       std::string("<name>Valves/Ba") + '\0' + "ll</name>", L"", L"a NUL character", true},
      {"character reference beyond ASCII", "<name>Valves/Ball</name>",
       "<name>Valves/B&#225;ll</name>", L"",
       L"character reference '&#225;' refused: only references to ASCII characters other than "
       L"NUL are read",
       true},
      {"character reference to NUL", "<name>Valves/Ball</name>", "<name>Valves/Ball&#x0;</name>",
       L"",
       L"character reference '&#x0;' refused: only references to ASCII characters other than NUL "
       L"are read",
       true},
      {"family name with a parent level", "<name>Valves/Ball</name>", "<name>Valves/../Ball</name>",
       L"", L"the family name 'Valves/../Ball' cannot name a folder of the catalog."},
      // A circle that fails part-way is freed: the leak checker sees the rest.
      {"circle size that is no number", "<DN>50</DN>", "<DN>_0</DN>", L"",
       L"a value that cannot be read"},
      {"circle plane whose x axis is null", "<y>1.00000000000000000e+00</y>",
       "<y>0.00000000000000000e+00</y>", L"", L"a plane whose axes x and y make no frame"},
      {"size record of an old version",
       "tracking_level=\"0\" version=\"1\">\n\t\t\t\t\t\t\t\t\t<DN>",
       "tracking_level=\"0\" version=\"0\">\n\t\t\t\t\t\t\t\t\t<DN>", L"",
       L"a size record of version 0, which this program does not read"},
      {"circle record of a newer version", "tracking_level=\"1\" version=\"2\"",
       "tracking_level=\"1\" version=\"3\"", L"",
       L"a circle record of version 3, newer than the version 2 this program reads"},
      {"port beyond the longest length", "<x>-6.40000000000000000e+01</x>", "<x>1e300</x>", L"",
       L"the component 'Crosses/Equal/ND50-ND50-ND50-ND50-2_180_90_-90_0_0_0_': the field "
       L"'origin' of port 1 holds (1e+300, 0, 0): a port must lie at a finite distance of at most "
       L"1000 m from the component's origin"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::string l_text = l_good;
    // Without this check a text no longer in the file would reach replace() with npos, which
    // throws, instead of failing with the name of the row.
    ASSERT_NE(l_text.find(l_row.from), std::string::npos);
    l_text.replace(l_text.find(l_row.from), l_row.from.size(), l_row.to);
    writeCatalog(l_text);
    if (!l_row.assertion.empty()) {
      EXPECT_EQ(twtest::assertionOf([] { new Catalog; }), l_row.assertion);
    } else {
      try {
        new Catalog;
        ADD_FAILURE() << "loaded";
      } catch (attribute::sdk::io::LoadingError const& l_error) {
        // The message has to begin with the path of the file; searching from position 0 allows no
        // other place.
        EXPECT_EQ(l_error.a_message.rfind(
                      L"Unable to load component catalog file '" + l_file + L"'.\n", 0),
                  0u);
        // This is the expected message and hides the file text of the same name outside the block.
        std::wstring l_text = l_row.text;
        // The line is one more than the number of line breaks before the change. Counting in the
        // unchanged text is right because the replacement starts at the same offset.
        if (l_row.atChange)
          l_text = L"line " +
                   std::to_wstring(1 + std::count(l_good.begin(),
                                                  l_good.begin() + l_good.find(l_row.from), '\n')) +
                   L": " + l_text;
        // Looked for inside the message rather than compared in full, since a row may leave out
        // the line number or the end of the text.
        EXPECT_NE(l_error.a_message.find(l_text), std::wstring::npos) << l_error.a_message;
      }
    }
    // A refused load throws out of the constructor and must leave no instance behind.
    EXPECT_EQ(Catalog::_Instance(), nullptr);
    // Empties the registries before the next row, so that anything registered ahead of the refusal
    // cannot affect it.
    clearCatalog();
  }
}

TEST_F(CatalogTest, CharacterReferencesToAsciiAreRead) {
  makeSampleCatalog();
  std::size_t const l_count = ::component::Component::Get_Instances().size();
  std::string l_text = saveAndClear();
  std::string const l_name = "<name>Valves/Ball</name>";
  ASSERT_NE(l_text.find(l_name), std::string::npos);
  // One reference is decimal and one hexadecimal: 97 is 'a' and 6C is 'l', so the name reads
  // Valves/Ball again.
  l_text.replace(l_text.find(l_name), l_name.size(), "<name>Valves/B&#97;l&#x6C;</name>");
  writeCatalog(l_text);
  new Catalog;
  EXPECT_TRUE(::component::Family::Has_Instance(L"Valves/Ball"));
  // The same number as before saving: the family written with references keeps its components, and
  // no second family appears beside it.
  EXPECT_EQ(::component::Component::Get_Instances().size(), l_count);
}

TEST_F(CatalogTest, RefusedStereotypesFiles) {
  makeSampleCatalog();
  fs::path const l_file = tw::componentsFolder() / "stereotypes.xml";
  std::wstring const l_rootless = L"Unable to load stereotypes file '" + l_file.wstring() +
                                  L"'.\nit has no element 'stereotypes'.";
  std::wstring const l_inFamily = L"Error while parsing file '" + l_file.wstring() +
                                  L"'.\nIn the following context :\nnode: stereotypes\nnode: "
                                  L"family\n\n\nError in file '" +
                                  l_file.wstring() + L"' at line 1: ";
  struct Row {
    char const* name;
    std::string text;
    std::wstring message;
  } const l_rows[] = {
      {"empty file", "", l_rootless},
      {"another root element", "<stereotype/>", l_rootless},
      {"family without its path",
       "<stereotypes><family><diameters value=\"DN50-DN50\"/></family></stereotypes>",
       l_inFamily + L"The element 'family' has no attribute 'path'."},
      {"sizes holding another element than an aster",
       "<stereotypes><family path=\"Valves/Ball\"><diameters value=\"DN50-DN50\"><elbow/>"
       "</diameters></family></stereotypes>",
       l_inFamily + L"Unexpected node 'elbow' (instead of 'aster')."},
      {"size without its DN",
       "<stereotypes><family path=\"Valves/Ball\"><diameters value=\"DN80-J80\"/></family>"
       "</stereotypes>",
       l_inFamily + L"The diameters 'DN80-J80' cannot be read: sizes such as 'DN50-DN80' are "
                    L"expected."},
      {"size that is no number",
       "<stereotypes><family path=\"Valves/Ball\"><diameters value=\"DN5x\"/></family>"
       "</stereotypes>",
       l_inFamily + L"The diameters 'DN5x' cannot be read: sizes such as 'DN50-DN80' are "
                    L"expected."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Overwrites the file of the row before. The stereotypes are then loaded directly, without
    // making a Catalog, while the sample components stay registered.
    twtest::writeBytes(l_file, l_row.text);
    try {
      tw::component::io::loadStereotypes();
      ADD_FAILURE() << "loaded";
    } catch (attribute::sdk::io::LoadingError const& l_error) {
      // The whole message is compared, so the context of nodes and the line are checked along with
      // the reason.
      EXPECT_EQ(l_error.a_message, l_row.message);
    }
  }
}

TEST_F(CatalogTest, PipeInPlaceOfTheFileIsRefusedUnread) {
  fs::path const l_file = tw::component::io::componentsFilePath();
  fs::create_directories(l_file.parent_path());
  // mkfifo fails when the name is already taken, so a file left there has to go first.
  fs::remove(l_file);
  ASSERT_EQ(::mkfifo(l_file.c_str(), 0600), 0);
  try {
    new Catalog;  // would block on a writer if the pipe were opened for reading
    ADD_FAILURE() << "loaded";
  } catch (attribute::sdk::io::LoadingError const& l_error) {
    EXPECT_EQ(l_error.a_message, L"Unable to load component catalog file '" + l_file.wstring() +
                                     L"'.\nread error: not a regular file");
  }
  EXPECT_EQ(Catalog::_Instance(), nullptr);
  // Takes the pipe away again, so that nothing later in the folder's life opens it and waits for a
  // writer.
  fs::remove(l_file);
}

// The model chunk form of a record at a chosen version, field by field.
twtest::Bytes recordChunk(Record const& p, io::Version const& p_version) {
  // The order of the writes is the format. It has to follow Record::write, with which the test
  // below compares it byte by byte, and a list is preceded by its number of items.
  return twtest::written([&](io::WriteBinaryArchive& p_out) {
    io::WriteChunk const l_chunk(p_out, p_version);
    p_out.write(p.a_builder);
    tw::component::io::DressedInfo::WriteRecord(p_out, p.a_dressedInfo);
    p_out.write(p.a_familyName);
    p_out.write(p.a_id);
    p_out.write(static_cast<std::size_t>(p.a_circles.size()));
    for (auto const& l_circle : p.a_circles) p_out.write(*l_circle);
    p_out.write(p.a_units);
    p_out.write(static_cast<std::size_t>(p.a_stereotypeNames.size()));
    for (std::wstring const& l_name : p.a_stereotypeNames) p_out.write(l_name);
    p.attribute::sdk::io::WithAttributeValues::write(p_out);
  });
}

TEST_F(CatalogTest, RecordChunksOfEveryReadVersion) {
  makeSampleCatalog();
  addElbowStereotypes();
  ::component::Component* const l_elbow =
      ::component::Component::Get_Instances().at(L"Elbows/LR/ND50-ND50-2_90_0_");
  // Gives the record an attribute value, so that the last part of the chunk is not empty.
  l_elbow->set_attributeValue(L"maker", L"Acme");
  Record const l_record(*l_elbow);
  // Proves that the hand-written form equals the real one at the current version. The chunks of
  // the other versions below rest on it.
  EXPECT_EQ(twtest::written([&](io::WriteBinaryArchive& p) { l_record.write(p); }),
            recordChunk(l_record, Record::a_Version));
  for (io::Version const l_version : {io::Version(1, 1), io::Version(1, 2), io::Version(1, 4)}) {
    SCOPED_TRACE(l_version.get_minor());
    Record l_read;
    twtest::readBack(recordChunk(l_record, l_version),
                     [&](io::ReadBinaryArchive& p) { l_read.read(p); });
    // The name is set from the original before comparing, so this loop does not check what each
    // version reads into that field.
    l_read.a_familyName = l_record.a_familyName;
    EXPECT_TRUE(l_read == l_elbow);
    EXPECT_EQ(l_read.description(), L"Elbows/LR:ND50-ND50-2_90_0_");
  }
  Record l_refused;
  // Version 1.3 is not accepted in this form: reading it ends in an assertion whose expression is
  // the literal 0.
  twtest::readBack(recordChunk(l_record, io::Version(1, 3)), [&](io::ReadBinaryArchive& p) {
    EXPECT_EQ(twtest::assertionOf([&] { l_refused.read(p); }), L"0");
  });
  // One circle fewer is another component.
  Record l_shorter(l_record);
  // Works on a copy, so the record compared above keeps its circles.
  l_shorter.a_circles.pop_back();
  EXPECT_FALSE(l_shorter == l_elbow);
}

TEST_F(CatalogTest, MakeComponentOfARegisteredName) {
  makeSampleCatalog();
  ::component::Component* const l_valve =
      ::component::Component::Get_Instances().at(L"Valves/Ball/ND50-ND50-1_-1");
  Record l_record(*l_valve);
  // A name the valve does not have yet, so that its presence afterwards must come from the record.
  l_record.a_stereotypeNames.insert(L"invariant-under-rotation");
  // Same family: the registered component, with the record's stereotypes added.
  EXPECT_EQ(l_record.makeComponent(), l_valve);
  EXPECT_TRUE(l_valve->owns_stereotype(&tw::extend::InvariantUnderRotation::Get()));
  // Puts the valve back as it was before the second case, which compares it with the registered
  // version carried by the exception.
  l_valve->remove_stereotype(&tw::extend::InvariantUnderRotation::Get());
  // Another family with other data: the key changed.
  l_record.a_familyName = L"Valves/Other";
  // The record keeps the id of the ball valve but now names another family. Instead of altering
  // the registered component, the call throws with both versions: first the registered one, then
  // the one asked for.
  try {
    l_record.makeComponent();
    ADD_FAILURE() << "made";
  } catch (Record::KeyChanged const& l_changed) {
    EXPECT_TRUE(*l_changed.a_versions.first == l_valve);
    EXPECT_EQ(l_changed.a_versions.second->a_familyName, L"Valves/Other");
  }
  // A record made by default has no family name, which is a precondition of makeComponent.
  EXPECT_EQ(twtest::assertionOf([] { Record().makeComponent(); }), L"!a_familyName.empty()");
}

TEST_F(CatalogTest, DressingForms) {
  makeSampleCatalog();
  auto const& l_components = ::component::Component::Get_Instances();
  ::component::Component* const l_valve = l_components.at(L"Valves/Gate150/ND50-ND50-1_-1");
  ::component::Component* const l_flange = l_components.at(L"Flanges/WeldNeck150/ND50-ND50-1_-1");
  ON_Xform l_move;
  l_move.Translation(ON_3dVector(1, 2, 3));
  ::component::DressedInfo const l_dressing(l_valve, {{l_flange, l_move}, {l_flange, l_move}},
                                            {{{0, 1}, {2, 0}}}, {{0, 0}, {1, 1}, {2, 1}});
  // The current form keeps every number; (2, 0) is circle 0 of the main component.
  ::component::DressedInfo l_read;
  // Writes the dressing and reads it into an empty one; the two must be equal, transformations
  // included.
  twtest::readBack(
      twtest::written(
          [&](io::WriteBinaryArchive& p) { tw::component::io::writeDescription(p, l_dressing); }),
      [&](io::ReadBinaryArchive& p) { tw::component::io::readDescription(p, l_read); });
  EXPECT_TRUE(l_read == l_dressing);
  // The dressing has items 0 and 1, and the index equal to the number of items, here 2, stands for
  // the main component.
  EXPECT_EQ(l_read.nc({2, 0})->center(), l_valve->get_circles()[0]->center());

  // Records compare without the items' transformations.
  tw::component::io::DressedInfo l_record(l_dressing);
  // Changes the transformation in the record alone. The equality that follows therefore shows that
  // records ignore it.
  l_record.a_dressingItems.front().a_transformation = ON_Xform::IdentityTransformation;
  EXPECT_TRUE(l_record == l_dressing);
  // The record form holds no item.
  EXPECT_EQ(twtest::assertionOf([&] {
              // While the record still has its two items, writing it in this form must end in an
              // assertion.
              twtest::written([&](io::WriteBinaryArchive& p) {
                tw::component::io::DressedInfo::WriteRecord(
                    p, boost::make_shared<tw::component::io::DressedInfo>(l_record));
              });
            }),
            L"0");
  l_record.a_dressingItems.clear();
  // Copied after the items were cleared; the main component, the connections and the free circles
  // are left for the round trip.
  auto const l_itemless = boost::make_shared<tw::component::io::DressedInfo>(l_record);
  twtest::readBack(twtest::written([&](io::WriteBinaryArchive& p) {
                     tw::component::io::DressedInfo::WriteRecord(p, l_itemless);
                   }),
                   [&](io::ReadBinaryArchive& p) {
                     auto const l_back = tw::component::io::DressedInfo::ReadRecord(p);
                     // Stops the lambda when no record came back, before the pointer is used.
                     ASSERT_TRUE(l_back);
                     EXPECT_EQ(l_back->a_mainComponentId, l_record.a_mainComponentId);
                     EXPECT_EQ(l_back->a_connections, l_record.a_connections);
                     EXPECT_EQ(l_back->a_freeCCs, l_record.a_freeCCs);
                   });

  // The 1.3 form: unknown components stay null and are listed in the order met.
  twtest::Bytes const l_old = twtest::written([&](io::WriteBinaryArchive& p) {
    // The leading flag says that a dressing follows; a lone false, as read further down, stands
    // for none. Then come the id of the main component, the number of items, an id and a
    // transformation for each, and two empty lists.
    p.write(true);
    p.write(std::wstring(L"nowhere/main"));
    p.write(std::size_t(2));
    p.write(l_flange->get_id());
    p.write(l_move);
    p.write(std::wstring(L"nowhere/item"));
    p.write(l_move);
    p.write(std::size_t(0));
    p.write(std::size_t(0));
  });
  std::list<std::wstring> l_missing;
  twtest::readBack(l_old, [&](io::ReadBinaryArchive& p) {
    auto const l_description =
        tw::component::io::readDescription13(p, io::Version(1, 3), l_missing);
    // Unknown ids do not stop the reading: the description is still made, with null for the main
    // component and the second item, and the known flange in its place.
    ASSERT_TRUE(l_description);
    EXPECT_EQ(l_description->a_mainComponent, nullptr);
    EXPECT_EQ(l_description->a_dressingItems.front().a_component, l_flange);
    EXPECT_EQ(l_description->a_dressingItems.back().a_component, nullptr);
  });
  EXPECT_EQ(l_missing, (std::list<std::wstring>{L"nowhere/main", L"nowhere/item"}));
  // Emptied so that the last check speaks of the second reading alone, which must report nothing.
  l_missing.clear();
  twtest::readBack(
      twtest::written([](io::WriteBinaryArchive& p) { p.write(false); }),
      [&](io::ReadBinaryArchive& p) {
        EXPECT_FALSE(tw::component::io::readDescription13(p, io::Version(1, 3), l_missing));
      });
  EXPECT_TRUE(l_missing.empty());
}

TEST_F(CatalogTest, FamiliesUnderAPath) {
  for (wchar_t const* l_name : {L"Valves", L"Valves/Ball", L"Valves/Gate", L"ValvesOld"})
    ::component::Family::Get_Instance(l_name);
  // The path matches whole levels, not letters: "ValvesOld" begins with "Valves" but is not under
  // it, and "Valv" finds no family though four names begin with it.
  std::list<std::wstring> l_names;
  for (::component::Family const* l_family : tw::component::io::familiesUnder(L"Valves"))
    l_names.push_back(l_family->get_name());
  EXPECT_EQ(l_names, (std::list<std::wstring>{L"Valves", L"Valves/Ball", L"Valves/Gate"}));
  EXPECT_TRUE(tw::component::io::familiesUnder(L"Valv").empty());
}

TEST(FamilyNameRule, RefusalNamesTheBrokenRule) {
  struct Row {
    char const* name;
    std::wstring family;
    wchar_t const* rule;  // empty: accepted
  };
  // Where a name breaks two rules the order of the checks shows: "/Valves" also has an empty first
  // level, but is refused for its leading slash.
  std::vector<Row> const l_rows = {
      {"one level", L"Knife", L""},
      {"nested levels", L"Valves/Ball valve", L""},
      {"beyond ascii", L"Vannes/\u00e0 bille", L""},
      {"empty name", L"", L"no level between '/' may be empty."},
      {"empty inner level", L"Valves//Ball", L"no level between '/' may be empty."},
      {"trailing slash", L"Valves/", L"no level between '/' may be empty."},
      {"leading slash", L"/Valves", L"it must not begin with '/'."},
      {"dot level", L"Valves/./Ball", L"no level may be '.' or '..'."},
      {"parent level", L"../Ball", L"no level may be '.' or '..'."},
      {"backslash", L"Valves\\Ball", L"it must not hold '\\', ':' or '\"'."},
      {"colon", L"C:Ball", L"it must not hold '\\', ':' or '\"'."},
      {"quotation mark", L"Ball\"", L"it must not hold '\\', ':' or '\"'."},
      {"tab", L"Ball\tvalve", L"it must not hold a control character."},
      {"delete", L"Ball\x7f", L"it must not hold a control character."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::wstring const l_refusal = tw::component::io::familyNameRefusal(l_row.family);
    // An empty rule has the terminating zero as its first character, so this expects
    // validFamilyName to accept exactly the rows without a rule.
    EXPECT_EQ(tw::component::io::validFamilyName(l_row.family), *l_row.rule == 0);
    if (*l_row.rule)
      EXPECT_EQ(l_refusal, L"The family name '" + l_row.family + L"' is refused: " + l_row.rule);
    else
      EXPECT_EQ(l_refusal, L"");
  }
}

TEST_F(CatalogTest, ChoicesInItemKeyOrder) {
  // One sample serves for the three components; the lambda below refills its ports and its id each
  // time.
  twtest::SampleComponent l_part{"part", "Parts/Mixed", 0., {}, L"", {}};
  auto const make = [&](std::vector<unsigned> const& p_sizes, wchar_t const* p_id) {
    l_part.ports.clear();
    double l_x = 0;
    for (unsigned const l_dn : p_sizes) {
      // The first port faces back along x and the others forward, 50 apart: sizes {50, 25} give a
      // DN 50 port at 0 facing -x and a DN 25 port at 50 facing +x.
      l_part.ports.push_back({l_dn, ON_3dPoint(l_x, 0, 0), ON_3dVector(l_x ? 1 : -1, 0, 0)});
      l_x += 50;
    }
    l_part.idString = p_id;
    return makeSample(l_part);
  };
  // Made in another order: (80), (50, 25), (50); offered by item key, a prefix first.
  ::component::Component* const l_80 = make({80}, L"a");
  ::component::Component* const l_50x25 = make({50, 25}, L"b");
  ::component::Component* const l_50 = make({50}, L"c");
  ::component::Family const& l_family = *l_80->get_family();
  tw::component::ComponentChoices const l_choices = tw::component::componentChoices(l_family);
  EXPECT_EQ(l_choices.a_order,
            (std::list<std::wstring>{l_50->idString(), l_50x25->idString(), l_80->idString()}));
  // The key stored for an id string leads back to the same component through the family.
  EXPECT_EQ(l_family.get_item(l_choices.a_itemKeys.at(l_50x25->idString())), l_50x25);
  std::wostringstream l_key;
  // The written key must be the very text of the id string, so a choice can be shown and looked up
  // under one name.
  tw::component::io::writeItemKey(l_key, l_choices.a_itemKeys.at(l_50x25->idString()));
  EXPECT_EQ(l_key.str(), l_50x25->idString());
}

TEST_F(CatalogTest, TreeOfFamilyPathsWithIcons) {
  boost::property_tree::wptree l_file;
  // The dot separates levels in a property tree path, so this makes Valves with the children Ball
  // and Gate. The family names use a slash instead.
  l_file.put(L"Valves", L"valve");
  l_file.put(L"Valves.Ball", L"ball");
  l_file.put(L"Valves.Gate", L"");
  std::set<std::wstring> const l_names = {L"Valves/Ball/PN16", L"Valves/Gate/Old", L"Pipes/Caps"};
  // Each level of a name becomes a node holding an icon. Without one of its own it takes that of
  // the nearest level above, so Valves/Gate/Old passes over the empty Gate and gets "valve".
  boost::property_tree::wptree const l_tree = tw::pathsToTree(l_names, l_file);
  EXPECT_EQ(l_tree.get<std::wstring>(L"Valves"), L"valve");
  EXPECT_EQ(l_tree.get<std::wstring>(L"Valves.Ball"), L"ball");
  EXPECT_EQ(l_tree.get<std::wstring>(L"Valves.Ball.PN16"), L"ball");  // not listed: the parent's
  EXPECT_EQ(l_tree.get<std::wstring>(L"Valves.Gate"), L"valve");      // empty: the parent's
  EXPECT_EQ(l_tree.get<std::wstring>(L"Valves.Gate.Old"), L"valve");
  // Nothing in the icon file covers this branch and there is no level above to take from, so both
  // of its nodes stay empty.
  EXPECT_EQ(l_tree.get<std::wstring>(L"Pipes"), L"");
  EXPECT_EQ(l_tree.get<std::wstring>(L"Pipes.Caps"), L"");
  // Counts the top level alone, Valves and Pipes: names that share their first level share its
  // node.
  EXPECT_EQ(l_tree.size(), 2u);
  // The list form makes the same tree.
  std::list<std::wstring> const l_list(l_names.begin(), l_names.end());
  EXPECT_EQ(tw::pathsToTree(l_list, l_file), l_tree);
}

}  // namespace
}  // namespace tubewright_test

// The nominal-sizes catalog file: read, save, backup, errors; NPS repair and recreation; the
// sample catalog.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <boost/filesystem.hpp>

#include "fixture.h"
#include "nominalSize/io/Key.h"
#include "nominalSize/io/UsedKeys.h"

namespace fs = boost::filesystem;
using nominalSize::DN;
using nominalSize::Key;
using nominalSize::NPS;
namespace nio = nominalSize::io;
typedef io::UsedCatalogData<Key> Used;

namespace {

// Thrown when a new key asks for an NPS that another DN already has.
typedef instance::indexed_duplicate_key<Key::Impl, NPS> NPSDuplicate;

// Gives each test a folder of its own under the temporary directory and restores the shared
// catalog path afterwards, so that tests can point Used::Path() at their own files.
class CatalogFile : public borekitTest::Registry {
 protected:
  void SetUp() override {
    borekitTest::Registry::SetUp();
    a_folder = fs::temp_directory_path() / fs::unique_path("borekit-%%%%-%%%%");
    fs::create_directories(a_folder);
    a_savedPath = Used::Path();
  }
  void TearDown() override {
    Used::Path() = a_savedPath;
    // remove_all needs the owner's full access to the folder to delete what is in it.
    fs::permissions(a_folder, fs::owner_all);
    fs::remove_all(a_folder);
    borekitTest::Registry::TearDown();
  }
  fs::path write(std::string const& p_name, std::string const& p_text) {
    fs::path const l_path = a_folder / p_name;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned.
    std::ofstream(l_path.string()) << p_text;
    return l_path;
  }
  static std::string read(fs::path const& p) {
    std::ifstream l_in(p.string());
    std::stringstream l_text;
    l_text << l_in.rdbuf();
    return l_text.str();
  }
  fs::path a_folder;
  fs::path a_savedPath;
};

std::string document(std::string const& p_items) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nominal-sizes>" + p_items +
         "</nominal-sizes>\n";
}

TEST_F(CatalogFile, ReadsItemsInAnyOrder) {
  fs::path const l_path = write(
      "nominal-sizes.xml",
      document("<item DN=\"50\" NPS=\"2\"/><!-- a comment --><item NPS=\"1 1/2\" DN=\"40\"/>"));
  nio::Key::Init(l_path);
  EXPECT_EQ(Key::DNs(), (std::list<DN>{40, 50}));
  // NPS is counted in eighths of an inch: 1 1/2 is 12.
  EXPECT_EQ(Key::Get_Instance(DN(40)).get_NPS(), NPS(12));
}

TEST_F(CatalogFile, SaveWritesNpsFirstInAscendingDn) {
  borekitTest::registerSizes({{50, 16}, {15, 4}, {40, 12}});
  // The folder sub does not exist yet; Save creates a single missing level.
  fs::path const l_path = a_folder / "sub" / "nominal-sizes.xml";
  nio::Key::Save(l_path);
  EXPECT_EQ(read(l_path),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<nominal-sizes>\n"
            "  <item NPS=\"1/2\" DN=\"15\"/>\n"
            "  <item NPS=\"1 1/2\" DN=\"40\"/>\n"
            "  <item NPS=\"2\" DN=\"50\"/>\n"
            "</nominal-sizes>\n");
  // Emptying the registry first makes the reload start from nothing, so the sizes found afterwards
  // can only come from the file.
  borekitTest::resetRegistry();
  nio::Key::Init(l_path);
  EXPECT_EQ(Key::DNs(), (std::list<DN>{15, 40, 50}));
}

TEST_F(CatalogFile, EmptyCatalog) {
  fs::path const l_path = write("empty.xml", document(""));
  nio::Key::Init(l_path);
  EXPECT_TRUE(Key::Keys().empty());
  nio::Key::Save(a_folder / "out.xml");
  // A root without items is written as one self-closing element.
  EXPECT_NE(read(a_folder / "out.xml").find("<nominal-sizes/>"), std::string::npos);
}

TEST_F(CatalogFile, BadFiles) {
  std::string const l_missing = (a_folder / "missing.xml").string();
  struct Row {
    char const* name;
    std::string text;  // empty: no file
    std::function<void(fs::path const&)> check;
  };
  // Builds a check that expects Init to fail with exactly this message. The message is captured by
  // copy because the returned function outlives the argument; an exception of another type passes
  // through and fails the test.
  auto l_error = [](std::string p_message) {
    return [p_message](fs::path const& p) {
      try {
        nio::Key::Init(p);
        ADD_FAILURE() << "no error";
      } catch (nio::Key::Error const& l_e) {
        EXPECT_EQ(l_e.a_message, p_message);
      }
    };
  };
  std::string const l_bad = (a_folder / "bad.xml").string();
  // Items are numbered from 1 in the messages, while the byte position counts from 0: the root's
  // start tag fills bytes 0 to 14, so the bad byte is at 15. The empty file row holds a space
  // because an empty text means that no file is written.
  Row const l_rows[] = {
      {"missing file", "",
       l_error("Unable to load nominal size file '" + l_missing + "'.\n" + l_missing +
               ": read error: No such file or directory")},
      {"not well-formed", "<nominal-sizes>\n<item",
       l_error("Unable to load nominal size file '" + l_bad + "'.\n" + l_bad + "(2): expected >")},
      {"not UTF-8", "<nominal-sizes>\xE9</nominal-sizes>",
       l_error("Unable to load nominal size file '" + l_bad + "'.\n" + l_bad +
               ": read error: not UTF-8 text at byte 15")},
      {"bad NPS", document("<item DN=\"15\" NPS=\"1/3\"/>"),
       l_error("Unable to load nominal size file '" + l_bad +
               "': failed to parse NPS value from '1/3'.")},
      {"signed NPS", document("<item DN=\"15\" NPS=\"-1/2\"/>"),
       l_error("Unable to load nominal size file '" + l_bad +
               "': failed to parse NPS value from '-1/2'.")},
      {"extra attribute", document("<item DN=\"15\" NPS=\"1/2\" X=\"1\"/>"),
       l_error("Unable to load nominal size file '" + l_bad +
               "': item 1: Unexpected fields:\n\t- X")},
      {"no attribute", document("<item/>"),
       l_error("Unable to load nominal size file '" + l_bad + "': item 1: Field not found : 'DN'")},
      {"no NPS", document("<item DN=\"15\" NPS=\"1/2\"/><item DN=\"20\"/>"),
       l_error("Unable to load nominal size file '" + l_bad +
               "': item 2: Field not found : 'NPS'")},
      {"root attribute", "<nominal-sizes a=\"1\"/>",
       l_error("Unable to load nominal size file '" + l_bad +
               "': unexpected attributes of 'nominal-sizes'.")},
      {"other child", document("<item DN=\"15\" NPS=\"1/2\"/><size DN=\"20\" NPS=\"3/4\"/>"),
       l_error("Unable to load nominal size file '" + l_bad +
               "': unexpected element 'size' (element 2 of 'nominal-sizes').")},
      {"item child", document("<item DN=\"15\" NPS=\"1/2\"><x/></item>"),
       l_error("Unable to load nominal size file '" + l_bad +
               "': unexpected element 'x' in 'item' (element 1 of 'nominal-sizes').")},
      {"empty NPS", document("<item DN=\"15\" NPS=\"\"/>"),
       l_error("Unable to load nominal size file '" + l_bad +
               "': failed to parse NPS value from ''.")},
      {"bad DN", document("<item DN=\"15mm\" NPS=\"1/2\"/>"),
       l_error("Unable to load nominal size file '" + l_bad +
               "': failed to parse DN value from '15mm'.")},
      {"duplicate DN", document("<item DN=\"15\" NPS=\"1/2\"/><item DN=\"15\" NPS=\"3/4\"/>"),
       l_error("Unable to load nominal size file '" + l_bad + "': duplicate size 'DN 15'.")},
      {"duplicate NPS", document("<item DN=\"15\" NPS=\"1/2\"/><item DN=\"20\" NPS=\"1/2\"/>"),
       l_error("Unable to load nominal size file '" + l_bad + "': duplicate size 'NPS 1/2'.")},
      {"empty file", " ",
       l_error("Unable to load nominal size file '" + l_bad + "': no element 'nominal-sizes'.")},
      {"other root", "<sizes/>",
       l_error("Unable to load nominal size file '" + l_bad + "': no element 'nominal-sizes'.")},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Rows such as the one with another child element register DN 15 before they fail. Without a
    // reset, later rows would report a duplicate size instead of their own error.
    borekitTest::resetRegistry();
    fs::path l_path = l_missing;
    if (!l_row.text.empty()) l_path = write("bad.xml", l_row.text);
    l_row.check(l_path);
  }
}

// Items are registered one by one as they are read: DN 15 is in before the bad NPS of DN 20 stops
// the reading, and DN 25 is not reached. There is no rollback, so a caller that catches the error
// still has a partly filled registry.
TEST_F(CatalogFile, FailureKeepsEarlierItems) {
  fs::path const l_path = write(
      "bad.xml",
      document(
          "<item DN=\"15\" NPS=\"1/2\"/><item DN=\"20\" NPS=\"x\"/><item DN=\"25\" NPS=\"1\"/>"));
  EXPECT_THROW(nio::Key::Init(l_path), nio::Key::Error);
  EXPECT_EQ(Key::DNs(), (std::list<DN>{15}));
}

TEST_F(CatalogFile, PathsAreResolvedInMessages) {
  // Neither sub nor none.xml exists, so the dots have to be resolved from the text of the path
  // alone.
  fs::path const l_dotted = a_folder / "sub" / ".." / "." / "none.xml";
  try {
    nio::Key::Init(l_dotted);
    ADD_FAILURE();
  } catch (nio::Key::Error const& l_e) {
    // Only the first line is compared; the system's own error text follows it.
    std::string const l_first = l_e.a_message.substr(0, l_e.a_message.find('\n'));
    EXPECT_EQ(l_first,
              "Unable to load nominal size file '" + (a_folder / "none.xml").string() + "'.");
  }
}

TEST_F(CatalogFile, BackupBesideTheCatalog) {
  borekitTest::registerSizes({{15, 4}});
  Used::Path() = a_folder / "nominal-sizes.xml";
  nio::Key::Save();
  // The temporary key is gone at once, but the size it registered stays and must appear in the
  // backup.
  Key(DN(20), NPS(6));
  fs::path const l_backup = nio::Key::Backup();
  EXPECT_EQ(l_backup, a_folder / "nominal-sizes_backup.xml");
  EXPECT_NE(read(l_backup).find("DN=\"20\""), std::string::npos);  // the registry, not the file
  EXPECT_EQ(read(Used::Path()).find("DN=\"20\""), std::string::npos);
  // Without an extension the suffix goes at the very end of the name. The file sizes itself does
  // not exist, and the backup does not need it, since it is written from the registry.
  Used::Path() = a_folder / "sizes";
  EXPECT_EQ(nio::Key::Backup(), a_folder / "sizes_backup");
}

TEST_F(CatalogFile, FailedSaveOverAFolderKeepsEverything) {
  borekitTest::registerSizes({{15, 4}});
  Used::Path() = a_folder / "nominal-sizes.xml";
  nio::Key::Save();
  nio::Key::Backup();
  std::string const l_file = read(Used::Path());
  std::string const l_backup = read(a_folder / "nominal-sizes_backup.xml");
  // Makes the registry differ from both files, so that a failed save that touched either of them
  // would show in the comparisons below.
  Key(DN(20), NPS(6));
  // A target that cannot be replaced: a folder in the way.
  fs::create_directory(a_folder / "blocked.xml");
  // The entry inside keeps the folder from being empty, so it cannot simply be replaced or removed
  // as an empty one could.
  fs::create_directory(a_folder / "blocked.xml" / "x");
  EXPECT_ANY_THROW(nio::Key::Save(a_folder / "blocked.xml"));
  // A folder whose parent is missing two levels up.
  EXPECT_THROW(nio::Key::Save(a_folder / "a" / "b" / "c.xml"), fs::filesystem_error);
  // Neither failure may alter the catalog or its backup, although Used::Path() still points at
  // that catalog.
  EXPECT_EQ(read(Used::Path()), l_file);
  EXPECT_EQ(read(a_folder / "nominal-sizes_backup.xml"), l_backup);
  EXPECT_TRUE(fs::is_directory(a_folder / "blocked.xml" / "x"));
}

TEST_F(CatalogFile, SampleCatalog) {
  // The environment variable takes precedence over the path fixed at build time, so the test can
  // run against a source tree that has moved.
  char const* const l_source = std::getenv("TW_SOURCE_DIR");
  fs::path const l_root = l_source ? fs::path(l_source) : fs::path(TW_TEST_SOURCE_DIR);
  fs::path const l_sample = l_root / "examples" / "catalog" / "nominal-sizes.xml";
  nio::Key::Init(l_sample);
  ASSERT_EQ(Key::Keys().size(), borekitTest::sampleSizes().size());
  for (auto const& l_pair : borekitTest::sampleSizes()) {
    SCOPED_TRACE(l_pair.first);
    EXPECT_EQ(Key::Get_Instance(DN(l_pair.first)).get_NPS(), NPS(l_pair.second));
  }
  EXPECT_NO_THROW(Key::CheckOrder());
  nio::Key::Save(a_folder / "copy.xml");
  // Saving must reproduce the sample byte for byte, so the sample has to keep the form Save
  // writes: ascending DN, NPS before DN, the same indentation and line ends.
  EXPECT_EQ(read(a_folder / "copy.xml"), read(l_sample));
}

// Repairs of definitions read from a model.

TEST_F(CatalogFile, DerivedNpsAndFix) {
  // The expected values agree with DN * 8 / 25.4 rounded to the nearest eighth, with 1 as the
  // least: 100 gives 31.5 (31.496), so 31, and 40 gives 12.6, so 13. They can differ from the
  // catalog, where DN 15 has 4 and not 5.
  std::pair<unsigned, unsigned> const l_rows[] = {{0, 1},    {15, 5},   {25, 8},   {50, 16},
                                                  {100, 31}, {150, 47}, {200, 63}, {40, 13}};
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.first);
    EXPECT_EQ(nio::Key::DerivedNPS(DN(l_row.first)), NPS(l_row.second));
  }
  // For DN 15 the derived NPS is 5. A value of 51 is replaced by it, while 50, ten times the
  // derived value, is still accepted below.
  nio::Key l_record(DN(15), NPS(51));
  l_record.fix();
  EXPECT_EQ(l_record.a_NPS, NPS(5));
  ASSERT_EQ(nio::Key::a_FixedKeys.size(), 1u);
  // The list keeps the record as it was before the repair, which lets a message show the old
  // value.
  EXPECT_EQ(nio::Key::a_FixedKeys.front(), nio::Key(DN(15), NPS(51)));
  nio::Key l_plausible(DN(15), NPS(50));
  l_plausible.fix();
  EXPECT_EQ(l_plausible.a_NPS, NPS(50));
  EXPECT_EQ(nio::Key::a_FixedKeys.size(), 1u);
}

TEST_F(CatalogFile, Recreate) {
  Key const l_key = nio::Key::Recreate(DN(40));
  EXPECT_EQ(l_key.get_NPS(), NPS(13));
  // The call hands over the recreated keys and empties the list, so the next line finds none.
  EXPECT_EQ(nio::Key::RecreatedKeys(), (std::set<Key>{l_key}));
  EXPECT_TRUE(nio::Key::RecreatedKeys().empty());
  Key(DN(41), NPS(14));
  // DN 42 derives 42 * 8 / 25.4 = 13.2, rounded to 13, which DN 40 already holds. The exception
  // leaves DN 42 unregistered, as the next line checks.
  EXPECT_THROW(nio::Key::Recreate(DN(42)), NPSDuplicate);
  EXPECT_THROW(Key::Get_Instance(DN(42)), Key::UnknownKey);
}

}  // namespace

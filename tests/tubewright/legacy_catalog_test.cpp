// Catalog files of older versions: component records of class versions 0 to 10 read alone and
// inside families of versions 0 to 4 and catalogs of versions 0 to 3, all written by the old
// writers of legacy_catalog.h with archive library version 10.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_iarchive.hpp>

#include "attribute/sdk/Errors.h"
#include "catalog_support.h"
#include "component/io/Component.h"
#include "legacy_catalog.h"
#include "src/component/io/ArchiveCheck.h"

namespace tubewright_test {
namespace {

typedef tw::component::io::Component Record;
typedef std::function<std::string(legacy::RecordData const&)> RecordWriter;
typedef std::function<std::string(legacy::Data const&)> CatalogWriter;

// The writers of records of versions 0 to 10, by version.
std::vector<RecordWriter> const& recordWriters() {
  static std::vector<RecordWriter> const l_writers = {
      &legacy::writeRecord<0>, &legacy::writeRecord<1>, &legacy::writeRecord<2>,
      &legacy::writeRecord<3>, &legacy::writeRecord<4>, &legacy::writeRecord<5>,
      &legacy::writeRecord<6>, &legacy::writeRecord<7>, &legacy::writeRecord<8>,
      &legacy::writeRecord<9>, &legacy::writeRecord<10>};
  return l_writers;
}

void readRecord(std::string const& p_text, Record& p) {
  std::istringstream l_in(p_text);
  boost::archive::xml_iarchive l_archive(l_in, 0);
  l_archive >> boost::serialization::make_nvp("record", p);
}

class LegacyCatalogTest : public CatalogFolderTest {
 protected:
  nominalSize::Circle port(unsigned p_dn, double p_x, double p_nx) const {
    return nominalSize::Circle(ON_Plane(ON_3dPoint(p_x, 0, 0), ON_3dVector(p_nx, 0, 0)), dn(p_dn));
  }
  // A ball valve of the size, face to face p_length, as an old record says it.
  legacy::RecordData ballValve(unsigned p_dn, double p_length) const {
    legacy::RecordData l_data;
    l_data.id =
        L"Valves/Ball/ND" + std::to_wstring(p_dn) + L"-ND" + std::to_wstring(p_dn) + L"-1_-1";
    l_data.name = L"Valves/Ball";
    l_data.circles = {port(p_dn, -p_length / 2, -1), port(p_dn, p_length / 2, 1)};
    return l_data;
  }
  legacy::Data ballValves() const {
    return {legacy::FamilyData{L"Valves/Ball", {ballValve(50, 178), ballValve(80, 203)}}};
  }
  // The centres' x of a component's circles.
  static std::vector<double> centres(::component::Component const& p) {
    std::vector<double> l_x;
    for (auto const& l_circle : p.get_originCircles()) l_x.push_back(l_circle->center().x);
    return l_x;
  }
  static std::vector<double> centres(Record const& p) {
    std::vector<double> l_x;
    for (auto const& l_circle : p.a_circles) l_x.push_back(l_circle->center().x);
    return l_x;
  }
  // Loads the catalog from the text; the load's error message, empty when it loaded.
  std::wstring loadCatalog(std::string const& p_text) {
    writeCatalog(p_text);
    try {
      new tw::component::Catalog;
    } catch (attribute::sdk::io::LoadingError const& l_error) {
      return l_error.a_message;
    }
    return L"";
  }
};

TEST_F(LegacyCatalogTest, RecordOfEveryOldVersion) {
  // Versions 8 to 10 also in the 1.32 shared-pointer form (the last 3 passes).
  for (unsigned l_pass = 0; l_pass != 14; ++l_pass) {
    unsigned const l_version = l_pass < 11 ? l_pass : l_pass - 3;
    SCOPED_TRACE(std::to_string(l_version) + (l_pass < 11 ? "" : ", 1.32 pointers"));
    legacy::RecordData l_data = ballValve(50, 178);
    l_data.form132 = l_pass >= 11;
    l_data.units = ON_UnitSystem(ON::inches);
    l_data.properties = {L"invariant-under-rotation", L"elbow", L"invariant-under-rotation"};
    if (l_version == 0) l_data.circles.clear();
    l_data.dressing = std::make_shared<tw::component::io::DressedInfo>();
    l_data.dressing->a_mainComponentId = L"Valves/Gate150/ND50-ND50-1_-1";
    Record l_record;
    readRecord(recordWriters()[l_version](l_data), l_record);

    EXPECT_EQ(l_version >= 4 ? l_record.a_id : std::to_wstring(l_record.a_id.size()),
              l_version >= 4 ? l_data.id : L"36");
    EXPECT_EQ(centres(l_record),
              l_version == 0 ? std::vector<double>{} : (std::vector<double>{-89, 89}));
    if (l_version != 0) {
      EXPECT_EQ(l_record.a_circles.front()->a_nd, dn(50));
    }
    EXPECT_EQ(l_record.a_units.m_unit_system, ON::inches);
    // The family's name before version 9; the stereotype texts of versions 9 and 10 kept only.
    ASSERT_TRUE(l_record.a_readInfo);
    EXPECT_EQ(l_record.a_readInfo->a_name, l_version < 9 ? L"Valves/Ball" : L"");
    std::set<std::wstring> const l_applied =
        l_version >= 5 && l_version < 9
            ? std::set<std::wstring>{L"elbow", L"invariant-under-rotation"}
            : std::set<std::wstring>{};
    EXPECT_EQ(l_record.a_stereotypeNames, l_applied);
    EXPECT_EQ(l_record.a_readInfo->a_stereotypes.size(), l_version >= 9 ? 3u : 0u);
    EXPECT_EQ(l_record.a_dressedInfo ? l_record.a_dressedInfo->a_mainComponentId : L"",
              l_version >= 6 ? l_data.dressing->a_mainComponentId : L"");
    EXPECT_EQ(l_record.a_builder, nullptr);
  }
}

// Each old layout of catalog, family and record loads (version-0 records hold no circles: they
// are read alone above): the families take their names from the
// family record, the first record's name or the catalog's key, and the components their sizes.
TEST_F(LegacyCatalogTest, OldCatalogsLoad) {
  struct Row {
    char const* name;
    CatalogWriter write;
    bool oldIds;  // records before version 4: new identifiers
    bool form132 = false;
  };
  Row const l_rows[] = {
      {"catalog 3, family 4, record 1", &legacy::write<3, 4, 1>, true},
      {"catalog 3, family 4, record 2", &legacy::write<3, 4, 2>, true},
      {"catalog 3, family 4, record 3", &legacy::write<3, 4, 3>, true},
      {"catalog 3, family 4, record 4", &legacy::write<3, 4, 4>, false},
      {"catalog 3, family 4, record 5", &legacy::write<3, 4, 5>, false},
      {"catalog 3, family 4, record 6", &legacy::write<3, 4, 6>, false},
      {"catalog 3, family 4, record 7", &legacy::write<3, 4, 7>, false},
      {"catalog 3, family 4, record 8", &legacy::write<3, 4, 8>, false},
      {"catalog 3, family 4, record 9", &legacy::write<3, 4, 9>, false},
      {"catalog 3, family 4, record 10", &legacy::write<3, 4, 10>, false},
      {"catalog 3, family 3, record 8", &legacy::write<3, 3, 8>, false},
      {"catalog 3, family 2, record 6", &legacy::write<3, 2, 6>, false},
      {"catalog 3, family 1, record 4", &legacy::write<3, 1, 4>, false},
      {"catalog 3, family 0, record 2", &legacy::write<3, 0, 2>, true},
      {"catalog 2, family 3, record 7", &legacy::write<2, 3, 7>, false},
      {"catalog 2, family 4, record 10", &legacy::write<2, 4, 10>, false},
      {"catalog 1, family 2, record 5", &legacy::write<1, 2, 5>, false},
      {"catalog 1, family 1, record 3", &legacy::write<1, 1, 3>, true},
      {"catalog 0, record 1", &legacy::write<0, 0, 1>, true},
      {"catalog 0, record 8", &legacy::write<0, 0, 8>, false},
      {"catalog 3, family 4, record 8, 1.32 pointers", &legacy::write<3, 4, 8>, false, true},
      {"catalog 3, family 4, record 9, 1.32 pointers", &legacy::write<3, 4, 9>, false, true},
      {"catalog 3, family 4, record 10, 1.32 pointers", &legacy::write<3, 4, 10>, false, true},
      {"catalog 2, family 3, record 8, 1.32 pointers", &legacy::write<2, 3, 8>, false, true},
      {"catalog 2, family 4, record 10, 1.32 pointers", &legacy::write<2, 4, 10>, false, true},
      {"catalog 0, record 10, 1.32 pointers", &legacy::write<0, 0, 10>, false, true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    legacy::Data l_data = ballValves();
    legacy::FamilyData& l_family = l_data.front();
    for (legacy::RecordData& l_record : l_family.records)
      l_record.properties = {L"invariant-under-rotation"};
    // A second family, so that names cannot come from the wrong one.
    l_data.push_back(legacy::FamilyData{L"Valves/Gate150", {ballValve(65, 190)}});
    l_data.back().records.front().name = L"Valves/Gate150";
    l_data.back().records.front().id = L"Valves/Gate150/ND65-ND65-1_-1";
    // One archive holds one form of shared pointers.
    for (legacy::FamilyData& l_each : l_data)
      for (legacy::RecordData& l_record : l_each.records) l_record.form132 = l_row.form132;
    try {
      ASSERT_EQ(loadCatalog(l_row.write(l_data)), L"");
    } catch (TW_error::TW_Exception const& e) {
      std::wstring const l_m = e.message();
      FAIL() << std::string(l_m.begin(), l_m.end());
    }

    ASSERT_TRUE(::component::Family::Has_Instance(L"Valves/Ball"));
    ASSERT_TRUE(::component::Family::Has_Instance(L"Valves/Gate150"));
    std::list<::component::Component*> const l_valves =
        ::component::Family::Get_Instance(L"Valves/Ball")->itemList();
    ASSERT_EQ(l_valves.size(), 2u);
    EXPECT_EQ(centres(*l_valves.front()), (std::vector<double>{-89, 89}));
    EXPECT_EQ(centres(*l_valves.back()), (std::vector<double>{-101.5, 101.5}));
    EXPECT_EQ(l_valves.back()->get_circles().front()->a_nd, dn(80));
    EXPECT_EQ(l_valves.front()->get_id().size() == 36,
              l_row.oldIds || l_valves.front()->get_id() != l_family.records.front().id);
    EXPECT_EQ(::component::Family::Get_Instance(L"Valves/Gate150")->itemList().size(), 1u);
    clearCatalog();
  }
}

// The cases of old records that matter: fresh identifiers, circles of version 0, repeated and
// unknown stereotypes, a missing dressing, a circle listed twice, a builder object.
TEST_F(LegacyCatalogTest, OldRecordCases) {
  // Version 3: a new identifier at each load.
  legacy::RecordData l_valve = ballValve(50, 178);
  Record l_first, l_second;
  readRecord(recordWriters()[3](l_valve), l_first);
  readRecord(recordWriters()[3](l_valve), l_second);
  EXPECT_NE(l_first.a_id, l_second.a_id);

  // Version 0: circles cannot be converted.
  legacy::RecordData l_circled = l_valve;
  l_circled.plainCircles = {ON_Circle(ON_Plane(ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0)), 30)};
  try {
    Record l_record;
    readRecord(recordWriters()[0](l_circled), l_record);
    ADD_FAILURE() << "circles of version 0 are read";
  } catch (tw::component::io::ArchiveFault const& l_fault) {
    EXPECT_EQ(l_fault.a_text, "a component record of version 0 with circles");
  }

  // Version 9: unknown stereotypes are kept, not looked up.
  legacy::RecordData l_unknown = l_valve;
  l_unknown.properties = {L"no-such-stereotype"};
  Record l_kept;
  readRecord(recordWriters()[9](l_unknown), l_kept);
  EXPECT_EQ(l_kept.a_readInfo->a_stereotypes, std::list<std::wstring>{L"no-such-stereotype"});
  EXPECT_TRUE(l_kept.a_stereotypeNames.empty());

  // Version 6 without dressing; a circle object listed twice is one circle shared.
  legacy::RecordData l_twice = l_valve;
  l_twice.repeatFirstCircle = true;
  Record l_shared;
  readRecord(recordWriters()[6](l_twice), l_shared);
  EXPECT_FALSE(l_shared.a_dressedInfo);
  ASSERT_EQ(l_shared.a_circles.size(), 3u);
  EXPECT_EQ(l_shared.a_circles.front(), l_shared.a_circles.back());
  EXPECT_EQ(l_shared.a_circles.front().use_count(), 2);

  // Through the catalog: an unknown stereotype of version 5 and a builder object refuse the
  // load, naming the file and the line.
  std::wstring const l_file = tw::component::io::componentsFilePath().wstring();
  l_unknown.name = L"Valves/Ball";
  std::wstring const l_refusedStereotype =
      loadCatalog(legacy::write<3, 4, 5>({legacy::FamilyData{L"Valves/Ball", {l_unknown}}}));
  EXPECT_EQ(l_refusedStereotype.rfind(
                L"Unable to load component catalog file '" + l_file + L"'.\nline ", 0),
            0u);
  EXPECT_NE(l_refusedStereotype.find(L": Unknown stereotype 'no-such-stereotype'."),
            std::wstring::npos);
  EXPECT_EQ(tw::component::Catalog::_Instance(), nullptr);
  clearCatalog();

  std::string l_builder = legacy::write<3, 4, 7>({legacy::FamilyData{L"Valves/Ball", {l_valve}}});
  std::string const l_null = "<builder class_id=\"-1\"></builder>";
  ASSERT_NE(l_builder.find(l_null), std::string::npos);
  l_builder.replace(l_builder.find(l_null), l_null.size(),
                    "<builder class_id=\"40\" tracking_level=\"1\" version=\"0\" "
                    "object_id=\"_40\"></builder>");
  std::wstring const l_refusedBuilder = loadCatalog(l_builder);
  EXPECT_NE(l_refusedBuilder.find(L"class id 40 out of sequence"), std::wstring::npos)
      << l_refusedBuilder;
  clearCatalog();
  EXPECT_EQ(::component::Component::Get_Instances().size(), 0u);
}

// An old catalog saved again is a current one with the same components.
TEST_F(LegacyCatalogTest, OldCatalogSavedIsCurrent) {
  ASSERT_EQ(loadCatalog(legacy::write<2, 3, 8>(ballValves())), L"");
  std::map<std::wstring, std::vector<double>> l_loaded;
  for (auto const& l_entry : ::component::Component::Get_Instances())
    l_loaded[l_entry.first] = centres(*l_entry.second);
  tw::component::io::saveCatalog(tw::component::io::componentsFilePath());
  clearCatalog();
  std::string const l_text = twtest::fileBytes(tw::component::io::componentsFilePath());
  EXPECT_NE(l_text.find("<Catalog class_id=\"0\" tracking_level=\"0\" version=\"3\">"),
            std::string::npos);
  EXPECT_NE(l_text.find("version=\"11\""), std::string::npos);
  EXPECT_EQ(l_text.find("a_name"), std::string::npos);
  ASSERT_EQ(loadCatalog(l_text), L"");
  std::map<std::wstring, std::vector<double>> l_again;
  for (auto const& l_entry : ::component::Component::Get_Instances())
    l_again[l_entry.first] = centres(*l_entry.second);
  EXPECT_EQ(l_again, l_loaded);
}

}  // namespace
}  // namespace tubewright_test

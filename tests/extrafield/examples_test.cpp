// The sample templates of the examples over three tagged objects: each report is the one shown
// beside its template.
#include <cstdlib>

#include "report_support.h"

using namespace extrafield_test;

namespace {

std::string examples(std::string const& p_name) {
  return std::string(std::getenv("TW_SOURCE_DIR")) + "/examples/extrafield/templates/" + p_name;
}

}  // namespace

TEST_F(ExtrafieldTest, TheSampleTemplatesGiveTheSampleReports) {
  loadSample();
  struct Item {
    wchar_t const* code;
    wchar_t const* material;
    wchar_t const* count;
    wchar_t const* length;
    wchar_t const* label;
  };
  Item const l_items[] = {
      {L"V-102", L"Steel", L"2", L"1200", L"Gate valve"},
      {L"P-001", L"PVC", L"12", L"6000", L"Pipe, 6 m"},
      {L"V-101", L"Steel", L"1", L"350", L"Check valve"},
  };
  double l_x = 0.;
  for (Item const& l_item : l_items) {
    CRhinoObject* const l_object = doc().AddPointObject(ON_3dPoint(l_x += 100., 0., 0.));
    setUserString(l_object, L"Tag:code", l_item.code);
    setUserString(l_object, L"Tag:material", l_item.material);
    setUserString(l_object, L"Tag:count", l_item.count);
    setUserString(l_object, L"Tag:length", l_item.length);
    setUserString(l_object, L"Tag:label", l_item.label);
  }
  for (std::string const l_report : {"items.csv", "labels.txt"}) {
    SCOPED_TRACE(l_report);
    std::string const l_template = examples(l_report.substr(0, l_report.find('.')) + ".tpl");
    pf::RunResult const l_run =
        run("@select all\n-_XF_Report \"" + l_template + "\" \"" + path(l_report) + "\"\n");
    ASSERT_EQ(l_run.commands.at(0).result, CRhinoCommand::success) << allRecords(l_run);
    EXPECT_EQ(ReportTest::readFile(examples(l_report)), ReportTest::readFile(path(l_report)));
  }
}

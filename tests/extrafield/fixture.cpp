#include "fixture.h"

#include <cstdlib>

namespace extrafield_test {

namespace {

bool const g_plugIns = [] {
  pf::testing::HostTest::setPlugIns({pf::testing::HostTest::probePath(),
                                     libraryPath("extrafield_probe.so"),
                                     libraryPath("Extrafield.so")});
  return true;
}();

}  // namespace

std::string libraryPath(std::string const& p_file) {
  std::string const l_probe = pf::testing::HostTest::probePath();
  return l_probe.substr(0, l_probe.rfind('/') + 1) + p_file;
}

std::string samplePath() {
  return std::string(std::getenv("TW_SOURCE_DIR")) +
         "/examples/extrafield/attributes-specification.xml";
}

CRhinoPlugIn& ExtrafieldTest::plugIn() {
  host();
  CRhinoPlugIn* const l_plugIn = pf::findPlugIn(L"Extrafield");
  if (!l_plugIn) throw std::runtime_error("Extrafield is not loaded");
  return *l_plugIn;
}

void ExtrafieldTest::loadSample() {
  pf::RunResult const l_run = run("@answer file \"" + samplePath() + "\"\n_XF_LoadSpec\n");
  ASSERT_EQ(l_run.commands.size(), 1u);
  ASSERT_EQ(l_run.commands[0].result, CRhinoCommand::success) << allRecords(l_run);
}

std::vector<std::string> ExtrafieldTest::printed(pf::RunResult const& p_result) const {
  std::vector<std::string> l_lines;
  for (auto const& l_record : p_result.records) {
    std::size_t const l_at = l_record.find("print \"");
    if (l_at == std::string::npos) continue;
    std::string l_text = l_record.substr(l_at + 7);
    if (!l_text.empty() && l_text.back() == '"') l_text.pop_back();
    l_lines.push_back(l_text);
  }
  return l_lines;
}

std::string ExtrafieldTest::allRecords(pf::RunResult const& p_result) {
  std::string l_text;
  for (auto const& l_record : p_result.records) l_text += l_record + "\n";
  for (auto const& l_error : p_result.errors) l_text += "stderr: " + l_error + "\n";
  return l_text;
}

bool ExtrafieldTest::hasRecord(pf::RunResult const& p_result, std::string const& p_record) {
  for (auto const& l_record : p_result.records)
    if (l_record.find(p_record) != std::string::npos) return true;
  return false;
}

CRhinoObject* addProbeObject(CRhinoDoc& p_doc, ON_3dPoint const& p_point) {
  CRhinoObject* const l_object = p_doc.AddPointObject(p_point);
  ON_ClassId const* const l_class =
      ON_ClassId::ClassId(ON_UuidFromString("2F6B1C3A-9D4E-4A57-8B21-6E0F3C9A7D15"));
  if (!l_class) throw std::runtime_error("the probe user data is not registered");
  l_object->AttachGeometryUserData(static_cast<ON_UserData*>(l_class->Create()));
  return l_object;
}

void setUserString(CRhinoObject* p_object, wchar_t const* p_key, wchar_t const* p_value) {
  CRhinoObjectAttributes l_attributes = p_object->Attributes();
  l_attributes.SetUserString(p_key, p_value);
  p_object->ModifyAttributes(l_attributes, true, false);
}

}  // namespace extrafield_test

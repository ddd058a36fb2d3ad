/*
 * Sets up what the other tests in this folder share. Before the tests run it names the plug-ins
 * the in-process host is to load. Scripts then go either through that host, giving a RunResult, or
 * through runHost, which starts a separate twhost process and reads back its transcript file. The
 * remaining helpers search or flatten a run's records, or give objects the user data and strings
 * the tests look for.
 */
#include "fixture.h"

#include "common/io/Chunk.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace extrafield_test {

namespace {

// The value is not read; initialising it runs the lambda, so the list is registered before a test
// can ask for the host.
bool const g_plugIns = [] {
  pf::testing::HostTest::setPlugIns({pf::testing::HostTest::probePath(),
                                     libraryPath("extrafield_probe.so"),
                                     libraryPath("Extrafield.so")});
  return true;
}();

}  // namespace

std::string libraryPath(std::string const& p_file) {
  // Keeps the probe's folder with its slash, so a probe at /b/lib/p.so and the name Extrafield.so
  // give /b/lib/Extrafield.so. The name may also climb out, as ../bin/twhost does.
  std::string const l_probe = pf::testing::HostTest::probePath();
  return l_probe.substr(0, l_probe.rfind('/') + 1) + p_file;
}

std::string samplePath() {
  return std::string(std::getenv("TW_SOURCE_DIR")) +
         "/examples/extrafield/attributes-specification.xml";
}

CRhinoPlugIn& ExtrafieldTest::plugIn() {
  // Called for its effect, before the lookup that depends on the plug-ins being loaded.
  host();
  CRhinoPlugIn* const l_plugIn = pf::findPlugIn(L"Extrafield");
  if (!l_plugIn) throw std::runtime_error("Extrafield is not loaded");
  return *l_plugIn;
}

void ExtrafieldTest::loadSample() {
  pf::RunResult const l_run = run("@answer file \"" + samplePath() + "\"\n_XF_LoadSpec\n");
  // A failed ASSERT leaves this helper but not the calling test. The size check has to come first,
  // as the next line indexes the first command.
  ASSERT_EQ(l_run.commands.size(), 1u);
  ASSERT_EQ(l_run.commands[0].result, CRhinoCommand::success) << allRecords(l_run);
}

std::vector<std::string> ExtrafieldTest::printed(pf::RunResult const& p_result) const {
  std::vector<std::string> l_lines;
  for (auto const& l_record : p_result.records) {
    std::size_t const l_at = l_record.find("print \"");
    if (l_at == std::string::npos) continue;
    // 7 is the length of the marker, opening quote included: print "12" becomes 12. One closing
    // quote is dropped and inner quotes stay as recorded.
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

std::string ExtrafieldTest::runHost(std::string const& p_script, int& p_exit) const {
  std::string const l_script = path("run.tws");
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before twhost reads it.
  std::ofstream(l_script) << p_script;
  std::string const l_transcript = path("transcript.txt");
  std::string const l_command = libraryPath("../bin/twhost") + " --home " + home() + " --plugin " +
                                libraryPath("Extrafield.so") + " --transcript " + l_transcript +
                                " " + l_script + " 2>" + path("stderr.txt");
  int const l_status = std::system(l_command.c_str());
  // std::system gives a wait status, not an exit code. A process that did not exit normally, such
  // as one ended by a signal, is reported as -1.
  p_exit = WIFEXITED(l_status) ? WEXITSTATUS(l_status) : -1;
  std::ifstream l_in(l_transcript);
  return std::string(std::istreambuf_iterator<char>(l_in), {});
}

// Matches part of a record, so a test can give just the start of a long message.
bool ExtrafieldTest::hasRecord(pf::RunResult const& p_result, std::string const& p_record) {
  for (auto const& l_record : p_result.records)
    if (l_record.find(p_record) != std::string::npos) return true;
  return false;
}

CRhinoObject* addProbeObject(CRhinoDoc& p_doc, ON_3dPoint const& p_point) {
  CRhinoObject* const l_object = p_doc.AddPointObject(p_point);
  // The class is found by its id in the runtime registry, so the plug-in that defines it must
  // already be loaded.
  ON_ClassId const* const l_class =
      ON_ClassId::ClassId(ON_UuidFromString("2F6B1C3A-9D4E-4A57-8B21-6E0F3C9A7D15"));
  if (!l_class) throw std::runtime_error("the probe user data is not registered");
  l_object->AttachGeometryUserData(static_cast<ON_UserData*>(l_class->Create()));
  return l_object;
}

ON_UUID labelledOf(ON_UserData const* p_label) {
  pf::MemoryArchive l_out;
  EXPECT_TRUE(p_label->Write(l_out));
  pf::MemoryArchive l_in(l_out.bytes());
  int l_major = 0, l_minor = 0;
  ON_UUID l_id = ON_nil_uuid;
  EXPECT_TRUE(l_in.BeginRead3dmChunk(io::ChunkTypecode, &l_major, &l_minor));
  // Folds the version into one number: 1.0 gives 10, while 1.1 would give 11 and fail.
  EXPECT_EQ(l_major * 10 + l_minor, 10);
  EXPECT_TRUE(l_in.ReadUuid(l_id));
  EXPECT_TRUE(l_in.EndRead3dmChunk());
  EXPECT_TRUE(l_in.AtEnd());
  return l_id;
}

void setUserString(CRhinoObject* p_object, wchar_t const* p_key, wchar_t const* p_value) {
  CRhinoObjectAttributes l_attributes = p_object->Attributes();
  l_attributes.SetUserString(p_key, p_value);
  p_object->ModifyAttributes(l_attributes, true, false);
}

}  // namespace extrafield_test

/*
 * Gives tests a running host and a clean state to start from. One host is started on the first
 * call of host() and shared by the whole process until exit, while SetUp opens a new document and
 * clears what the last test left in the session. The plug-in list is read when that host starts,
 * so setPlugIns has an effect on it only if called earlier. Temporary folders have two lifetimes:
 * the host's home is removed at exit, the folders of a test in TearDown.
 */
#include <platform/testing/fixture.h>

#include <platform/host/app.h>
#include <platform/host/doc.h>
#include <platform/host/profile.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace pf::testing {

namespace {
// A plain pointer is ready before dynamic initialisation begins, so setPlugIns can be called from
// another file's static initialiser. Null means that no list was set, which is different from an
// empty list.
std::vector<std::string>* g_plugIns = nullptr;
std::unique_ptr<pf::Host> g_host;

std::string makeTemporaryFolder() {
  std::string l_pattern = (std::filesystem::temp_directory_path() / "pf_host_test_XXXXXX").string();
  std::vector<char> l_buffer(l_pattern.begin(), l_pattern.end());
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer that ends in a
  // null.
  l_buffer.push_back('\0');
  if (!mkdtemp(l_buffer.data())) throw std::runtime_error("cannot make a temporary folder");
  return std::string(l_buffer.data());
}

std::string g_processHome;

// Shuts the host down at exit, before the plug-ins' static objects are destroyed (registered
// after they were built), and removes its home.
void shutdownProcessHost() {
  // The order matters: shutdown still writes the draw log into the home, so the folder goes last.
  // The error_code overload keeps a failed removal from throwing inside an exit handler.
  if (g_host) g_host->shutdown();
  g_host.reset();
  std::error_code l_error;
  if (!g_processHome.empty()) std::filesystem::remove_all(g_processHome, l_error);
}
}  // namespace

void HostTest::setPlugIns(std::vector<std::string> p_paths) {
  if (!g_plugIns) g_plugIns = new std::vector<std::string>;
  *g_plugIns = std::move(p_paths);
}

// The list given to setPlugIns wins, even when it is empty; then comes PF_TEST_PLUGINS, and the
// probe plug-in is used when neither is set.
std::vector<std::string> HostTest::plugIns() {
  if (g_plugIns) return *g_plugIns;
  std::vector<std::string> l_list;
  const char* l_env = std::getenv("PF_TEST_PLUGINS");
  if (l_env && *l_env) {
    std::string l_text = l_env;
    std::size_t l_start = 0;
    // Splits at colons and skips empty parts: "a.so::b.so" gives "a.so" and "b.so". The last part
    // has no colon, so the text's size stands in for it, and l_start then becomes size + 1 and
    // ends the loop.
    while (l_start <= l_text.size()) {
      std::size_t l_colon = l_text.find(':', l_start);
      if (l_colon == std::string::npos) l_colon = l_text.size();
      if (l_colon > l_start) l_list.push_back(l_text.substr(l_start, l_colon - l_start));
      l_start = l_colon + 1;
    }
    return l_list;
  }
  l_list.push_back(probePath());
  return l_list;
}

// Without TW_BINARY_DIR the path is derived from the running program by dropping its name and its
// folder: /b/bin/t gives /b/lib/pf_probe.so.
std::string HostTest::probePath() {
  const char* l_binary = std::getenv("TW_BINARY_DIR");
  if (l_binary && *l_binary) return std::string(l_binary) + "/lib/pf_probe.so";
  std::error_code l_error;
  const auto l_exe = std::filesystem::read_symlink("/proc/self/exe", l_error);
  return (l_exe.parent_path().parent_path() / "lib" / "pf_probe.so").string();
}

pf::Host& HostTest::host() {
  if (!g_host) {
    g_host = std::make_unique<pf::Host>();
    g_processHome = makeTemporaryFolder();
    pf::HostOptions l_options;
    l_options.plugins = plugIns();
    l_options.home = g_processHome;
    l_options.strict = true;
    // The tests read what was drawn: the draw log is kept, written to the home at shutdown.
    l_options.drawLog = g_processHome + "/draw.log";
    g_host->start(l_options);
    std::atexit(shutdownProcessHost);
  }
  return *g_host;
}

void HostTest::SetUp() {
  a_home = temporaryFolder();
  // The last argument replaces the value left by the previous test.
  setenv("TWHOST_HOME", a_home.c_str(), 1);
  pf::Host& l_host = host();
  l_host.newDocument();
  pf::Session& l_session = l_host.session();
  l_session.clearAnswers();
  l_session.clearTranscript();
  l_session.clearLogs();
  l_session.clearCounts();
  l_host.profile().setReadOnly(false);
  RhinoApp().AppSettings() = CRhinoAppSettings();
}

void HostTest::TearDown() {
  std::error_code l_error;
  // With the error_code a folder that cannot be removed does not throw, and the loop goes on to
  // the next one.
  for (auto const& l_folder : a_folders) std::filesystem::remove_all(l_folder, l_error);
  a_folders.clear();
}

std::string HostTest::temporaryFolder() {
  a_folders.push_back(makeTemporaryFolder());
  return a_folders.back();
}

pf::RunResult HostTest::run(std::string const& p_script) {
  return host().run(p_script, "test.tws");
}

CRhinoDoc& HostTest::doc() { return *host().doc(); }

const std::vector<std::string>& HostTest::records() { return host().session().records(); }

// Leading spaces are ignored in the match and cut from the result: the prefix "point" finds "
// point 1" and returns "point 1". Records that are empty or hold only spaces are left out, even
// for an empty prefix. The result is a copy, whereas records() refers to the session's own list.
std::vector<std::string> HostTest::recordsStartingWith(std::string const& p_prefix) {
  std::vector<std::string> l_found;
  for (auto const& l_record : records()) {
    const std::size_t l_first = l_record.find_first_not_of(' ');
    if (l_first != std::string::npos && l_record.compare(l_first, p_prefix.size(), p_prefix) == 0)
      l_found.push_back(l_record.substr(l_first));
  }
  return l_found;
}

}  // namespace pf::testing

// A trace file that cannot be opened never changes what the designer and the host see.
#include "support.h"

#include "common/core/TW_error.h"
#include "hostkit/App.h"
#include "hostkit/alert.h"
#include "tracekit/File.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hostkit_test {
namespace {

TEST(TraceFailure, AlertsScriptsAndStatusLinesGoOnWithoutATraceFile) {
  if (pf::Host::current()) GTEST_SKIP() << "a host already runs in this process";
  // Nothing has traced yet in this process: the trace goes to a folder that does not exist.
  logging::trace::File::a_Path = "/nonexistent/hostkit/trace";
  ASSERT_THROW(traceFile(), TW_error::TW_Exception);
  EXPECT_NO_THROW(hostkit::alert(L"wide"));
  EXPECT_NO_THROW(hostkit::alert("narrow"));

  pf::Host l_host;
  pf::HostOptions l_options;
  l_options.plugins = {probePath()};
  l_options.home = newTemporaryFolder("hostkit_home_");
  ASSERT_EQ(l_host.start(l_options), 0);
  struct Row {
    char const* script;
    int result;
  } const l_rows[] = {
      {"-HKP_End status3 keep\n", 3},
      {"-HKP_End std keep\n", 3},
      {"-HKP_Script ok\n", 0},
      {"-HKP_Script refusedThrow\n", 3},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.script);
    pf::RunResult const l_run = l_host.run(l_row.script);
    ASSERT_FALSE(l_run.commands.empty());
    EXPECT_EQ(l_run.commands.back().result, l_row.result);
    EXPECT_NE(l_run.exitCode, 5);
  }
  l_host.shutdown();
  std::error_code l_error;
  std::filesystem::remove_all(l_options.home, l_error);
}

}  // namespace
}  // namespace hostkit_test

#pragma once
// The headless host of a benchmark program: started on first use with plug-ins of the build's
// lib folder and a temporary home; shut down at exit, before the plug-ins' static objects are
// destroyed (registered after they were built), its home removed.
#include <platform/rhino.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchHost {

namespace detail {

inline std::unique_ptr<pf::Host>& host() {
  static std::unique_ptr<pf::Host> s_host;
  return s_host;
}

inline std::string& home() {
  static std::string s_home;
  return s_home;
}

inline bool& keepDrawLog() {
  static bool s_keep = false;
  return s_keep;
}

inline void shutdown() {
  if (host()) host()->shutdown();
  host().reset();
  std::error_code l_error;
  if (!home().empty()) std::filesystem::remove_all(home(), l_error);
}

}  // namespace detail

// p_plugIns: file names in the lib folder beside the program's bin folder, in load order.
inline pf::Host& host(std::vector<std::string> const& p_plugIns) {
  std::unique_ptr<pf::Host>& l_host = detail::host();
  if (!l_host) {
    l_host = std::make_unique<pf::Host>();
    std::error_code l_error;
    auto const l_lib =
        std::filesystem::read_symlink("/proc/self/exe", l_error).parent_path().parent_path() /
        "lib";
    pf::HostOptions l_options;
    for (std::string const& l_plugIn : p_plugIns)
      l_options.plugins.push_back((l_lib / l_plugIn).string());
    char l_pattern[] = "/tmp/bench_host_XXXXXX";
    char const* const l_home = mkdtemp(l_pattern);
    if (!l_home) throw std::runtime_error("cannot make a temporary folder");
    detail::home() = l_home;
    l_options.home = l_home;
    if (detail::keepDrawLog()) l_options.drawLog = detail::home() + "/draw.log";
    l_host->start(l_options);
    std::atexit(detail::shutdown);
  }
  return *l_host;
}

// The host's temporary home.
inline std::string const& home() { return detail::home(); }

// Asks, before the host starts, for its draw log (kept in memory, written to a file of its home
// at shutdown), for benchmarks that read what was drawn; without it nothing is drawn as text.
inline bool keepDrawLog() { return detail::keepDrawLog() = true; }

// The run's records, one per line.
inline std::string transcript(pf::RunResult const& p_run) {
  std::string l_text;
  for (std::string const& l_record : p_run.records) l_text += l_record + "\n";
  return l_text;
}

// Runs the script with a cleared transcript and logs; an exit code other than 0 throws, with
// the transcript.
inline pf::RunResult run(pf::Host& p_host, std::string const& p_script) {
  p_host.session().clearTranscript();
  p_host.session().clearLogs();
  pf::RunResult l_run = p_host.run(p_script, "bench.tws");
  if (l_run.exitCode != 0)
    throw std::runtime_error("exit " + std::to_string(l_run.exitCode) + " of " + p_script + ":\n" +
                             transcript(l_run));
  return l_run;
}

// The seconds and the objects a bench command printed ("seconds S objects M").
struct Timing {
  double a_seconds = 0;
  int a_objects = 0;
};

inline Timing timingOf(pf::RunResult const& p_run) {
  for (std::string const& l_record : p_run.records) {
    Timing l_timing;
    if (std::sscanf(l_record.c_str(), " print \"seconds %lf objects %d\"", &l_timing.a_seconds,
                    &l_timing.a_objects) == 2)
      return l_timing;
  }
  throw std::runtime_error("no time printed:\n" + transcript(p_run));
}

}  // namespace benchHost

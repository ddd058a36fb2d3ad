// The file steps of plug-ins and the faults planted in them.
#include <platform/host/file_steps.h>

#include "host_state.h"

#include <platform/host/script.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace pf {

int fileStep() {
  HostState& l_state = HostState::get();
  if (!l_state.fileFaultRunning || ++l_state.fileSteps != l_state.fileFault) return 0;
  l_state.fileFault = 0;
  l_state.fileFaultRunning = false;
  if (l_state.fileFaultKills) ::kill(::getpid(), SIGKILL);
  return EIO;
}

namespace {

// "@fault file-step N" and "@fault file-kill N".
void registerFileFault(char const* p_kind, bool p_kills) {
  std::string const l_kind = p_kind;
  registerFault(l_kind, [l_kind, p_kills](std::vector<std::wstring> const& p_words,
                                          std::string const& p_where) {
    double l_n = 0;
    // Below 2^64, so that the conversion is defined.
    if (p_words.size() != 1 || !parseNumber(p_words[0], l_n) || l_n < 1 ||
        l_n >= 18446744073709551616.0 ||
        l_n != static_cast<double>(static_cast<unsigned long long>(l_n)))
      throw ScriptSyntaxError(p_where, "@fault " + l_kind + " needs a step number from 1");
    HostState& l_state = HostState::get();
    l_state.fileFault = static_cast<unsigned long long>(l_n);
    l_state.fileFaultKills = p_kills;
    l_state.fileFaultRunning = false;
  });
}

struct FileFaultRegistration {
  FileFaultRegistration() {
    registerFileFault("file-step", false);
    registerFileFault("file-kill", true);
  }
} g_fileFaultRegistration;

}  // namespace

}  // namespace pf

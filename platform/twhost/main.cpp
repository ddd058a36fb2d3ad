// twhost [options] SCRIPT: loads plug-ins, runs a script against a document, prints the
// transcript. Exit codes (the highest of 1 to 5 that applies, each with a line on stderr):
// 0 ran to the end, 1 bad command line or a first document that cannot be opened, 2 script
// error, 3 plug-in refused, 4 starvation limit under --strict, 5 an exception escaped into the
// host; 6 when none of these applies but a top-level command failed or was cancelled because
// the script ran out of input.
#include <platform/host/pfhost.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const g_usage =
    "usage: twhost [options] SCRIPT   (SCRIPT \"-\" reads standard input)\n"
    "  --plugin PATH        load a plug-in (repeatable, in order)\n"
    "  --open FILE          first document\n"
    "  --answers FILE       preloaded answers\n"
    "  --home DIR           home folder ($TWHOST_HOME or ./twhost-home)\n"
    "  --profile F, --registry F, --transcript F\n"
    "  --seed N             UUID seed (0)\n"
    "  --strict | --lenient refusals and starvation end the run (default) / are recorded\n"
    "  --exe-version N, --sdk-version N\n"
    "  --log-events F, --draw-log F, --help\n"
    "exit codes (the highest of 1 to 5 that applies, each with a line on stderr):\n"
    "  0 the script ran to its end\n"
    "  1 bad command line, unreadable script, or a first document that cannot be opened\n"
    "  2 script error (FILE:LINE: message)\n"
    "  3 a plug-in refused to load or could not be loaded\n"
    "  4 the starvation limit was reached under --strict\n"
    "  5 an exception escaped into the host\n"
    "  6 none of these, but a top-level command failed or was cancelled because the script\n"
    "    ran out of input (FILE:LINE: command 'NAME' failed)\n";

bool parseNumber(std::string const& p_text, unsigned long long& p_value) {
  if (p_text.empty() || p_text.find_first_not_of("0123456789") != std::string::npos) return false;
  try {
    p_value = std::stoull(p_text);
  } catch (...) {
    return false;
  }
  return true;
}

int badCommandLine(std::string const& p_message) {
  std::cerr << "twhost: " << p_message << "\n" << g_usage;
  return 1;
}

}  // namespace

int main(int p_argc, char** p_argv) {
  pf::HostOptions l_options;
  l_options.transcriptToStdout = true;
  std::string l_script;
  bool l_haveScript = false;
  for (int l_i = 1; l_i < p_argc; ++l_i) {
    const std::string l_arg = p_argv[l_i];
    auto value = [&](std::string& p_out) {
      if (l_i + 1 >= p_argc) return false;
      p_out = p_argv[++l_i];
      return true;
    };
    std::string l_value;
    if (l_arg == "--help") {
      std::cout << g_usage;
      return 0;
    } else if (l_arg == "--strict")
      l_options.strict = true;
    else if (l_arg == "--lenient")
      l_options.strict = false;
    else if (l_arg == "--plugin" || l_arg == "--open" || l_arg == "--answers" ||
             l_arg == "--home" || l_arg == "--profile" || l_arg == "--registry" ||
             l_arg == "--transcript" || l_arg == "--log-events" || l_arg == "--draw-log" ||
             l_arg == "--seed" || l_arg == "--exe-version" || l_arg == "--sdk-version") {
      if (!value(l_value)) return badCommandLine(l_arg + " needs a value");
      unsigned long long l_number = 0;
      if (l_arg == "--plugin")
        l_options.plugins.push_back(l_value);
      else if (l_arg == "--open")
        l_options.open = l_value;
      else if (l_arg == "--answers")
        l_options.answers = l_value;
      else if (l_arg == "--home")
        l_options.home = l_value;
      else if (l_arg == "--profile")
        l_options.profile = l_value;
      else if (l_arg == "--registry")
        l_options.registry = l_value;
      else if (l_arg == "--transcript") {
        l_options.transcript = l_value;
        l_options.transcriptToStdout = false;
      } else if (l_arg == "--log-events")
        l_options.logEvents = l_value;
      else if (l_arg == "--draw-log")
        l_options.drawLog = l_value;
      else if (!parseNumber(l_value, l_number))
        return badCommandLine(l_arg + " needs a number, not '" + l_value + "'");
      else if (l_arg == "--seed")
        l_options.seed = l_number;
      else if (l_number > 2147483647ULL)
        return badCommandLine(l_arg + " is out of range");
      else if (l_arg == "--exe-version")
        l_options.exeVersion = static_cast<int>(l_number);
      else
        l_options.sdkVersion = static_cast<int>(l_number);
    } else if (l_arg.size() > 1 && l_arg[0] == '-' && l_arg != "-")
      return badCommandLine("unknown option " + l_arg);
    else if (l_haveScript)
      return badCommandLine("more than one script");
    else {
      l_script = l_arg;
      l_haveScript = true;
    }
  }
  if (!l_haveScript) return badCommandLine("no script");

  pf::Host l_host;
  l_host.start(l_options);
  l_host.runFile(l_script);
  l_host.shutdown();
  return l_host.exitCode();
}

// twhost [options] SCRIPT: loads plug-ins, runs a script against a document, prints the
// transcript. Exit codes (the highest of 1 to 5 that applies, each with a line on stderr):
// 0 ran to the end, 1 bad command line or a first document that cannot be opened, 2 script
// error, 3 plug-in refused, 4 starvation limit under --strict, 5 an exception escaped into the
// host; 6 when none of these applies but a top-level command failed or was cancelled because
// the script ran out of input.
#include <platform/host/pfhost.h>

#include <boost/program_options.hpp>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace po = boost::program_options;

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

const char* const g_script = "script";
// The key of a value option that ends the command line without its value.
const char* const g_noValue = " no value";

// An error of the command line: its message for "twhost: MESSAGE".
struct BadCommandLine {
  std::string message;
};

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

po::options_description options() {
  po::options_description l_options;
  l_options.add_options()("help", "")("strict", "")("lenient", "");
  for (const char* l_name :
       {"plugin", "open", "answers", "home", "profile", "registry", "transcript", "log-events",
        "draw-log", "seed", "exe-version", "sdk-version"})
    l_options.add_options()(l_name, po::value<std::string>(), "");
  return l_options;
}

// Options are "--NAME" and "--NAME VALUE", nothing else: a "--" and a "--NAME=VALUE" are
// unknown options, and a value option without its value is marked, so that the options are
// judged in their order.
std::vector<po::option> strictTokens(po::options_description const& p_options,
                                     std::vector<std::string>& p_args) {
  std::string const& l_token = p_args.front();
  if (l_token.compare(0, 2, "--") != 0) return {};
  po::option l_option;
  l_option.original_tokens.push_back(l_token);
  l_option.unregistered = true;
  if (l_token == "--" || l_token.find('=') != std::string::npos)
    l_option.string_key = l_token;
  else {
    const po::option_description* l_known = p_options.find_nothrow(l_token.substr(2), false);
    if (!l_known || p_args.size() > 1 || l_known->semantic()->max_tokens() == 0) return {};
    l_option.string_key = g_noValue;
  }
  p_args.erase(p_args.begin());
  return {l_option};
}

void applyValue(std::string const& p_name, std::string const& p_value, pf::HostOptions& p_options) {
  if (p_name == "plugin")
    p_options.plugins.push_back(p_value);
  else if (p_name == "open")
    p_options.open = p_value;
  else if (p_name == "answers")
    p_options.answers = p_value;
  else if (p_name == "home")
    p_options.home = p_value;
  else if (p_name == "profile")
    p_options.profile = p_value;
  else if (p_name == "registry")
    p_options.registry = p_value;
  else if (p_name == "transcript") {
    p_options.transcript = p_value;
    p_options.transcriptToStdout = false;
  } else if (p_name == "log-events")
    p_options.logEvents = p_value;
  else if (p_name == "draw-log")
    p_options.drawLog = p_value;
  else {
    unsigned long long l_number = 0;
    if (!parseNumber(p_value, l_number))
      throw BadCommandLine{"--" + p_name + " needs a number, not '" + p_value + "'"};
    if (p_name == "seed")
      p_options.seed = l_number;
    else if (l_number > 2147483647ULL)
      throw BadCommandLine{"--" + p_name + " is out of range"};
    else if (p_name == "exe-version")
      p_options.exeVersion = static_cast<int>(l_number);
    else
      p_options.sdkVersion = static_cast<int>(l_number);
  }
}

// The host options and the script of the command line, judged option by option in their order;
// false for --help.
bool readCommandLine(int p_argc, char** p_argv, pf::HostOptions& p_options, std::string& p_script) {
  const po::options_description l_options = options();
  po::positional_options_description l_positional;
  l_positional.add(g_script, -1);
  const po::parsed_options l_parsed =
      po::command_line_parser(p_argc, p_argv)
          .options(l_options)
          .positional(l_positional)
          .style(po::command_line_style::allow_long | po::command_line_style::long_allow_next)
          .extra_style_parser([&l_options](std::vector<std::string>& p_args) {
            return strictTokens(l_options, p_args);
          })
          .allow_unregistered()
          .run();
  bool l_haveScript = false;
  for (po::option const& l_option : l_parsed.options) {
    const std::string& l_key = l_option.string_key;
    const std::string l_token =
        l_option.original_tokens.empty() ? std::string() : l_option.original_tokens.front();
    if (l_key == g_noValue) throw BadCommandLine{l_token + " needs a value"};
    if (l_option.unregistered) throw BadCommandLine{"unknown option " + l_token};
    if (l_key == "help") {
      std::cout << g_usage;
      return false;
    }
    if (l_key == "strict")
      p_options.strict = true;
    else if (l_key == "lenient")
      p_options.strict = false;
    else if (l_key != g_script)
      applyValue(l_key, l_option.value.front(), p_options);
    else if (l_token.size() > 1 && l_token[0] == '-' && l_token != "-")
      throw BadCommandLine{"unknown option " + l_token};
    else if (l_haveScript)
      throw BadCommandLine{"more than one script"};
    else {
      p_script = l_token;
      l_haveScript = true;
    }
  }
  if (!l_haveScript) throw BadCommandLine{"no script"};
  return true;
}

}  // namespace

int main(int p_argc, char** p_argv) {
  pf::HostOptions l_options;
  l_options.transcriptToStdout = true;
  std::string l_script;
  try {
    if (!readCommandLine(p_argc, p_argv, l_options, l_script)) return 0;
  } catch (BadCommandLine const& l_error) {
    return badCommandLine(l_error.message);
  } catch (po::error const& l_error) {
    return badCommandLine(l_error.what());
  }

  pf::Host l_host;
  l_host.start(l_options);
  l_host.runFile(l_script);
  l_host.shutdown();
  return l_host.exitCode();
}

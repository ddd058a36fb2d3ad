#include <platform/host/app.h>

#include "host_state.h"

#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/script.h>
#include <platform/on/string.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace pf {
namespace {

// printf-style formatting over a wide or narrow format. Conversions: d i u x X o c s S e E f F
// g G p %; flags, width and precision (also "*"); length modifiers h l ll z are read.
template <typename Char>
std::wstring formatText(const Char* p_format, va_list p_args, bool p_wide) {
  std::wstring l_out;
  if (!p_format) return l_out;
  va_list l_args;
  va_copy(l_args, p_args);
  for (const Char* l_p = p_format; *l_p; ++l_p) {
    if (*l_p != '%') {
      if (p_wide)
        l_out += static_cast<wchar_t>(*l_p);
      else {
        // Narrow formats are UTF-8: copy the run of literal bytes.
        std::string l_run;
        while (*l_p && *l_p != '%') l_run += static_cast<char>(*l_p++);
        l_out += utf8ToWide(l_run);
        --l_p;
      }
      continue;
    }
    std::string l_spec = "%";
    ++l_p;
    while (*l_p && std::string("-+ #0").find(static_cast<char>(*l_p)) != std::string::npos)
      l_spec += static_cast<char>(*l_p++);
    if (*l_p == '*') {
      l_spec += std::to_string(va_arg(l_args, int));
      ++l_p;
    }
    while (*l_p >= '0' && *l_p <= '9') l_spec += static_cast<char>(*l_p++);
    bool l_hasPrecision = false;
    int l_precision = 0;
    if (*l_p == '.') {
      l_hasPrecision = true;
      l_spec += '.';
      ++l_p;
      if (*l_p == '*') {
        l_precision = va_arg(l_args, int);
        l_spec += std::to_string(l_precision);
        ++l_p;
      } else
        while (*l_p >= '0' && *l_p <= '9') {
          l_precision = l_precision * 10 + (*l_p - '0');
          l_spec += static_cast<char>(*l_p++);
        }
    }
    int l_long = 0;
    bool l_short = false;
    bool l_size = false;
    while (*l_p == 'l' || *l_p == 'h' || *l_p == 'z' || *l_p == 'L') {
      if (*l_p == 'l')
        ++l_long;
      else if (*l_p == 'h')
        l_short = true;
      else if (*l_p == 'z')
        l_size = true;
      ++l_p;
    }
    const char l_conversion = static_cast<char>(*l_p);
    if (!*l_p) break;
    char l_buffer[512];
    switch (l_conversion) {
      case '%':
        l_out += L'%';
        break;
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        const bool l_signed = l_conversion == 'd' || l_conversion == 'i';
        std::string l_f = l_spec;
        if (l_size)
          l_f += 'z';
        else if (l_long == 1)
          l_f += 'l';
        else if (l_long >= 2)
          l_f += "ll";
        l_f += l_conversion;
        if (l_size)
          std::snprintf(l_buffer, sizeof l_buffer, l_f.c_str(), va_arg(l_args, std::size_t));
        else if (l_long >= 2)
          l_signed
              ? std::snprintf(l_buffer, sizeof l_buffer, l_f.c_str(), va_arg(l_args, long long))
              : std::snprintf(l_buffer, sizeof l_buffer, l_f.c_str(),
                              va_arg(l_args, unsigned long long));
        else if (l_long == 1)
          l_signed ? std::snprintf(l_buffer, sizeof l_buffer, l_f.c_str(), va_arg(l_args, long))
                   : std::snprintf(l_buffer, sizeof l_buffer, l_f.c_str(),
                                   va_arg(l_args, unsigned long));
        else
          l_signed
              ? std::snprintf(l_buffer, sizeof l_buffer, l_f.c_str(), va_arg(l_args, int))
              : std::snprintf(l_buffer, sizeof l_buffer, l_f.c_str(), va_arg(l_args, unsigned int));
        l_out += utf8ToWide(l_buffer);
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G': {
        std::string l_f = l_spec + l_conversion;
        std::snprintf(l_buffer, sizeof l_buffer, l_f.c_str(), va_arg(l_args, double));
        l_out += utf8ToWide(l_buffer);
        break;
      }
      case 'p':
        va_arg(l_args, void*);
        l_out += L"(pointer)";
        break;
      case 'c':
      case 'C': {
        // Wide format: %c wide, %hc/%C narrow; narrow format: %c narrow, %lc/%C wide.
        const bool l_wideArg =
            p_wide ? !(l_short || l_conversion == 'C') : (l_long > 0 || l_conversion == 'C');
        const int l_value = va_arg(l_args, int);
        l_out += l_wideArg ? static_cast<wchar_t>(l_value)
                           : static_cast<wchar_t>(static_cast<unsigned char>(l_value));
        break;
      }
      case 's':
      case 'S': {
        const bool l_wideArg =
            p_wide ? !(l_short || l_conversion == 'S') : (l_long > 0 || l_conversion == 'S');
        std::wstring l_text;
        if (l_wideArg) {
          const wchar_t* l_arg = va_arg(l_args, const wchar_t*);
          l_text = l_arg ? l_arg : L"(null)";
        } else {
          const char* l_arg = va_arg(l_args, const char*);
          l_text = utf8ToWide(l_arg ? l_arg : "(null)");
        }
        if (l_hasPrecision && static_cast<int>(l_text.size()) > l_precision)
          l_text.resize(static_cast<std::size_t>(l_precision));
        // Width and the "-" flag.
        int l_width = 0;
        bool l_left = false;
        for (char l_c : l_spec.substr(1)) {
          if (l_c == '-')
            l_left = true;
          else if (l_c >= '0' && l_c <= '9')
            l_width = l_width * 10 + (l_c - '0');
          else if (l_c == '.')
            break;
        }
        if (static_cast<int>(l_text.size()) < l_width) {
          std::wstring l_pad(static_cast<std::size_t>(l_width) - l_text.size(), L' ');
          l_text = l_left ? l_text + l_pad : l_pad + l_text;
        }
        l_out += l_text;
        break;
      }
      default:
        // Unknown conversion: kept as written.
        l_out += utf8ToWide(l_spec);
        l_out += static_cast<wchar_t>(l_conversion);
    }
  }
  va_end(l_args);
  return l_out;
}

void printText(std::wstring const& p_text) {
  std::size_t l_start = 0;
  while (l_start < p_text.size()) {
    std::size_t l_end = p_text.find(L'\n', l_start);
    if (l_end == std::wstring::npos) l_end = p_text.size();
    HostState::get().record("print " + pf::quoted(p_text.substr(l_start, l_end - l_start)),
                            Session::RecordKind::Message);
    l_start = l_end + 1;
  }
}

}  // namespace

std::wstring formatPrint(const wchar_t* p_format, va_list p_args) {
  return formatText(p_format, p_args, true);
}

std::wstring formatPrint(const char* p_format, va_list p_args) {
  return formatText(p_format, p_args, false);
}

}  // namespace pf

CRhinoApp& RhinoApp() {
  static CRhinoApp* s_app = new CRhinoApp;
  return *s_app;
}

CRhinoDoc* CRhinoApp::ActiveDoc() const { return pf::activeDocument(); }

void CRhinoApp::Print(const wchar_t* p_format, ...) {
  va_list l_args;
  va_start(l_args, p_format);
  std::wstring l_text = pf::formatPrint(p_format, l_args);
  va_end(l_args);
  pf::printText(l_text);
}

void CRhinoApp::Print(const char* p_format, ...) {
  va_list l_args;
  va_start(l_args, p_format);
  std::wstring l_text = pf::formatPrint(p_format, l_args);
  va_end(l_args);
  pf::printText(l_text);
}

void CRhinoApp::SetStatusBarMessagePane(const wchar_t* p_text) {
  if (pf::Session* l_session = pf::HostState::get().session)
    l_session->log(pf::Session::Log::Status,
                   "message " + pf::quoted(std::wstring(p_text ? p_text : L"")));
}

void CRhinoApp::SetStatusBarNumberPane(double p_number) {
  if (pf::Session* l_session = pf::HostState::get().session)
    l_session->log(pf::Session::Log::Status, "number " + pf::numberText(p_number));
}

void CRhinoApp::SetStatusBarDistancePane(double p_distance, bool p_showUnits) {
  if (pf::Session* l_session = pf::HostState::get().session)
    l_session->log(pf::Session::Log::Status,
                   "distance " + pf::numberText(p_distance) + (p_showUnits ? " units" : ""));
}

int CRhinoApp::ExeVersion() const { return pf::HostState::get().exeVersion; }
int CRhinoApp::SdkVersion() const { return pf::HostState::get().sdkVersion; }
bool CRhinoApp::InCommand() const { return !pf::HostState::get().commandStack.empty(); }

bool CRhinoApp::RunScript(const wchar_t* p_script, int p_echoMode) {
  pf::HostState& l_state = pf::HostState::get();
  pf::Session* l_session = l_state.session;
  if (!l_session || !l_state.running || !pf::activeDocument()) return false;
  const bool l_closed = !l_state.commandStack.empty();
  // The host's own commands let their event handlers run scripts (an insert at end-open).
  if (l_closed && !dynamic_cast<CRhinoScriptCommand*>(l_state.commandStack.back()) &&
      !pf::commandLibrary(l_state.commandStack.back()).empty()) {
    l_session->note(
        "RunScript refused: " + pf::wideToUtf8(l_state.commandStack.back()->EnglishCommandName()) +
        " is not a script command");
    return false;
  }
  std::wstring l_text = p_script ? p_script : L"";
  if (l_closed) {
    std::size_t l_first = l_text.find_first_not_of(L" \t\r\n");
    if (l_first != std::wstring::npos && l_text[l_first] == L'!' &&
        (l_first + 1 == l_text.size() || l_text[l_first + 1] == L' ' ||
         l_text[l_first + 1] == L'\t' || l_text[l_first + 1] == L'\n'))
      l_text.erase(0, l_first + 1);
  }
  if (p_echoMode != 0) {
    l_session->record("script " + pf::quoted(p_script ? std::wstring(p_script) : std::wstring()));
  }
  l_session->pushQuiet(p_echoMode == 0);
  const std::size_t l_depth = l_session->depth();
  l_session->push(std::make_unique<pf::TokenStream>(
      "script", pf::wideToUtf8(l_text),
      l_closed ? pf::TokenStream::Kind::Closed : pf::TokenStream::Kind::Typed));
  bool l_ok = false;
  try {
    l_ok = pf::ScriptRunner::runStream(*l_session);
  } catch (...) {
    while (l_session->depth() > l_depth) l_session->pop();
    l_session->popQuiet();
    throw;
  }
  while (l_session->depth() > l_depth) l_session->pop();
  l_session->popQuiet();
  return l_ok;
}

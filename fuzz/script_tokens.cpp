// Script files: any text reads as items (tokens and directive lines) and syntax errors, each
// naming the file and a line of the text, and reading goes on past an error to the end. Every
// token goes through the token forms; every directive runs in a headless host whose document
// holds a few objects, and is done or refused as a script error naming the file and line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <platform/host/doc.h>
#include <platform/host/pfhost.h>
#include <platform/host/script.h>

#include "fuzz/headless_host.h"

namespace {

const char* const g_name = "fuzz.tws";

// The host, its document holding three points for the directives to name.
pf::Host& host() {
  static pf::Host& l_host = []() -> pf::Host& {
    pf::Host& l_started = fuzz::host();
    for (int l_i = 0; l_i < 3; ++l_i) l_started.doc()->AddPointObject(ON_3dPoint(l_i, 0, 0));
    return l_started;
  }();
  return l_host;
}

// "fuzz.tws:N" with N a line of the text.
void checkWhere(std::string const& p_where, int p_lines) {
  std::string const l_prefix = std::string(g_name) + ":";
  if (p_where.compare(0, l_prefix.size(), l_prefix) != 0) std::abort();
  std::string const l_line = p_where.substr(l_prefix.size());
  if (l_line.empty() || l_line.size() > 9 ||
      l_line.find_first_not_of("0123456789") != std::string::npos)
    std::abort();
  int const l_number = std::stoi(l_line);
  if (l_number < 1 || l_number > p_lines) std::abort();
}

void tokenForms(std::wstring const& p_token) {
  if (p_token.empty()) std::abort();
  double l_value = 0;
  if (pf::parseNumber(p_token, l_value) && !std::isfinite(l_value)) std::abort();
  ON_3dPoint l_point;
  if (pf::parsePoint(p_token, l_point) &&
      !(std::isfinite(l_point.x) && std::isfinite(l_point.y) && std::isfinite(l_point.z)))
    std::abort();
  pf::isEnter(p_token);
  pf::isCancel(p_token);
  pf::fileNameOf(p_token);
  if (auto const l_name = pf::parseCommandName(p_token))
    if (l_name->name.empty()) std::abort();
  if (auto const l_option = pf::parseOption(p_token))
    if (l_option->name.empty() || (l_option->hasValue && l_option->value.empty())) std::abort();
  pf::parseEvent(p_token);
  pf::parsePickRef(pf::unquote(p_token));
  // At most 80 characters (4 bytes each), the quotes and the cut mark.
  if (pf::quotedToken(p_token).size() > 4 * 80 + 5) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  pf::Host& l_host = host();
  std::string const l_text(p_data, p_data + p_size);
  int l_lines = 1;
  for (char const l_c : l_text)
    if (l_c == '\n') ++l_lines;
  pf::TokenStream l_stream(g_name, l_text, pf::TokenStream::Kind::File);
  // Every item and every error takes at least one character.
  std::size_t l_items = 0;
  for (;;) {
    if (++l_items > p_size + 1) std::abort();
    pf::ScriptItem l_item;
    try {
      l_item = l_stream.next();
    } catch (pf::ScriptSyntaxError const& l_error) {
      checkWhere(l_error.where(), l_lines);
      continue;
    }
    if (l_item.kind == pf::ScriptItem::Kind::End) break;
    checkWhere(l_item.where(), l_lines);
    if (l_item.kind == pf::ScriptItem::Kind::Token) {
      tokenForms(l_item.text);
      continue;
    }
    try {
      pf::ScriptRunner::runDirective(l_item.text, l_item.where());
    } catch (pf::ScriptSyntaxError const& l_error) {
      checkWhere(l_error.where(), l_lines);
    }
  }
  if (l_stream.next().kind != pf::ScriptItem::Kind::End) std::abort();
  l_host.session().clearAnswers();
  l_host.session().clearTranscript();
  l_host.session().clearLogs();
  return 0;
}

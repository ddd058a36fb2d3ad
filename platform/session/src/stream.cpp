#include <platform/session/stream.h>

#include <platform/on/string.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace pf {

namespace {
bool isBlank(wchar_t p_c) {
  return p_c == L' ' || p_c == L'\t' || p_c == L'\r' || p_c == L'\n' || p_c == L'\f' ||
         p_c == L'\v';
}
}  // namespace

TokenStream::TokenStream(std::string p_name, std::string const& p_text, Kind p_kind)
    : a_name(std::move(p_name)), a_text(utf8ToWide(p_text)), a_kind(p_kind) {}

std::unique_ptr<TokenStream> TokenStream::openFile(std::string const& p_path,
                                                   std::string const& p_name) {
  std::string l_text;
  if (p_path == "-") {
    l_text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream l_in(p_path, std::ios::binary);
    if (!l_in) throw std::runtime_error(p_path + ": cannot read the script");
    l_text.assign(std::istreambuf_iterator<char>(l_in), std::istreambuf_iterator<char>());
  }
  return std::make_unique<TokenStream>(p_name, l_text, Kind::File);
}

const ScriptItem& TokenStream::peek() {
  if (!a_hasPeek) {
    a_peek = scan();
    a_hasPeek = true;
  }
  return a_peek;
}

ScriptItem TokenStream::next() {
  ScriptItem l_item = a_hasPeek ? a_peek : scan();
  a_hasPeek = false;
  if (l_item.kind != ScriptItem::Kind::End) a_lastLine = l_item.line;
  return l_item;
}

void TokenStream::drain() {
  a_pos = a_text.size();
  a_hasPeek = false;
}

ScriptItem TokenStream::scan() {
  ScriptItem l_item;
  l_item.file = a_name;
  const std::size_t l_size = a_text.size();
  for (;;) {
    // Skip blanks, noting line starts.
    while (a_pos < l_size && isBlank(a_text[a_pos])) {
      if (a_text[a_pos] == L'\n') {
        ++a_line;
        a_lineStart = true;
      }
      ++a_pos;
    }
    if (a_pos >= l_size) {
      l_item.kind = ScriptItem::Kind::End;
      l_item.line = a_line;
      return l_item;
    }
    if (a_kind == Kind::File && a_lineStart && (a_text[a_pos] == L'#' || a_text[a_pos] == L'@')) {
      const bool l_directive = a_text[a_pos] == L'@';
      std::size_t l_end = a_text.find(L'\n', a_pos);
      if (l_end == std::wstring::npos) l_end = l_size;
      if (l_directive) {
        std::wstring l_line = a_text.substr(a_pos + 1, l_end - a_pos - 1);
        while (!l_line.empty() && isBlank(l_line.back())) l_line.pop_back();
        l_item.kind = ScriptItem::Kind::Directive;
        l_item.text = l_line;
        l_item.line = a_line;
        a_pos = l_end;
        return l_item;
      }
      a_pos = l_end;
      continue;
    }
    break;
  }
  // A token.
  a_lineStart = false;
  l_item.kind = ScriptItem::Kind::Token;
  l_item.line = a_line;
  const std::size_t l_start = a_pos;
  if (a_text[a_pos] == L'<') {
    const std::size_t l_close = a_text.find(L'>', a_pos);
    const std::size_t l_eol = a_text.find(L'\n', a_pos);
    if (l_close == std::wstring::npos || (l_eol != std::wstring::npos && l_eol < l_close)) {
      a_pos = l_eol == std::wstring::npos ? l_size : l_eol;
      throw ScriptSyntaxError(a_name + ":" + std::to_string(a_line), "unbalanced '<'");
    }
    a_pos = l_close + 1;
  }
  while (a_pos < l_size && !isBlank(a_text[a_pos])) {
    if (a_text[a_pos] == L'"') {
      const std::size_t l_close = a_text.find(L'"', a_pos + 1);
      const std::size_t l_eol = a_text.find(L'\n', a_pos + 1);
      if (l_close == std::wstring::npos || (l_eol != std::wstring::npos && l_eol < l_close)) {
        a_pos = l_eol == std::wstring::npos ? l_size : l_eol;
        throw ScriptSyntaxError(a_name + ":" + std::to_string(a_line), "unbalanced '\"'");
      }
      a_pos = l_close + 1;
      continue;
    }
    ++a_pos;
  }
  l_item.text = a_text.substr(l_start, a_pos - l_start);
  return l_item;
}

}  // namespace pf

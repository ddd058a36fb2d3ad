/*
 * Reads script text and cuts it into items: tokens, directives and a final End. The text is held
 * whole as wide characters, and scan() moves a position through it while counting lines. peek()
 * and putBack() share one slot that next() empties before it scans again, so one item of lookahead
 * is all there is. An unclosed bracket or quote throws, with the position already moved to the end
 * of its line so that reading can go on.
 */
#include <platform/session/stream.h>

#include <platform/on/string.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>

namespace pf {

namespace {
bool isBlank(wchar_t p_c) {
  return p_c == L' ' || p_c == L'\t' || p_c == L'\r' || p_c == L'\n' || p_c == L'\f' ||
         p_c == L'\v';
}
constexpr std::size_t g_quotedLength = 80;
}  // namespace

std::string readTextFile(std::string const& p_path, std::string const& p_what) {
  // Throws in every case, so the code after a call to it never runs; the descriptor must be closed
  // before the call.
  auto fail = [&](const char* p_reason) {
    throw std::runtime_error(p_path + ": cannot read " + p_what + ": " + p_reason);
  };
  const int l_fd = ::open(p_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (l_fd < 0) fail(std::strerror(errno));
  struct stat l_status;
  // Opening a directory for reading succeeds, so it is caught here and gets a plain reason.
  if (::fstat(l_fd, &l_status) == 0 && S_ISDIR(l_status.st_mode)) {
    ::close(l_fd);
    fail(std::strerror(EISDIR));
  }
  std::string l_text;
  char l_buffer[65536];
  for (;;) {
    const ssize_t l_read = ::read(l_fd, l_buffer, sizeof l_buffer);
    if (l_read == 0) break;
    if (l_read < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may overwrite errno.
      const int l_errno = errno;
      ::close(l_fd);
      fail(std::strerror(l_errno));
    }
    l_text.append(l_buffer, static_cast<std::size_t>(l_read));
  }
  ::close(l_fd);
  return l_text;
}

std::string tokenText(std::wstring const& p_token) { return escapedText(wideToUtf8(p_token)); }

// Unlike quoted(), leaves quotes and backslashes as they are; it keeps the text on one line but
// cannot be reversed exactly.
std::string escapedText(std::string const& p_utf8) {
  static const char* const s_hex = "0123456789abcdef";
  std::string l_out;
  for (unsigned char l_c : p_utf8) {
    if (l_c == '\n')
      l_out += "\\n";
    else if (l_c == '\t')
      l_out += "\\t";
    else if (l_c == '\r')
      l_out += "\\r";
    else if (l_c < 0x20 || l_c == 0x7f) {
      l_out += "\\x";
      l_out += s_hex[l_c >> 4];
      l_out += s_hex[l_c & 15];
    } else
      l_out += static_cast<char>(l_c);
  }
  return l_out;
}

std::string quotedToken(std::wstring const& p_token) {
  if (p_token.size() <= g_quotedLength) return "'" + tokenText(p_token) + "'";
  // Cut by wide characters before escaping, so the escaped text may be longer than g_quotedLength.
  return "'" + tokenText(p_token.substr(0, g_quotedLength)) + "...'";
}

TokenStream::TokenStream(std::string p_name, std::string const& p_text, Kind p_kind)
    : a_name(std::move(p_name)), a_text(utf8ToWide(p_text)), a_kind(p_kind) {
  // A byte order mark would otherwise stick to the first token and hide a # or @ that opens the
  // file.
  if (a_kind == Kind::File && !a_text.empty() && a_text[0] == L'\uFEFF') a_text.erase(0, 1);
}

std::unique_ptr<TokenStream> TokenStream::openFile(std::string const& p_path,
                                                   std::string const& p_name) {
  std::string l_text;
  if (p_path == "-") {
    l_text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else
    l_text = readTextFile(p_path, "the script");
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
  // Remembers the line from before this item, which putBack needs to restore a_lastLine.
  a_lineBefore = a_lastLine;
  if (l_item.kind != ScriptItem::Kind::End) a_lastLine = l_item.line;
  return l_item;
}

// Meant for the item just taken, before any peek: the slot holds one item, so a peeked one would
// be overwritten and lost.
void TokenStream::putBack(ScriptItem const& p_item) {
  a_peek = p_item;
  a_hasPeek = true;
  a_lastLine = a_lineBefore;
}

void TokenStream::drain() {
  a_pos = a_text.size();
  a_hasPeek = false;
}

// Drops the tokens left on the line of the last item taken and returns them. The first item of
// another line stays in the slot for next().
std::vector<std::wstring> TokenStream::skipLine() {
  std::vector<std::wstring> l_dropped;
  const int l_line = a_lastLine;
  try {
    while (peek().kind == ScriptItem::Kind::Token && a_peek.line == l_line) {
      l_dropped.push_back(a_peek.text);
      a_hasPeek = false;
    }
  } catch (ScriptSyntaxError const&) {
    // The scan stopped at the line's end: the unclosed token goes with the line.
  }
  return l_dropped;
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
    // In a File stream, # starts a comment and @ a directive when first on a line, blanks aside.
    // Elsewhere they are ordinary characters.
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
        // Stops at the newline itself, so the blank loop still counts it and marks the next line
        // start.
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
  // The closing character, searched no further than the end of the line.
  auto closing = [&](wchar_t p_close, std::size_t p_from, const char* p_message) {
    const wchar_t l_stops[] = {p_close, L'\n', 0};
    const std::size_t l_stop = a_text.find_first_of(l_stops, p_from);
    if (l_stop == std::wstring::npos || a_text[l_stop] != p_close) {
      // Moved before the throw; otherwise the next scan would meet the same unclosed token again.
      a_pos = l_stop == std::wstring::npos ? l_size : l_stop;
      throw ScriptSyntaxError(a_name + ":" + std::to_string(a_line), p_message);
    }
    a_pos = l_stop + 1;
  };
  // A leading <...> may hold blanks, and what follows without a blank still belongs to the token:
  // <a b>c is one token. A later < has no such effect.
  if (a_text[a_pos] == L'<') closing(L'>', a_pos, "unbalanced '<'");
  while (a_pos < l_size && !isBlank(a_text[a_pos])) {
    // Quoted text may hold blanks too, and its quotes stay in the token, so CONTROL="two words" is
    // one token.
    if (a_text[a_pos] == L'"')
      closing(L'"', a_pos + 1, "unbalanced '\"'");
    else
      ++a_pos;
  }
  l_item.text = a_text.substr(l_start, a_pos - l_start);
  return l_item;
}

}  // namespace pf

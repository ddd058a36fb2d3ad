/*
 * Holds settings as typed values keyed by section and entry, and converts the whole set to and
 * from a line-based text. The Save methods build a tagged value and hand it to store, which does
 * the checks for read-only state, names and size. The Load methods go through find and succeed
 * when the stored type is the one asked for. toText and fromText are two halves of one format, so
 * a change to one needs the matching change in the other. readFile and writeFile put file access
 * around them.
 */
#include <platform/host/profile.h>

#include <platform/on/string.h>
#include <platform/session/session.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Upper limit in bytes for one value passed to store, 1048576, with that exact size still
// accepted. fromText does not apply it.
constexpr std::size_t g_maxWrite = 1024 * 1024;

// These words are written into the text form by toText, and fromText looks for the same five. A
// word changed here alone makes saved profiles fail to load.
const char* typeName(CRhinoProfileContext::Value::Type p_type) {
  switch (p_type) {
    case CRhinoProfileContext::Value::Bool:
      return "bool";
    case CRhinoProfileContext::Value::Int:
      return "int";
    case CRhinoProfileContext::Value::Double:
      return "double";
    case CRhinoProfileContext::Value::String:
      return "string";
    case CRhinoProfileContext::Value::Bytes:
      return "bytes";
  }
  return "string";
}

// Reads a C-escaped quoted string; false when malformed.
bool unescape(std::string const& p_text, std::string& p_out) {
  // The length test comes first because in a lone quote character the front and the back are the
  // same character.
  if (p_text.size() < 2 || p_text.front() != '"' || p_text.back() != '"') return false;
  p_out.clear();
  // Runs over the characters between the two outer quotes. A bare quote in there is malformed,
  // since it should have been escaped.
  for (std::size_t l_i = 1; l_i + 1 < p_text.size(); ++l_i) {
    char l_c = p_text[l_i];
    if (l_c != '\\') {
      if (l_c == '"') return false;
      p_out += l_c;
      continue;
    }
    // Stops a trailing backslash from using up the closing quote. For the three characters "\" the
    // index moves to 2, and 2 + 1 > 2 fails the text.
    if (++l_i + 1 > p_text.size() - 1) return false;
    switch (p_text[l_i]) {
      case '"':
        p_out += '"';
        break;
      case '\\':
        p_out += '\\';
        break;
      case 'n':
        p_out += '\n';
        break;
      case 't':
        p_out += '\t';
        break;
      case 'r':
        p_out += '\r';
        break;
      case 'x': {
        // Both hex digits must lie before the closing quote. In "\x41" the size is 6 and the index
        // 2, so 5 > 5 is false and the digits at 3 and 4 give 65, the letter A.
        if (l_i + 3 > p_text.size() - 1) return false;
        unsigned int l_value = 0;
        auto l_r = std::from_chars(p_text.data() + l_i + 1, p_text.data() + l_i + 3, l_value, 16);
        // from_chars stops at the first character that is not a digit, so comparing the end
        // pointer rejects "\x4g", where one digit was read.
        if (l_r.ptr != p_text.data() + l_i + 3) return false;
        p_out += static_cast<char>(l_value);
        l_i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

// Looks up without operator[], so asking for an unknown name does not create it. A null name, a
// missing section and a missing entry give the same null result. The pointer refers into
// a_sections, so it must not be kept across a change of the profile.
const CRhinoProfileContext::Value* CRhinoProfileContext::find(const wchar_t* p_section,
                                                              const wchar_t* p_entry) const {
  if (!p_section || !p_entry) return nullptr;
  auto l_section = a_sections.find(p_section);
  if (l_section == a_sections.end()) return nullptr;
  auto l_entry = l_section->second.find(p_entry);
  return l_entry == l_section->second.end() ? nullptr : &l_entry->second;
}

// The shared gate of the Save methods; p_size is the payload size as counted by the caller. An
// empty entry name is refused because fromText would reject the line written for it. A refused
// call leaves the stored values untouched.
bool CRhinoProfileContext::store(const wchar_t* p_section, const wchar_t* p_entry, Value p_value,
                                 std::size_t p_size) {
  if (a_readOnly || !p_section || !p_entry || !*p_entry || p_size > g_maxWrite) return false;
  // Creates section and entry when needed and replaces an earlier value together with its type, so
  // an int entry can become a string.
  a_sections[p_section][p_entry] = std::move(p_value);
  return true;
}

// There is no conversion between types: an entry stored as an int is not found here. On false
// p_value is left alone, so the caller can preset a default.
bool CRhinoProfileContext::LoadProfileBool(const wchar_t* p_section, const wchar_t* p_entry,
                                           bool& p_value) const {
  const Value* l_value = find(p_section, p_entry);
  if (!l_value || l_value->type != Value::Bool) return false;
  p_value = l_value->b;
  return true;
}

bool CRhinoProfileContext::LoadProfileInt(const wchar_t* p_section, const wchar_t* p_entry,
                                          int& p_value) const {
  const Value* l_value = find(p_section, p_entry);
  if (!l_value || l_value->type != Value::Int) return false;
  p_value = l_value->i;
  return true;
}

bool CRhinoProfileContext::LoadProfileDouble(const wchar_t* p_section, const wchar_t* p_entry,
                                             double& p_value) const {
  const Value* l_value = find(p_section, p_entry);
  if (!l_value || l_value->type != Value::Double) return false;
  p_value = l_value->d;
  return true;
}

bool CRhinoProfileContext::LoadProfileString(const wchar_t* p_section, const wchar_t* p_entry,
                                             ON_wString& p_value) const {
  const Value* l_value = find(p_section, p_entry);
  if (!l_value || l_value->type != Value::String) return false;
  p_value = l_value->s;
  return true;
}

// p_size is the capacity on entry and the stored size on return. With 10 bytes stored and a
// capacity of 4 the call fails but sets p_size to 10, so the caller can allocate and try again.
// When the entry is absent or of another type, p_size stays unchanged.
bool CRhinoProfileContext::LoadProfileBuffer(const wchar_t* p_section, const wchar_t* p_entry,
                                             void* p_buffer, unsigned long& p_size) const {
  const Value* l_value = find(p_section, p_entry);
  if (!l_value || l_value->type != Value::Bytes) return false;
  const unsigned long l_capacity = p_size;
  p_size = static_cast<unsigned long>(l_value->bytes.size());
  if (l_value->bytes.size() > l_capacity || (!p_buffer && p_size)) return false;
  // memcpy must not get null pointers even for zero bytes, and an empty entry may be loaded with a
  // null buffer.
  if (p_size) std::memcpy(p_buffer, l_value->bytes.data(), p_size);
  return true;
}

bool CRhinoProfileContext::SaveProfileBool(const wchar_t* p_section, const wchar_t* p_entry,
                                           bool p_value) {
  Value l_value;
  l_value.type = Value::Bool;
  l_value.b = p_value;
  return store(p_section, p_entry, l_value, 1);
}

bool CRhinoProfileContext::SaveProfileInt(const wchar_t* p_section, const wchar_t* p_entry,
                                          int p_value) {
  Value l_value;
  l_value.type = Value::Int;
  l_value.i = p_value;
  return store(p_section, p_entry, l_value, sizeof(int));
}

bool CRhinoProfileContext::SaveProfileDouble(const wchar_t* p_section, const wchar_t* p_entry,
                                             double p_value) {
  Value l_value;
  l_value.type = Value::Double;
  l_value.d = p_value;
  return store(p_section, p_entry, l_value, sizeof(double));
}

// Null text is stored as an empty string. The size limit counts UTF-8 bytes and not wide
// characters, so "é" counts as two.
bool CRhinoProfileContext::SaveProfileString(const wchar_t* p_section, const wchar_t* p_entry,
                                             const wchar_t* p_text) {
  Value l_value;
  l_value.type = Value::String;
  l_value.s = p_text ? p_text : L"";
  const std::size_t l_size = pf::wideToUtf8(l_value.s).size();
  return store(p_section, p_entry, l_value, l_size);
}

bool CRhinoProfileContext::SaveProfileBuffer(const wchar_t* p_section, const wchar_t* p_entry,
                                             const void* p_buffer, unsigned long p_size) {
  if (!p_buffer && p_size) return false;
  Value l_value;
  l_value.type = Value::Bytes;
  const unsigned char* l_bytes = static_cast<const unsigned char*>(p_buffer);
  // An oversized buffer is not copied at all. store then refuses the call because of p_size, so
  // the empty value built here never gets into the profile.
  if (p_size <= g_maxWrite) l_value.bytes.assign(l_bytes, l_bytes + p_size);
  return store(p_section, p_entry, l_value, p_size);
}

std::string CRhinoProfileContext::toText() const {
  static const char* const s_hex = "0123456789abcdef";
  std::string l_text;
  for (auto const& [l_name, l_section] : a_sections) {
    // The header is written even for a section without entries, and fromText keeps such a section.
    l_text += "[" + pf::wideToUtf8(l_name) + "]\n";
    for (auto const& [l_entry, l_value] : l_section) {
      l_text += pf::wideToUtf8(l_entry) + " : " + typeName(l_value.type) + " = ";
      switch (l_value.type) {
        case Value::Bool:
          l_text += l_value.b ? "true" : "false";
          break;
        case Value::Int:
          l_text += std::to_string(l_value.i);
          break;
        case Value::Double:
          // The text has to be one that std::from_chars reads to its end, or fromText reports a
          // bad double.
          l_text += pf::numberText(l_value.d);
          break;
        case Value::String:
          // The quoting may use just the escapes that unescape knows: quote, backslash, n, t, r
          // and x with two hex digits.
          l_text += pf::quoted(l_value.s);
          break;
        case Value::Bytes:
          // The high half of the byte comes first: 0xAF gives index 10, then 15, so "af".
          for (unsigned char l_byte : l_value.bytes) {
            l_text += s_hex[l_byte >> 4];
            l_text += s_hex[l_byte & 15];
          }
          break;
      }
      l_text += "\n";
    }
  }
  return l_text;
}

// Parses into a local map and installs it at the end, so a throw leaves the current sections as
// they were. Errors read "name:line: message". A section header that appears twice resumes the
// same section.
void CRhinoProfileContext::fromText(const std::string& p_text, const std::string& p_name) {
  std::map<std::wstring, Section> l_sections;
  std::istringstream l_in(p_text);
  std::string l_line;
  int l_number = 0;
  std::wstring l_current;
  bool l_inSection = false;
  // Captures the line counter by reference to report the current line. The checks below rely on
  // this throwing, as they go on without a return.
  auto fail = [&](std::string const& p_message) {
    throw std::runtime_error(p_name + ":" + std::to_string(l_number) + ": " + p_message);
  };
  while (std::getline(l_in, l_line)) {
    ++l_number;
    // readFile opens in binary mode, so a CR LF ending leaves the CR on the line.
    if (!l_line.empty() && l_line.back() == '\r') l_line.pop_back();
    if (l_line.find_first_not_of(" \t") == std::string::npos) continue;
    if (l_line.front() == '[') {
      // This also catches a line that is just "[", for which size() - 2 below would wrap around.
      if (l_line.back() != ']') fail("malformed section line");
      l_current = pf::utf8ToWide(l_line.substr(1, l_line.size() - 2));
      // The bare index creates the section, so it exists even when no entry follows.
      l_sections[l_current];
      l_inSection = true;
      continue;
    }
    // "entry : TYPE = VALUE": the first " : TYPE = " of the line separates the parts.
    std::string l_entry, l_type, l_text;
    bool l_matched = false;
    std::size_t l_best = std::string::npos;
    for (const char* l_candidate : {"bool", "int", "double", "string", "bytes"}) {
      // The separator includes its last blank. An empty bytes value leaves that blank at the end
      // of the line, so lines must not be trimmed.
      const std::string l_separator = std::string(" : ") + l_candidate + " = ";
      const std::size_t l_at = l_line.find(l_separator);
      // The leftmost separator wins, whatever the order of the candidates. In a : string = "x :
      // int = 5" the int separator is found first at 15, then the string one at 1 replaces it.
      if (l_at != std::string::npos && (l_best == std::string::npos || l_at < l_best)) {
        l_best = l_at;
        l_entry = l_line.substr(0, l_at);
        l_type = l_candidate;
        l_text = l_line.substr(l_at + l_separator.size());
        l_matched = true;
      }
    }
    if (!l_matched) fail("malformed entry line");
    if (!l_inSection) fail("entry outside a section");
    if (l_entry.empty()) fail("empty entry name");
    Value l_value;
    if (l_type == "bool") {
      l_value.type = Value::Bool;
      if (l_text != "true" && l_text != "false") fail("bad bool value");
      l_value.b = l_text == "true";
    } else if (l_type == "int") {
      l_value.type = Value::Int;
      auto l_r = std::from_chars(l_text.data(), l_text.data() + l_text.size(), l_value.i);
      // The error code catches numbers too large for an int, the end pointer catches leftovers as
      // in "12x".
      if (l_r.ec != std::errc() || l_r.ptr != l_text.data() + l_text.size()) fail("bad int value");
    } else if (l_type == "double") {
      l_value.type = Value::Double;
      auto l_r = std::from_chars(l_text.data(), l_text.data() + l_text.size(), l_value.d);
      if (l_r.ec != std::errc() || l_r.ptr != l_text.data() + l_text.size())
        fail("bad double value");
    } else if (l_type == "string") {
      l_value.type = Value::String;
      std::string l_utf8;
      // Escapes are undone before the conversion to wide text because \x yields single bytes, and
      // several of them may form one UTF-8 character.
      if (!unescape(l_text, l_utf8)) fail("bad string value");
      l_value.s = pf::utf8ToWide(l_utf8);
    } else {
      l_value.type = Value::Bytes;
      if (l_text.size() % 2) fail("bad bytes value");
      for (std::size_t l_i = 0; l_i < l_text.size(); l_i += 2) {
        unsigned int l_byte = 0;
        auto l_r = std::from_chars(l_text.data() + l_i, l_text.data() + l_i + 2, l_byte, 16);
        if (l_r.ptr != l_text.data() + l_i + 2) fail("bad bytes value");
        l_value.bytes.push_back(static_cast<unsigned char>(l_byte));
      }
    }
    // When an entry is repeated within a section, the later line wins.
    l_sections[l_current][pf::utf8ToWide(l_entry)] = l_value;
  }
  a_sections = std::move(l_sections);
}

void CRhinoProfileContext::readFile(const std::string& p_path) {
  std::ifstream l_in(p_path, std::ios::binary);
  // A file that cannot be opened counts as an empty profile and not as an error, while bad content
  // throws from fromText.
  if (!l_in) {
    a_sections.clear();
    return;
  }
  std::ostringstream l_text;
  l_text << l_in.rdbuf();
  fromText(l_text.str(), p_path);
}

void CRhinoProfileContext::writeFile(const std::string& p_path) const {
  // Written whole to "<p_path>.tmp", then renamed over the profile; a failure removes it.
  const std::string l_temporary = p_path + ".tmp";
  // The error number comes in as an argument because std::remove may change errno before the
  // message is built.
  auto fail = [&](int p_errno, bool p_created) {
    if (p_created) std::remove(l_temporary.c_str());
    throw std::runtime_error(pf::systemFailure(p_path + ": cannot write the profile", p_errno));
  };
  const std::string l_text = toText();
  std::FILE* const l_out = std::fopen(l_temporary.c_str(), "wb");
  if (!l_out) fail(errno, false);
  // A short write skips the flush. Flushing here brings out errors on buffered data while they can
  // still stop the rename.
  bool l_written = std::fwrite(l_text.data(), 1, l_text.size(), l_out) == l_text.size() &&
                   std::fflush(l_out) == 0;
  int l_errno = errno;
  // fclose stands first in the condition so that it runs after a failed write too. Its own error
  // counts when nothing failed before, which keeps the first cause in l_errno.
  if (std::fclose(l_out) != 0 && l_written) {
    l_written = false;
    l_errno = errno;
  }
  if (!l_written) fail(l_errno, true);
  // The file is complete and closed by now. The temporary lies beside the profile, so the rename
  // stays within one directory.
  if (std::rename(l_temporary.c_str(), p_path.c_str()) != 0) fail(errno, true);
}

/*
 * Turns a template file into a bound filter in three steps: the bytes are checked and decoded to
 * text, the parser builds a filter from the text, and the filter is bound to the global
 * population. load records its success last, through the load time, and isCurrent relies on that
 * together with the write time. createReport needs only the main filter and hands each report a
 * clone of it.
 */
#include "extrafield/src/report/Template.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "attribute/sdk/Population.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "extrafield/src/report/Filter.h"
#include "extrafield/src/report/FilterParser.h"
#include "extrafield/src/report/Report.h"

namespace extrafields {
namespace report {

namespace {

// The length of the UTF-8 sequence at p_at and its code point; 0 when the bytes there are
// not UTF-8 (an overlong form, a surrogate or a value above U+10FFFF included).
std::size_t decode(std::string const& p_bytes, std::size_t p_at, char32_t& p_code) {
  auto const l_byte = [&](std::size_t p) { return static_cast<unsigned char>(p_bytes[p]); };
  unsigned char const l_lead = l_byte(p_at);
  std::size_t l_length;
  char32_t l_min;
  if (l_lead < 0x80) {
    p_code = l_lead;
    return 1;
  } else if ((l_lead & 0xE0) == 0xC0) {
    // l_min is the smallest code point that needs this length, which exposes overlong forms: C0 80
    // decodes to 0, below 0x80, and is refused.
    l_length = 2, l_min = 0x80, p_code = l_lead & 0x1F;
  } else if ((l_lead & 0xF0) == 0xE0) {
    l_length = 3, l_min = 0x800, p_code = l_lead & 0x0F;
  } else if ((l_lead & 0xF8) == 0xF0) {
    l_length = 4, l_min = 0x10000, p_code = l_lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the file is refused before its missing bytes are read.
  if (p_at + l_length > p_bytes.size()) return 0;
  for (std::size_t l_i = 1; l_i < l_length; ++l_i) {
    if ((l_byte(p_at + l_i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    p_code = (p_code << 6) | (l_byte(p_at + l_i) & 0x3F);
  }
  if (p_code < l_min || p_code > 0x10FFFF || (p_code >= 0xD800 && p_code <= 0xDFFF)) return 0;
  return l_length;
}

// The line of a byte offset, counting CR LF, CR and LF line ends.
int lineOf(std::string const& p_bytes, std::size_t p_offset) {
  int l_line = 1;
  for (std::size_t l_i = 0; l_i < p_offset; ++l_i) {
    if (p_bytes[l_i] == '\r' && l_i + 1 < p_offset && p_bytes[l_i + 1] == '\n') ++l_i;
    if (p_bytes[l_i] == '\r' || p_bytes[l_i] == '\n') ++l_line;
  }
  return l_line;
}

std::wstring hexByte(unsigned char p) {
  wchar_t const l_digits[] = L"0123456789ABCDEF";
  return std::wstring(L"0x") + l_digits[p >> 4] + l_digits[p & 0xF];
}

FilterParser const& parser() {
  // Built on the first load and shared by all later ones.
  static FilterParser const l_parser;
  return l_parser;
}

}  // namespace

std::wstring readTemplateText(std::filesystem::path const& p_path) {
  std::error_code l_error;
  if (!std::filesystem::is_regular_file(p_path, l_error)) {
    std::wstring const l_reason =
        l_error ? widen(l_error.message()) : std::wstring(L"it is not a regular file");
    throw Template::ParsingError{L"The file cannot be read: " + l_reason + L"."};
  }
  std::ifstream l_in(p_path, std::ios::binary);
  std::string l_bytes;
  if (l_in) l_bytes.assign(std::istreambuf_iterator<char>(l_in), std::istreambuf_iterator<char>());
  if (!l_in && !l_in.eof())
    throw Template::ParsingError{L"The file cannot be read: " + widen(std::strerror(errno)) + L"."};
  // compare clamps its range to the string, so a file shorter than three bytes, even an empty one,
  // is handled here too.
  std::size_t l_at = l_bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::wstring l_text;
  l_text.reserve(l_bytes.size());
  while (l_at < l_bytes.size()) {
    char32_t l_code = 0;
    std::size_t const l_length = decode(l_bytes, l_at, l_code);
    // The length, not the code, signals failure: a zero byte is valid and decodes to code 0 with
    // length 1.
    if (l_length == 0)
      throw Template::ParsingError{
          L"The byte " + hexByte(static_cast<unsigned char>(l_bytes[l_at])) + L" at line " +
          std::to_wstring(lineOf(l_bytes, l_at)) + L" is not UTF-8."};
    l_text += static_cast<wchar_t>(l_code);
    l_at += l_length;
  }
  return l_text;
}

void Template::load() {
  // Cleared before anything can throw, so that after a failed load isCurrent answers false.
  a_loadTime = boost::none;
  a_writeTime = boost::none;
  a_extension = boost::none;
  std::error_code l_error;
  // Taken before the text is read: if the file changes in between, the older time is kept and
  // isCurrent later reports the template as out of date.
  std::filesystem::file_time_type const l_writeTime =
      std::filesystem::last_write_time(a_path, l_error);
  std::wstring const l_text = readTemplateText(a_path);
  // Reached only once the text has been read; an unreadable file leaves the previous filter in
  // place, while a parsing failure leaves none.
  a_mainFilter.reset();
  Position l_stopped;
  std::shared_ptr<Filter> const l_filter = parser().filter(l_text, l_stopped);
  if (!l_filter)
    throw ParsingError{L"The template cannot be read beyond line " +
                       std::to_wstring(l_stopped.a_line) + L", column " +
                       std::to_wstring(l_stopped.a_column) + L"."};
  a_mainFilter = l_filter;
  TW_ASSERT(a_mainFilter);
  // Binding may throw with a_mainFilter already set, so a filter alone does not prove that the
  // load succeeded; a_loadTime does.
  a_mainFilter->setPopulation(attribute::sdk::GlobalPopulation::Get_Instance());
  a_extension = a_mainFilter->extension();
  // Without a write time the template still loads, but isCurrent stays false.
  if (!l_error) a_writeTime = l_writeTime;
  a_loadTime = std::time(nullptr);
}

std::shared_ptr<Report> Template::createReport(std::filesystem::path const& p_output) const {
  TW_ASSERT(a_mainFilter);
  return std::make_shared<Report>(p_output, a_mainFilter->clone());
}

bool Template::isCurrent() const {
  if (!a_loadTime || !a_writeTime) return false;
  std::error_code l_error;
  std::filesystem::file_time_type const l_now = std::filesystem::last_write_time(a_path, l_error);
  // Compared for equality, not order, so a file replaced by an older copy counts as changed as
  // well.
  return !l_error && l_now == *a_writeTime;
}

}  // namespace report
}  // namespace extrafields

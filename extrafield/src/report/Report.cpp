/*
 * Encodes report text as UTF-8 into a temporary file and puts that file in the output's place on
 * commit. a_stream carries the state: while it is set, the temporary file is open and the
 * destructor has to close and remove it; commit clears it, so process may still run afterwards but
 * write may not. Failed output ends in fail, which names the output path rather than the temporary
 * one.
 */
#include "extrafield/src/report/Report.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "extrafield/src/report/Error.h"
#include "extrafield/src/report/Filter.h"

namespace extrafields {
namespace report {

namespace {

std::wstring errnoText(int p_errno) { return widen(std::strerror(p_errno)); }

void appendUtf8(std::string& p_out, char32_t p) {
  if (p < 0x80) {
    p_out += static_cast<char>(p);
  } else if (p < 0x800) {
    p_out += static_cast<char>(0xC0 | (p >> 6));
    p_out += static_cast<char>(0x80 | (p & 0x3F));
  } else if (p < 0x10000) {
    // For U+20AC the three bytes are 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C, that is E2 82 AC.
    p_out += static_cast<char>(0xE0 | (p >> 12));
    p_out += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    p_out += static_cast<char>(0x80 | (p & 0x3F));
  } else {
    p_out += static_cast<char>(0xF0 | (p >> 18));
    p_out += static_cast<char>(0x80 | ((p >> 12) & 0x3F));
    p_out += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    p_out += static_cast<char>(0x80 | (p & 0x3F));
  }
}

}  // namespace

Report::Report(std::filesystem::path p_path, std::shared_ptr<Filter> p_mainFilter)
    : a_path(std::move(p_path)),
      a_temporary(a_path.native() + ".tmp"),
      a_mainFilter(std::move(p_mainFilter)) {
  a_stream = std::fopen(a_temporary.c_str(), "wb");
  // A throwing constructor runs no destructor, which is fine here: there is no stream to close.
  if (!a_stream) fail(errnoText(errno));
}

Report::~Report() {
  // Null after commit, whether it succeeded or threw, as commit removes the temporary file itself
  // when it fails.
  if (!a_stream) return;
  std::fclose(a_stream);
  std::error_code l_error;
  std::filesystem::remove(a_temporary, l_error);
}

void Report::process(CRhinoObject const* p_object, Record& p_record) {
  TW_ASSERT(a_mainFilter);
  a_mainFilter->offer(p_object, p_record);
}

void Report::write(std::wstring const& p_text) {
  std::string l_bytes;
  l_bytes.reserve(p_text.size() + p_text.size() / 8);
  for (wchar_t const l_char : p_text) {
    char32_t const l_code = static_cast<char32_t>(l_char);
    // Checked before anything is written, so a refused text adds none of its bytes. A negative
    // wchar_t becomes a huge value in the cast and fails the upper bound.
    if (l_code > 0x10FFFF || (l_code >= 0xD800 && l_code <= 0xDFFF))
      fail(L"the text holds the value " + std::to_wstring(l_code) +
           L", which is no Unicode character");
    if (l_code == U'\n') l_bytes += '\r';
    appendUtf8(l_bytes, l_code);
  }
  if (!l_bytes.empty() &&
      std::fwrite(l_bytes.data(), 1, l_bytes.size(), a_stream) != l_bytes.size())
    fail(errnoText(errno));
}

void Report::commit() {
  std::FILE* const l_stream = a_stream;
  // Cleared before anything can throw, otherwise the destructor would close the stream a second
  // time.
  a_stream = nullptr;
  bool const l_written = std::fflush(l_stream) == 0 && !std::ferror(l_stream);
  // Saved because fclose may overwrite errno; the flush error, being the first, is the one
  // reported.
  int const l_errno = errno;
  if (std::fclose(l_stream) != 0 || !l_written) {
    int const l_closeErrno = l_written ? errno : l_errno;
    std::error_code l_error;
    std::filesystem::remove(a_temporary, l_error);
    fail(errnoText(l_closeErrno));
  }
  std::error_code l_error;
  std::filesystem::rename(a_temporary, a_path, l_error);
  if (l_error) {
    std::error_code l_ignored;
    std::filesystem::remove(a_temporary, l_ignored);
    fail(widen(l_error.message()));
  }
}

void Report::fail(std::wstring const& p_reason) {
  throw OutputError{L"The report file '" + widen(a_path.string()) + L"' cannot be written: " +
                    p_reason + L"."};
}

}  // namespace report
}  // namespace extrafields

/*
 * Keeps one text file for the process and writes each inserted value to it at once. The first
 * Get_Instance call takes the name from FilePath, which reads a_Path and a_Incremental and then
 * keeps the result, so both must be set before the first trace. The constructor installs the UTF-8
 * facet and opens the file; each insertion then formats through the wide stream and ends in flush,
 * which also restores a failed stream.
 */
#include "tracekit/File.h"

#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "tracekit/Utf8Facet.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cmath>

#include <locale>
#include <sstream>

namespace logging {
namespace trace {

boost::filesystem::path File::a_Path;
bool File::a_Incremental = false;
std::unique_ptr<boost::filesystem::path> File::a_FilePath;
std::unique_ptr<File> File::a_Instance;

namespace {

// The time format of incremental names, made once.
std::locale const& timeLocale() {
  // The locale owns the facet made here and deletes it with its last copy.
  static std::locale const l_locale(std::locale::classic(),
                                    new boost::posix_time::wtime_facet(L"%Y-%m-%d-%H-%M-%S"));
  return l_locale;
}

std::locale const& utf8Locale() {
  static std::locale const l_locale(std::locale::classic(), new detail::Utf8OutFacet);
  return l_locale;
}

// A coordinate as the trace writes it: 0 within ON_ZERO_TOLERANCE of 0 (so also for -0).
double writtenCoordinate(double p_value) {
  return std::fabs(p_value) <= ON_ZERO_TOLERANCE ? 0.0 : p_value;
}

}  // namespace

File& File::Get_Instance() {
  if (!a_Instance) a_Instance.reset(new File(FilePath()));
  return *a_Instance;
}

bool& File::Incremental() { return a_Incremental; }

boost::filesystem::path const& File::FilePath() {
  if (!a_FilePath) {
    std::wostringstream l_name;
    l_name << L"trace";
    if (a_Incremental) {
      l_name.imbue(timeLocale());
      l_name << L"-" << boost::posix_time::second_clock::local_time();
    }
    l_name << L".log";
    a_FilePath.reset(new boost::filesystem::path(a_Path / narrow(l_name.str())));
  }
  return *a_FilePath;
}

File::File(boost::filesystem::path const& p_path) {
  // The conversion has to be in place before the first character is written; changing it on a file
  // buffer already in use is not dependable.
  a_file.imbue(utf8Locale());
  a_file.open(p_path.string(), std::ios::out | std::ios::trunc);
  TW_ASSERT(a_file.good());
}

File::~File() = default;

void File::flush() {
  a_file.flush();
  if (!a_file.good()) a_file.clear();
}

File& File::operator<<(wchar_t p_c) {
  a_file << p_c;
  flush();
  return *this;
}

File& File::operator<<(wchar_t const* p_text) {
  // Inserting a null pointer would break the stream's precondition, so null writes nothing.
  if (p_text) a_file << p_text;
  flush();
  return *this;
}

File& File::operator<<(int p_value) {
  a_file << p_value;
  flush();
  return *this;
}

File& File::operator<<(unsigned int p_value) {
  a_file << p_value;
  flush();
  return *this;
}

File& File::operator<<(std::uint64_t p_value) {
  a_file << p_value;
  flush();
  return *this;
}

File& File::operator<<(double p_value) {
  // Six significant digits by default: 1234567.0 is written as 1.23457e+06.
  a_file << p_value;
  flush();
  return *this;
}

File& File::operator<<(std::wstring const& p_text) {
  a_file << p_text;
  flush();
  return *this;
}

File& File::operator<<(boost::filesystem::path const& p_path) {
  // Taken as a string because the path's own stream operator adds quotes.
  a_file << widen(p_path.string());
  flush();
  return *this;
}

File& File::operator<<(ON_3dPoint const& p_point) {
  // The point (1.5, -0.0, 2) gives [1.5,0,2].
  a_file << L'[' << writtenCoordinate(p_point.x) << L',' << writtenCoordinate(p_point.y) << L','
         << writtenCoordinate(p_point.z) << L']';
  flush();
  return *this;
}

File& File::operator<<(ON_wString const& p_text) {
  a_file << p_text.Std();
  flush();
  return *this;
}

}  // namespace trace
}  // namespace logging

logging::trace::File& traceFile() { return logging::trace::File::Get_Instance(); }

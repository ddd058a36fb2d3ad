#pragma once
// The trace file: one diagnostic text file for the whole process, written through traceFile()
// and chained insertions. Every insertion is flushed before it returns. Text is written as
// UTF-8, without a byte-order mark; a code point that UTF-8 cannot carry becomes U+FFFD.
#include <platform/on/point.h>
#include <platform/on/string.h>

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace logging {
namespace trace {

class File {
 public:
  // Folder of the trace file; empty: the current directory. Read once, by the first trace.
  static boost::filesystem::path a_Path;

  // The single instance, opened (truncating) on the first call. A file that cannot be opened
  // throws TW_error::TW_Exception "a_file.good()"; no instance is kept, so the next call tries
  // the same path again.
  static File& Get_Instance();
  // The naming mode: true puts the local time into the name. Read once, by the first trace.
  static bool& Incremental();
  // The full path: a_Path / "trace.log", or a_Path / "trace-%Y-%m-%d-%H-%M-%S.log" when
  // incremental; computed once.
  static boost::filesystem::path const& FilePath();

  ~File();
  File(File const&) = delete;
  File& operator=(File const&) = delete;

  // Each insertion writes, flushes and returns the file. A write failure is never reported:
  // the stream's error state is cleared so that later lines still reach the file.
  File& operator<<(wchar_t p_c);
  File& operator<<(wchar_t const* p_text);
  File& operator<<(int p_value);
  File& operator<<(unsigned int p_value);
  File& operator<<(std::uint64_t p_value);
  File& operator<<(double p_value);
  File& operator<<(std::wstring const& p_text);
  File& operator<<(boost::filesystem::path const& p_path);
  // "[x,y,z]", the coordinates in the default floating-point form.
  File& operator<<(ON_3dPoint const& p_point);
  File& operator<<(ON_wString const& p_text);

 private:
  explicit File(boost::filesystem::path const& p_path);
  void flush();

  std::wofstream a_file;

  static bool a_Incremental;
  static std::unique_ptr<boost::filesystem::path> a_FilePath;
  static std::unique_ptr<File> a_Instance;
};

}  // namespace trace
}  // namespace logging

// The trace file of the process (logging::trace::File::Get_Instance()).
logging::trace::File& traceFile();

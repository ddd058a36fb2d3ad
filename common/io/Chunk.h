#pragma once
// Versioned chunks of the host archive (typecode 0x40008000, the anonymous chunk with a check
// sum), opened by constructing a scoped object and closed by its destruction. The host records
// each chunk's length, so a reader that stops early still leaves the archive after the chunk,
// and a later version can append fields that an older reader skips.
//
// Readers either require one exact version:
//     io::ReadChunk l_chunk(p_in, io::Version(1, 0));   // assertion "p_version == a_version"
// or accept older layouts and refuse newer ones:
//     io::ReadChunk l_chunk(p_in);
//     TW_ASSERT(l_chunk.get_version() <= a_Version);
//     if (l_chunk.get_version() < io::Version(1, 1)) { ...older layout... }
//
// io::ReadChunkError is thrown only when the host refuses to open a chunk. A host failure on
// closing (or opening for writing) raises the assertion "l_status" — except while another
// exception is propagating out of the chunk's scope: the close failure then goes to the trace
// ("Not raised: " and the assertion text, TW_error::traceUnraised), so that the first failure
// reaches the caller and the process goes on. The exceptions in flight are counted when the
// outermost chunk open through the same accessor opened, so that a chunk opened by a destructor
// during an unwinding that began inside that outer chunk traces its close failure too.

#include <exception>

#include <boost/noncopyable.hpp>

#include "common/core/TW_error.h"
#include "common/core/TraceHook.h"
#include "common/io/BinaryArchive.h"

namespace io {

// A chunk version: major, then minor; 1.0 by default. Ordered by major, then minor.
class Version {
 public:
  Version() = default;
  Version(int p_major, int p_minor) : a_major(p_major), a_minor(p_minor) {}

  int get_major() const { return a_major; }
  int get_minor() const { return a_minor; }

  friend bool operator==(Version const& a, Version const& b) {
    return a.a_major == b.a_major && a.a_minor == b.a_minor;
  }
  friend bool operator!=(Version const& a, Version const& b) { return !(a == b); }
  friend bool operator<(Version const& a, Version const& b) {
    return a.a_major < b.a_major || (a.a_major == b.a_major && a.a_minor < b.a_minor);
  }
  friend bool operator>(Version const& a, Version const& b) { return b < a; }
  friend bool operator<=(Version const& a, Version const& b) { return !(b < a); }
  friend bool operator>=(Version const& a, Version const& b) { return !(a < b); }

 private:
  int a_major = 1;
  int a_minor = 0;
};

// The host refused to open a chunk for reading (no text).
class ReadChunkError : public std::exception {};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<ReadChunkError> const g_readChunkErrorText{
    [](ReadChunkError const&) {
      return std::wstring(L"A chunk of the model data could not be opened.");
    }};
}  // namespace detail

constexpr unsigned int ChunkTypecode = 0x40008000u;

class ReadChunk : private boost::noncopyable {
 public:
  // Opens the next chunk and requires its version to be p_version; a chunk of another version is
  // closed again (the archive is then after it) before the assertion is raised.
  ReadChunk(ReadBinaryArchive& p_archive, Version const& p_version) : ReadChunk(p_archive) {
    if (!(p_version == a_version)) {
      close(false);
      TW_ASSERT(p_version == a_version);
    }
  }
  // Opens the next chunk whatever its version; the caller reads get_version().
  explicit ReadChunk(ReadBinaryArchive& p_archive) : a_archive(p_archive) {
    int l_major = a_version.get_major();
    int l_minor = a_version.get_minor();
    if (!a_archive.archive().BeginRead3dmChunk(ChunkTypecode, &l_major, &l_minor))
      throw ReadChunkError();
    a_archive.enterChunk();
    a_version = Version(l_major, l_minor);
  }
  // Closes the chunk: the archive moves past its end whatever was read.
  virtual ~ReadChunk() noexcept(false) {
    a_archive.leaveChunk();
    close(true);
  }

  Version const& get_version() const { return a_version; }

 private:
  void close(bool p_check) {
    if (a_closed) return;
    a_closed = true;
    bool const l_status = a_archive.archive().EndRead3dmChunk();
    if (!p_check || l_status) return;
    if (!a_archive.unwinding())
      TW_ASSERT(l_status);
    else
      TW_TRACE_UNLESS(l_status);
  }

  ReadBinaryArchive& a_archive;
  Version a_version;
  bool a_closed = false;
};

class WriteChunk : private boost::noncopyable {
 public:
  // Opens a chunk with the version (handed to the host, not kept).
  WriteChunk(WriteBinaryArchive& p_archive, Version const& p_version) : a_archive(p_archive) {
    bool const l_status = a_archive.archive().BeginWrite3dmChunk(
        ChunkTypecode, p_version.get_major(), p_version.get_minor());
    TW_ASSERT(l_status);
    a_archive.enterChunk();
  }
  virtual ~WriteChunk() noexcept(false) {
    a_archive.leaveChunk();
    bool const l_status = a_archive.archive().EndWrite3dmChunk();
    if (l_status) return;
    if (!a_archive.unwinding())
      TW_ASSERT(l_status);
    else
      TW_TRACE_UNLESS(l_status);
  }

 private:
  WriteBinaryArchive& a_archive;
};

}  // namespace io

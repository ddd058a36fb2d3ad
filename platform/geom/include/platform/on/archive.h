#pragma once
// The binary archive of model files, user data and plug-in document data.
//
// Encoding (little-endian): bool 1 byte; char 1; short 2; int, unsigned and size 4; double 8;
// UUID 16 (Data1, Data2, Data3, Data4). ON_wString: a size, then its UTF-16 code units.
// ON_String: a size that counts a trailing 0, then the bytes and the 0 (an empty string is
// the size 0 alone); a read stops at the first 0. Arrays: a size, then the elements. Points,
// vectors, intervals, lines, planes, transforms (row-major), circles, arcs and boxes: their
// doubles in member order.
//
// A chunk: typecode u32, length u64 (the bytes after the length field, CRC included), major
// u32, minor u32, payload, CRC-32 of major, minor and payload; with the header check on, the
// CRC-32 covers the typecode and the length as well. Chunks nest.
//
// Every call returns false on failure and never throws (beyond memory exhaustion); a failed
// read leaves the position where the call began. Reads never pass the end of the innermost
// open chunk. The first failure is kept with its offset (FirstError) so that a reader can say
// "REASON at offset N".
//
// Archives are made as pf::MemoryArchive or pf::FileArchive; each takes a pf::FaultPlan.
#include <platform/on/array.h>
#include <platform/on/string.h>
#include <platform/on/units.h>
#include <platform/on/uuid.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ON_2dPoint;
class ON_3dPoint;
class ON_2dVector;
class ON_3dVector;
class ON_Interval;
class ON_Line;
class ON_Plane;
class ON_Xform;
class ON_Circle;
class ON_Arc;
class ON_BoundingBox;

namespace pf {
// Faults to inject into an archive. Every field is off when empty.
//  - failCall: the Nth public call (counted from 1) fails, whatever it is.
//  - failWritesAfter: a write that would take the archive past N bytes fails.
//  - truncateAt: the archive ends at byte N (read: bytes beyond N are not there; write: the
//    bytes handed out or saved are cut at N, while every call succeeds).
//  - flipByte: byte N is inverted (read: as it is read; write: in the bytes handed out or
//    saved, after the CRCs were computed).
struct FaultPlan {
  std::optional<std::uint64_t> failCall;
  std::optional<std::uint64_t> failWritesAfter;
  std::optional<std::uint64_t> truncateAt;
  std::optional<std::uint64_t> flipByte;

  static FaultPlan FailCall(std::uint64_t p_n) {
    FaultPlan l_p;
    l_p.failCall = p_n;
    return l_p;
  }
  static FaultPlan FailWritesAfter(std::uint64_t p_n) {
    FaultPlan l_p;
    l_p.failWritesAfter = p_n;
    return l_p;
  }
  static FaultPlan TruncateAt(std::uint64_t p_n) {
    FaultPlan l_p;
    l_p.truncateAt = p_n;
    return l_p;
  }
  static FaultPlan FlipByte(std::uint64_t p_n) {
    FaultPlan l_p;
    l_p.flipByte = p_n;
    return l_p;
  }
};

// A failure of an archive: what went wrong and the byte offset it concerns, when one does (a
// file that cannot be opened has none).
struct ArchiveError {
  std::string reason;
  std::uint64_t offset = 0;
  bool hasOffset = true;
  // "REASON at offset N", or REASON alone.
  std::string text() const;
};

// Bytes an archive holds, not owned: valid until the archive is written again or destroyed.
class ByteView {
 public:
  ByteView(const unsigned char* p_data, std::size_t p_size) : a_data(p_data), a_size(p_size) {}
  const unsigned char* data() const { return a_data; }
  std::size_t size() const { return a_size; }
  bool empty() const { return a_size == 0; }
  const unsigned char* begin() const { return a_data; }
  const unsigned char* end() const { return a_data + a_size; }
  unsigned char operator[](std::size_t p_i) const { return a_data[p_i]; }
  // A copy of the bytes.
  operator std::vector<unsigned char>() const { return std::vector<unsigned char>(begin(), end()); }

 private:
  const unsigned char* a_data;
  std::size_t a_size;
};

// Room for bytes that are read over whole (not zero-filled), freed with std::free.
struct FreeBytes {
  void operator()(unsigned char* p_bytes) const { std::free(p_bytes); }
};
using ByteBlock = std::unique_ptr<unsigned char[], FreeBytes>;
// At least p_size bytes (one for 0); throws std::bad_alloc.
ByteBlock allocateBytes(std::size_t p_size);

class MemoryArchive;
class FileArchive;

// The write buffer of memory archives made one after another, one at a time (each object's data
// of a save): an archive made on it takes the buffer and gives it back, grown, when destroyed,
// so that a run of them allocates once.
class WriteRoom {
 public:
  WriteRoom() = default;
  WriteRoom(const WriteRoom&) = delete;
  WriteRoom& operator=(const WriteRoom&) = delete;

 private:
  friend class MemoryArchive;
  ByteBlock a_bytes;
  std::size_t a_size = 0;
  bool a_lent = false;
};
}  // namespace pf

class ON_BinaryArchive {
 public:
  // Typecode of anonymous chunks with a check sum.
  static constexpr unsigned int AnonymousChunk = 0x40008000u;

  virtual ~ON_BinaryArchive();
  ON_BinaryArchive(const ON_BinaryArchive&) = delete;
  ON_BinaryArchive& operator=(const ON_BinaryArchive&) = delete;

  // Mode and position.
  ON::archive_mode Mode() const { return a_mode; }
  bool ReadMode() const { return a_reading; }
  bool WriteMode() const { return a_writing; }
  // Bytes from the start of the archive.
  std::uint64_t CurrentPosition() const { return a_reading ? a_pos : a_outBase + a_outSize; }
  // Read mode: the number of bytes in the archive (after truncation).
  std::uint64_t SizeOfArchive() const;
  // Read mode: nothing is left to read outside any chunk.
  bool AtEnd() const;

  // Scalars.
  bool WriteBool(bool p_value);
  bool ReadBool(bool* p_value);
  bool WriteChar(char p_value);
  bool WriteChar(unsigned char p_value);
  bool ReadChar(char* p_value);
  bool ReadChar(unsigned char* p_value);
  bool WriteByte(std::size_t p_count, const void* p_bytes);
  bool ReadByte(std::size_t p_count, void* p_bytes);
  bool WriteShort(short p_value);
  bool WriteShort(unsigned short p_value);
  bool ReadShort(short* p_value);
  bool ReadShort(unsigned short* p_value);
  bool WriteInt(int p_value);
  bool WriteInt(unsigned int p_value);
  bool WriteInt(std::size_t p_count, const int* p_values);
  bool ReadInt(int* p_value);
  bool ReadInt(unsigned int* p_value);
  bool ReadInt(std::size_t p_count, int* p_values);
  bool WriteInt64(std::int64_t p_value);
  bool ReadInt64(std::int64_t* p_value);
  // A count or size, as 4 bytes: false for a value above 0xFFFFFFFF.
  bool WriteSize(std::size_t p_value);
  bool ReadSize(std::size_t* p_value);
  bool WriteDouble(double p_value);
  bool WriteDouble(std::size_t p_count, const double* p_values);
  bool ReadDouble(double* p_value);
  bool ReadDouble(std::size_t p_count, double* p_values);
  bool WriteUuid(const ON_UUID& p_uuid);
  bool ReadUuid(ON_UUID& p_uuid);

  // Strings. A failed read leaves the target unchanged; an empty stored string empties it.
  // Writing fails for a wide string holding a value that is no code point.
  bool WriteString(const ON_wString& p_text);
  bool ReadString(ON_wString& p_text);
  bool WriteString(const ON_String& p_text);
  bool ReadString(ON_String& p_text);

  // Arrays: a size, then the elements. A failed read leaves the array unchanged.
  bool WriteArray(const ON_SimpleArray<int>& p_array);
  bool ReadArray(ON_SimpleArray<int>& p_array);
  bool WriteArray(const ON_SimpleArray<double>& p_array);
  bool ReadArray(ON_SimpleArray<double>& p_array);
  bool WriteArray(const ON_SimpleArray<ON_UUID>& p_array);
  bool ReadArray(ON_SimpleArray<ON_UUID>& p_array);
  bool WriteArray(const ON_SimpleArray<ON_3dPoint>& p_array);
  bool ReadArray(ON_SimpleArray<ON_3dPoint>& p_array);
  bool WriteArray(const ON_ClassArray<ON_wString>& p_array);
  bool ReadArray(ON_ClassArray<ON_wString>& p_array);

  // Geometry values: their doubles in member order. A failed read leaves the target unchanged.
  bool WritePoint(const ON_2dPoint& p_point);
  bool ReadPoint(ON_2dPoint& p_point);
  bool WritePoint(const ON_3dPoint& p_point);
  bool ReadPoint(ON_3dPoint& p_point);
  bool WriteVector(const ON_2dVector& p_vector);
  bool ReadVector(ON_2dVector& p_vector);
  bool WriteVector(const ON_3dVector& p_vector);
  bool ReadVector(ON_3dVector& p_vector);
  bool WriteInterval(const ON_Interval& p_interval);
  bool ReadInterval(ON_Interval& p_interval);
  bool WriteLine(const ON_Line& p_line);
  bool ReadLine(ON_Line& p_line);
  // Origin, x, y and z axes, then the plane equation (a, b, c, d).
  bool WritePlane(const ON_Plane& p_plane);
  bool ReadPlane(ON_Plane& p_plane);
  bool WriteXform(const ON_Xform& p_xform);
  bool ReadXform(ON_Xform& p_xform);
  // The plane, then the radius.
  bool WriteCircle(const ON_Circle& p_circle);
  bool ReadCircle(ON_Circle& p_circle);
  // The circle, then the angle interval.
  bool WriteArc(const ON_Arc& p_arc);
  bool ReadArc(ON_Arc& p_arc);
  bool WriteBoundingBox(const ON_BoundingBox& p_box);
  bool ReadBoundingBox(ON_BoundingBox& p_box);

  // Unit system: the unit as an int, the custom scale, the custom name.
  bool WriteUnitSystem(const ON_UnitSystem& p_units);
  bool ReadUnitSystem(ON_UnitSystem& p_units);

  // Chunks, written. EndWrite3dmChunk patches the length and appends the CRC; false when no
  // chunk is open.
  bool BeginWrite3dmChunk(unsigned int p_typecode, int p_major_version, int p_minor_version);
  bool EndWrite3dmChunk();

  // Chunks, read. The first form opens the next chunk whatever its typecode; it refuses a
  // chunk whose length is impossible or larger than its parent (or the archive). The second
  // form opens it only when its typecode is p_expected_typecode: otherwise it returns false
  // without consuming anything or recording an error.
  bool BeginRead3dmChunk(unsigned int* p_typecode, int* p_major_version, int* p_minor_version);
  bool BeginRead3dmChunk(unsigned int p_expected_typecode, int* p_major_version,
                         int* p_minor_version);
  // Closes the innermost chunk: skips what was not read, then checks the CRC. The chunk is
  // closed even when the CRC is wrong (false). Never throws, so destructors may call it.
  bool EndRead3dmChunk() noexcept;
  // The typecode and length of the next chunk, without consuming anything.
  bool PeekAt3dmChunkType(unsigned int* p_typecode, std::uint64_t* p_length);
  // Read mode: checks the CRC of the innermost open chunk now, without moving, so that its
  // values can be trusted before they are read; false (an error kept) when it is wrong. The
  // chunks inside a chunk found right are not checked again: a chunk's CRC is checked over its
  // bytes in one pass when its first inner chunk opens, and only when that fails do the inner
  // chunks check their own, so that the first error is the innermost one as before.
  bool CheckChunkCrc();
  // Whether the CRC of each chunk covers its typecode and length (off by default). Set it
  // before the first chunk is written or read.
  void SetChunkHeaderCheck(bool p_on) { a_headerCheck = p_on; }
  bool ChunkHeaderCheck() const { return a_headerCheck; }
  // Write mode: whether a number that is not finite (an infinity, a NaN) fails the write that
  // holds it, with the error NonFiniteReason and nothing of that write kept (off by default).
  void SetFiniteOnly(bool p_on) { a_finiteOnly = p_on; }
  bool FiniteOnly() const { return a_finiteOnly; }
  static const char* const NonFiniteReason;
  // Open chunks (read or write).
  int ChunkDepth() const;
  // Read mode: bytes left before the end of the innermost chunk's payload (before the end of
  // the archive outside any chunk).
  std::uint64_t BytesLeftInChunk() const;

  // The first failure since construction or ClearError, if any.
  const std::optional<pf::ArchiveError>& FirstError() const { return a_error; }
  void ClearError() { a_error.reset(); }
  // Public calls made so far (the count of the fault plan's failCall).
  std::uint64_t CallCount() const { return a_calls; }

 protected:
  ON_BinaryArchive(ON::archive_mode p_mode, const pf::FaultPlan& p_plan);

  // Read mode: the bytes to read (not owned; they must outlive the archive). The fault plan's
  // truncation and flipped byte are applied.
  void setReadData(const unsigned char* p_data, std::size_t p_size);
  // Write mode: the bytes written and not yet handed out (all of them for a memory archive,
  // which never hands any out).
  const unsigned char* writtenData() const {
    settleCrcs();
    return a_out.get();
  }
  std::size_t writtenSize() const { return a_outSize; }
  // Write mode: hands out the bytes held (streamOut) and empties the buffer, which is kept for
  // the next bytes. The check sums of the open chunks take in those bytes first; the lengths of
  // chunks that began in them are patched later (patchOut). False when streamOut failed.
  bool handOut();
  // Write mode: copies the bytes held out and drops them, as handOut does without streaming
  // them (the room is kept).
  std::vector<unsigned char> takeWritten();
  // Write mode, before anything is written: p_bytes (p_size bytes from std::malloc, or null)
  // become the buffer, which the archive owns.
  void adoptRoom(unsigned char* p_bytes, std::size_t p_size);
  // The buffer, released with its size: the archive holds no bytes after it.
  unsigned char* releaseRoom(std::size_t& p_size);
  // Write mode: the archive hands its bytes out whenever it holds p_bytes or more at the end of
  // a call (never by default).
  void setHandOutSize(std::size_t p_bytes) { a_handOutAt = p_bytes; }
  // Applies the fault plan's write-side truncation and flip to bytes handed out, where
  // p_first is the archive offset of p_bytes[0]; answers the number of bytes left.
  std::size_t applyOutputFaults(unsigned char* p_bytes, std::size_t p_count,
                                std::uint64_t p_first) const;
  void applyOutputFaults(std::vector<unsigned char>& p_bytes, std::uint64_t p_first) const;
  bool fail(const std::string& p_reason, std::uint64_t p_offset);
  // A failure no offset applies to.
  bool fail(const std::string& p_reason);
  // Write mode: the bytes handed out, faults applied; p_first is the offset of p_bytes[0].
  // A failure is recorded (fail) and shows in the archive's close.
  virtual bool streamOut(const unsigned char* p_bytes, std::size_t p_count, std::uint64_t p_first);
  // Write mode: the length of a chunk whose start was handed out, to be written at p_at
  // (faults not yet applied). The archive in memory cannot: a chunk must not be open while
  // its bytes are taken.
  virtual bool patchOut(std::uint64_t p_at, const unsigned char* p_bytes, std::size_t p_count);

 private:
  // A stack of chunk records, the first few held in the archive itself, so that an archive made
  // for one object's data allocates nothing for them. Records are plain values.
  template <class T>
  class Stack {
   public:
    Stack() = default;
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;
    bool empty() const { return a_size == 0; }
    std::size_t size() const { return a_size; }
    T& back() { return a_items[a_size - 1]; }
    const T& back() const { return a_items[a_size - 1]; }
    T& operator[](std::size_t p_i) { return a_items[p_i]; }
    const T& operator[](std::size_t p_i) const { return a_items[p_i]; }
    // A record on top, its fields left to the caller.
    T& push() {
      if (a_size == a_room) grow();
      return a_items[a_size++];
    }
    void pop() { --a_size; }

   private:
    void grow() {
      std::unique_ptr<T[]> l_more(new T[a_room * 2]);
      std::memcpy(l_more.get(), a_items, a_size * sizeof(T));
      a_more = std::move(l_more);
      a_items = a_more.get();
      a_room *= 2;
    }
    static constexpr std::size_t Held = 8;
    T a_held[Held];
    std::unique_ptr<T[]> a_more;
    T* a_items = a_held;
    std::size_t a_size = 0;
    std::size_t a_room = Held;
  };

  struct WriteChunk {
    unsigned int typecode;
    std::uint64_t start;   // offset of the typecode
    std::uint64_t folded;  // the CRC holds the bytes from the major version up to here
    std::uint32_t crc;
  };
  struct ReadChunk {
    unsigned int typecode;
    std::uint64_t start;       // offset of the typecode
    std::uint64_t payloadEnd;  // offset of the CRC
    std::uint64_t folded;      // as in WriteChunk
    std::uint32_t crc;
    bool checked;  // its CRC was found right before its end (or its parent's was)
    bool tried;    // its CRC was checked before its end, once
  };

  bool enter() {
    if (++a_calls != a_failCallAt) return true;
    return failCall();
  }
  bool failCall();
  bool put(const void* p_bytes, std::size_t p_count) {
    if (p_count > a_fastRoom - a_outSize) return putChecked(p_bytes, p_count);
    if (p_count) std::memcpy(a_out.get() + a_outSize, p_bytes, p_count);
    a_outSize += p_count;
    return true;
  }
  // Room for p_count bytes that the caller stores and then counts (a_outSize += p_count), or
  // null when a write of p_count bytes would not pass (the caller writes them by put then).
  unsigned char* room(std::size_t p_count) {
    if (p_count > a_fastRoom - a_outSize) return roomChecked(p_count);
    return a_out.get() + a_outSize;
  }
  // put and room past a_fastRoom: the mode and the write limit checked, the room grown.
  bool putChecked(const void* p_bytes, std::size_t p_count);
  unsigned char* roomChecked(std::size_t p_count);
  // a_fastRoom once the room, the bytes handed out or the mode change.
  void fitFastRoom();
  bool failPut(std::size_t p_count);
  void grow(std::size_t p_count);
  // The end of a write call: hands the bytes out once the buffer is full enough.
  bool wrote(bool p_ok) {
    if (p_ok && a_outSize >= a_handOutAt) handOut();
    return p_ok;
  }
  bool get(void* p_bytes, std::size_t p_count) {
    if (!a_reading || p_count > a_readEnd - a_pos) return failGet();
    if (p_count) std::memcpy(p_bytes, a_data + a_pos, p_count);
    a_pos += p_count;
    return true;
  }
  bool failGet();
  bool get32(std::uint32_t& p_value) { return get(&p_value, 4); }
  bool getDoubles(double* p_values, std::size_t p_count) {
    return get(p_values, p_count * sizeof(double));
  }
  bool putDoubles(const double* p_values, std::size_t p_count) {
    if (a_finiteOnly && !allFinite(p_values, p_count)) return failNonFinite();
    return put(p_values, p_count * sizeof(double));
  }
  static bool allFinite(const double* p_values, std::size_t p_count);
  bool failNonFinite();
  void foldOpenChunks();
  // Computes and stores the CRCs of the chunks closed since the last time. They are computed
  // late, over bytes written a while before, which the processor reads faster than bytes just
  // stored; everything that reads the bytes held settles them first.
  void settleCrcs() const {
    if (a_pendingCount != 0) settlePending();
  }
  void settlePending() const;
  // The CRC of the chunk from p_start, closed at p_end, waits; it covers the header when
  // checked, else the bytes after it.
  void addPending(std::uint64_t p_start, std::uint64_t p_end);
  // EndWrite3dmChunk's cases other than a short chunk whose CRC waits, and its failures.
  bool closeWrittenChunk();
  bool failChunkEnd();
  // p_crc followed by the bytes held from offset p_from to p_to.
  std::uint32_t foldHeld(std::uint32_t p_crc, std::uint64_t p_from, std::uint64_t p_to) const;
  bool readChunkHeader(bool p_check, unsigned int p_expected, unsigned int* p_typecode,
                       int* p_major, int* p_minor);
  // Checks p_chunk's CRC over its bytes now (p_topLevel: no parent takes in its check sum);
  // false, with no error kept, when it is wrong.
  bool checkWhole(ReadChunk& p_chunk, bool p_topLevel) const;
  // Whether the chunk open at p_depth is known right: checked, or checked now in one pass when
  // a chunk inside it opens first (tried once), so that the chunks inside it need no check.
  bool trusted(std::size_t p_depth);
  // Whether p_chunk's stored CRC is right, where p_body is the check sum of its bytes from
  // the major version to the end of its payload.
  bool crcMatches(const ReadChunk& p_chunk, std::uint32_t p_body) const;
  std::uint64_t readLimit() const { return a_readEnd; }
  void setReadEnd() { a_readEnd = a_readChunks.empty() ? a_size : a_readChunks.back().payloadEnd; }
  template <class T>
  bool readSimpleArray(ON_SimpleArray<T>& p_array, std::size_t p_elementSize);

  ON::archive_mode a_mode;
  pf::FaultPlan a_plan;
  bool a_reading;
  bool a_writing;
  std::uint64_t a_failCallAt;  // the call that fails, or never
  std::uint64_t a_writeLimit;  // the size that writes may not pass
  std::uint64_t a_calls = 0;
  std::optional<pf::ArchiveError> a_error;
  bool a_headerCheck = false;
  bool a_finiteOnly = false;

  // Read state.
  const unsigned char* a_data = nullptr;
  std::uint64_t a_size = 0;
  std::uint64_t a_pos = 0;
  std::uint64_t a_readEnd = 0;           // the end of the innermost open chunk's payload, or a_size
  std::vector<unsigned char> a_flipped;  // a private copy when a byte is flipped
  Stack<ReadChunk> a_readChunks;

  // Write state: a_out holds a_outSize bytes written in a_outRoom bytes (grown by realloc, so
  // that neither a copy nor a fill is needed when the heap can extend it in place).
  struct FreeBytes {
    void operator()(unsigned char* p) const { std::free(p); }
  };
  std::unique_ptr<unsigned char, FreeBytes> a_out;
  std::size_t a_outRoom = 0;
  std::size_t a_outSize = 0;
  // Bytes that may be held with no check of a write: the room, within the write limit (none
  // when not writing).
  std::size_t a_fastRoom = 0;
  std::uint64_t a_outBase = 0;  // bytes already handed out
  std::size_t a_handOutAt;
  Stack<WriteChunk> a_writeChunks;
  // A closed chunk whose CRC, of the bytes from 'from' up to 'at', is yet to be stored at 'at';
  // at most PendingCrcs wait.
  struct PendingCrc {
    std::uint64_t from;
    std::uint64_t at;
  };
  static constexpr std::size_t PendingCrcs = 64;
  mutable PendingCrc a_pending[PendingCrcs];
  mutable std::size_t a_pendingCount = 0;
};

namespace pf {
// An archive in memory. Read mode: over bytes it owns, or over bytes it views (they must
// outlive it). Write mode: collects the bytes.
class MemoryArchive : public ON_BinaryArchive {
 public:
  // Write mode.
  explicit MemoryArchive(const FaultPlan& p_plan = {});
  // Write mode, in the buffer of p_room (which outlives the archive) unless another archive
  // holds it.
  explicit MemoryArchive(WriteRoom& p_room, const FaultPlan& p_plan = {});
  ~MemoryArchive() override;
  // Read mode over a copy of the bytes.
  explicit MemoryArchive(std::vector<unsigned char> p_bytes, const FaultPlan& p_plan = {});
  // Read mode over bytes it does not own.
  MemoryArchive(const void* p_bytes, std::size_t p_size, const FaultPlan& p_plan = {});

  // Write mode: the bytes written so far, with the fault plan's truncation and flip applied.
  std::vector<unsigned char> bytes() const;
  // The same, moved out; the archive is left empty (its position keeps counting).
  std::vector<unsigned char> takeBytes();
  // Write mode: the bytes as written, without faults, not copied.
  ByteView rawBytes() const { return ByteView(writtenData(), writtenSize()); }

 private:
  std::vector<unsigned char> a_owned;
  WriteRoom* a_room = nullptr;
};

// An archive on a file. Read mode loads the whole file; write mode creates or truncates the
// file and streams the bytes to it through one buffer of bounded size, patching the length of
// each chunk once it ends; what is left is written at Close (or destruction).
// Messages name the file as p_name (default: the path), so that a file written in the place of
// another is named as the one the user knows; they give the system's reason.
class FileArchive : public ON_BinaryArchive {
 public:
  FileArchive(const std::filesystem::path& p_path, ON::archive_mode p_mode,
              const FaultPlan& p_plan = {}, const std::string& p_name = {});
  ~FileArchive() override;

  // The file could be opened (read: and read whole).
  bool IsOpen() const { return a_open; }
  // Write mode: writes what is left and closes the file; false when writing failed, a chunk
  // is still open, or the file was not open. Read mode: true.
  bool Close();
  const std::filesystem::path& Path() const { return a_path; }

 private:
  bool streamOut(const unsigned char* p_bytes, std::size_t p_count, std::uint64_t p_first) override;
  bool patchOut(std::uint64_t p_at, const unsigned char* p_bytes, std::size_t p_count) override;
  bool writeAt(const unsigned char* p_bytes, std::size_t p_count, std::uint64_t p_at);

  std::filesystem::path a_path;
  std::string a_name;
  bool a_open = false;
  bool a_closed = false;
  int a_fd = -1;
  ByteBlock a_bytes;
};
}  // namespace pf

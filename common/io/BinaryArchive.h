#pragma once
// Typed access to the host's model archive (ON_BinaryArchive), which reports every failure by
// returning false: here a failed read throws io::ReadError and a failed write io::WriteError,
// so that readers and writers are straight sequences of fields and a damaged or truncated
// model stops at the first bad field.
//
// Both accessors hold the host archive by reference (not owned); they are made on the stack by
// the callback that received the archive and live no longer than that call. Each keeps room for
// the wide strings that pass through it, so that a run of fields reuses it; a reader of many
// records may give its accessors one room of its own.
//
// Stored types: io::WriteBinaryArchive::write<T> writes a T, io::Access::Read<T> reads it back.
// The library that owns T defines both (explicit specialisations, declared in its header):
//
//   template <> void io::WriteBinaryArchive::write<Key>(Key const& p);
//   template <> void io::Access::Read<Key>(io::ReadBinaryArchive& p_in, Key& p);
//
// Defined here: std::wstring, std::string, int, unsigned int, double, bool, std::size_t (a
// count, as the host's size field) and ON_UnitSystem (unit as an int, custom scale, custom
// name). Fields the accessors do not wrap are written through archive() directly, with the same
// rule: a false result throws at once.

#include <cstddef>
#include <exception>
#include <string>

#include "common/core/Translation.h"

#include <platform/on/archive.h>
#include <platform/on/string.h>
#include <platform/on/units.h>

namespace io {

// A failed read of the host archive (no text).
class ReadError : public std::exception {};
// A failed write of the host archive (no text).
class WriteError : public std::exception {};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<ReadError> const g_readErrorText{
    [](ReadError const&) { return std::wstring(L"The model data could not be read."); }};
TW_MODULE_LOCAL inline TW_error::TextOf<WriteError> const g_writeErrorText{
    [](WriteError const&) { return std::wstring(L"The model data could not be written."); }};
}  // namespace detail

class ReadChunk;
class WriteChunk;

class BinaryArchive {
 public:
  explicit BinaryArchive(ON_BinaryArchive& p_archive) : a_archive(p_archive) {}
  // The host archive, for the fields the accessors do not wrap.
  ON_BinaryArchive& archive() const { return a_archive; }

 protected:
  ON_BinaryArchive& a_archive;

 private:
  friend class ReadChunk;
  friend class WriteChunk;

  // The chunks opened through this accessor and not yet closed, and the exceptions in flight
  // when the outermost of them opened (asked once per outermost chunk).
  void enterChunk() {
    if (a_openChunks++ == 0) a_uncaught = std::uncaught_exceptions();
  }
  void leaveChunk() { --a_openChunks; }
  // Whether more exceptions are in flight than when the outermost open chunk opened.
  bool unwinding() const { return std::uncaught_exceptions() > a_uncaught; }

  int a_openChunks = 0;
  int a_uncaught = 0;
};

class ReadBinaryArchive : public BinaryArchive {
 public:
  explicit ReadBinaryArchive(ON_BinaryArchive& p_archive) : BinaryArchive(p_archive) {}
  // The strings are read into p_room, which the caller keeps from one accessor to the next, so
  // that records read each through an accessor of its own reuse one room; one accessor at a
  // time reads into a room.
  ReadBinaryArchive(ON_BinaryArchive& p_archive, ON_wString& p_room)
      : BinaryArchive(p_archive), a_room(&p_room) {}
  ReadBinaryArchive(ReadBinaryArchive const&) = delete;
  virtual ~ReadBinaryArchive() = default;

  // An empty stored string leaves the target as it was; a failed read leaves it too.
  virtual void read(std::wstring& p) {
    std::wstring const& l_text = readText();
    if (!l_text.empty()) p = l_text;
  }
  // The next stored string, read into this accessor's own room: valid until the next string is
  // read through it. A failed read throws ReadError.
  std::wstring const& readText() {
    if (!a_archive.ReadString(*a_room)) throw ReadError();
    return a_room->Std();
  }
  // The bytes up to the first null byte; an empty stored string empties the target.
  virtual void read(std::string& p) {
    ON_String l_text;
    if (!a_archive.ReadString(l_text)) throw ReadError();
    p = std::string(l_text.Array());
  }
  virtual void read(unsigned int& p) {
    if (!a_archive.ReadInt(&p)) throw ReadError();
  }
  virtual void read(int& p) {
    if (!a_archive.ReadInt(&p)) throw ReadError();
  }
  virtual void read(double& p) {
    if (!a_archive.ReadDouble(&p)) throw ReadError();
  }

 private:
  ON_wString a_text;
  ON_wString* a_room = &a_text;
};

class WriteBinaryArchive : public BinaryArchive {
 public:
  explicit WriteBinaryArchive(ON_BinaryArchive& p_archive) : BinaryArchive(p_archive) {}
  // The wide strings are written from p_room, which the caller keeps from one accessor to the
  // next, so that records written each through an accessor of its own reuse one room.
  WriteBinaryArchive(ON_BinaryArchive& p_archive, ON_wString& p_room)
      : BinaryArchive(p_archive), a_room(&p_room) {}
  WriteBinaryArchive(WriteBinaryArchive const&) = delete;

  template <class T>
  void write(T const& p);

 private:
  ON_wString a_text;             // the room each wide string is written from
  ON_wString* a_room = &a_text;  // or the caller's
};

// The reading counterparts of WriteBinaryArchive::write.
struct Access {
  template <class T>
  static void Read(ReadBinaryArchive& p_in, T& p);

  // Older XML class versions of a type: the owner of the type defines it for its archive.
  template <class Archive, class T>
  static void SerializeOldVersion(Archive& p_archive, T& p, unsigned int p_version);
};

template <>
inline void WriteBinaryArchive::write<std::wstring>(std::wstring const& p) {
  *a_room = p;
  if (!a_archive.WriteString(*a_room)) throw WriteError();
}
template <>
inline void WriteBinaryArchive::write<std::string>(std::string const& p) {
  if (!a_archive.WriteString(ON_String(p))) throw WriteError();
}
template <>
inline void WriteBinaryArchive::write<int>(int const& p) {
  if (!a_archive.WriteInt(p)) throw WriteError();
}
template <>
inline void WriteBinaryArchive::write<unsigned int>(unsigned int const& p) {
  if (!a_archive.WriteInt(p)) throw WriteError();
}
template <>
inline void WriteBinaryArchive::write<double>(double const& p) {
  if (!a_archive.WriteDouble(p)) throw WriteError();
}
template <>
inline void WriteBinaryArchive::write<bool>(bool const& p) {
  if (!a_archive.WriteBool(p)) throw WriteError();
}
template <>
inline void WriteBinaryArchive::write<std::size_t>(std::size_t const& p) {
  if (!a_archive.WriteSize(p)) throw WriteError();
}
template <>
inline void WriteBinaryArchive::write<ON_UnitSystem>(ON_UnitSystem const& p) {
  write(static_cast<int>(p.UnitSystem()));
  write(p.m_custom_unit_scale);
  if (!a_archive.WriteString(p.m_custom_unit_name)) throw WriteError();
}

template <>
inline void Access::Read<std::wstring>(ReadBinaryArchive& p_in, std::wstring& p) {
  p_in.read(p);
}
template <>
inline void Access::Read<std::string>(ReadBinaryArchive& p_in, std::string& p) {
  p_in.read(p);
}
template <>
inline void Access::Read<int>(ReadBinaryArchive& p_in, int& p) {
  p_in.read(p);
}
template <>
inline void Access::Read<unsigned int>(ReadBinaryArchive& p_in, unsigned int& p) {
  p_in.read(p);
}
template <>
inline void Access::Read<double>(ReadBinaryArchive& p_in, double& p) {
  p_in.read(p);
}
template <>
inline void Access::Read<bool>(ReadBinaryArchive& p_in, bool& p) {
  if (!p_in.archive().ReadBool(&p)) throw ReadError();
}
template <>
inline void Access::Read<std::size_t>(ReadBinaryArchive& p_in, std::size_t& p) {
  if (!p_in.archive().ReadSize(&p)) throw ReadError();
}
// The unit read as an int is taken through ON::UnitSystem (a number outside the enumeration
// gives no_unit_system).
template <>
inline void Access::Read<ON_UnitSystem>(ReadBinaryArchive& p_in, ON_UnitSystem& p) {
  int l_unit = 0;
  double l_scale = 1.;
  ON_wString l_name;
  p_in.read(l_unit);
  p_in.read(l_scale);
  if (!p_in.archive().ReadString(l_name)) throw ReadError();
  p.m_unit_system = ON::UnitSystem(l_unit);
  p.m_custom_unit_scale = l_scale;
  p.m_custom_unit_name = l_name;
}

}  // namespace io

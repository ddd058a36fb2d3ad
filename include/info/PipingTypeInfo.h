#pragma once
// The piping type information of a piping object (pipe, elbow, catalogue component): its kind
// (type code 1, 2 or 3), its default name drawn from the kind's counter, and the catalogue
// item it is made of. Stored in models inside the object's piping user data:
//   chunk 1.0 { int type code; the typed part }
// The name is not stored: every info built, also one built to read a record into, draws a new
// one.

#include <cstdint>
#include <list>
#include <utility>

#include <platform/on/string.h>

#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"
#include "nominalSize/Key.h"

namespace info {

typedef std::list<nominalSize::Key> Keys;

class PipingTypeInfo {
 public:
  static ::io::Version const a_Version;  // 1.0

  PipingTypeInfo(int p_code, ON_wString p_name) : a_code(p_code), a_name(std::move(p_name)) {}
  virtual ~PipingTypeInfo() = default;

  // The info record.
  virtual void Write(::io::WriteBinaryArchive& p_out) const;
  // The typed part; the sizes are the owner's (only elbows use them, exactly one).
  virtual void ReadData(::io::ReadBinaryArchive& p_in, Keys const& p_nds) = 0;
  virtual void WriteData(::io::WriteBinaryArchive& p_out) const = 0;

  // A new info read from its record (owned by the caller); assertion "0" for an unknown code.
  static PipingTypeInfo* Read(::io::ReadBinaryArchive& p_in, Keys const& p_nds);
  // name = "C_" + name.
  static void addNamePrefix(ON_wString& p_name);

  int a_code;
  ON_wString a_name;

 protected:
  // The kind's name followed by its counter, incremented first.
  static ON_wString nextName(wchar_t const* p_kind, std::uint32_t& p_counter);
  // The counter record: chunk { int }.
  static void writeCounter(::io::WriteBinaryArchive& p_out, ::io::Version const& p_version,
                           std::uint32_t p_counter);
  static std::uint32_t readCounterValue(::io::ReadBinaryArchive& p_in);
};

// The info of a kind with its data; the current layout of the typed part is an empty chunk 1.0
// then the data record, which each kind puts inside a versioned chunk of its own
// (Info::WriteTyped(p_out, p_data)).
template <class Info, class Data>
class TypedPipingTypeInfo : public PipingTypeInfo {
 public:
  TypedPipingTypeInfo(int p_code, ON_wString p_name, Data const& p_data)
      : PipingTypeInfo(p_code, std::move(p_name)), a_data(p_data) {}

  // The record an info of the code and data writes, written without one (no name drawn).
  static void WriteRecord(::io::WriteBinaryArchive& p_out, int p_code, Data const& p_data) {
    ::io::WriteChunk const l_chunk(p_out, PipingTypeInfo::a_Version);
    p_out.write(p_code);
    Info::WriteTyped(p_out, p_data);
  }

  Data& get_data() { return a_data; }
  Data const& get_data() const { return a_data; }

  void ReadData(::io::ReadBinaryArchive& p_in, Keys const& p_nds) override {
    { ::io::ReadChunk const l_base(p_in, ::io::Version(1, 0)); }
    a_data.read(p_in, p_nds);
  }
  void WriteData(::io::WriteBinaryArchive& p_out) const override {
    Info::WriteTyped(p_out, a_data);
  }

 protected:
  // The empty chunk, then the data record.
  static void WriteBaseAndData(::io::WriteBinaryArchive& p_out, Data const& p_data) {
    { ::io::WriteChunk const l_base(p_out, ::io::Version(1, 0)); }
    p_data.write(p_out);
  }

  Data a_data;
};

}  // namespace info

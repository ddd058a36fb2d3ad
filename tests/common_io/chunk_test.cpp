#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform/on/archive.h>

#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"
#include "tests/support/Assertion.h"
#include "tests/support/TraceLines.h"

using twtest::assertionOf;

namespace {

using Bytes = std::vector<unsigned char>;

// Writes one chunk per version, each holding an int and a wide string, then an int marker.
Bytes chunks(std::vector<io::Version> const& p_versions) {
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  for (io::Version const& l_version : p_versions) {
    io::WriteChunk l_chunk(l_out, l_version);
    l_out.write(l_version.get_minor());
    l_out.write(std::wstring(L"payload"));
  }
  l_out.write(77);
  return l_archive.bytes();
}

TEST(BinaryArchive, RoundTripOfTheDefinedTypes) {
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  ON_UnitSystem l_units;
  l_units.SetCustomUnitSystem(L"cubit", 2.1872266);
  l_out.write(std::wstring(L"Coude \u00e9 \U0001F600"));
  l_out.write(std::string("ab"));
  l_out.write(-5);
  l_out.write(7u);
  l_out.write(0.1);
  l_out.write(true);
  l_out.write(std::size_t(12));
  l_out.write(l_units);

  pf::MemoryArchive l_read(l_archive.bytes());
  io::ReadBinaryArchive l_in(l_read);
  std::wstring l_w;
  std::string l_s;
  int l_i = 0;
  unsigned int l_u = 0;
  double l_d = 0.;
  bool l_b = false;
  std::size_t l_n = 0;
  ON_UnitSystem l_back;
  l_in.read(l_w);
  l_in.read(l_s);
  io::Access::Read(l_in, l_i);
  io::Access::Read(l_in, l_u);
  io::Access::Read(l_in, l_d);
  io::Access::Read(l_in, l_b);
  io::Access::Read(l_in, l_n);
  io::Access::Read(l_in, l_back);
  EXPECT_EQ(l_w, L"Coude \u00e9 \U0001F600");
  EXPECT_EQ(l_s, "ab");
  EXPECT_EQ(l_i, -5);
  EXPECT_EQ(l_u, 7u);
  EXPECT_EQ(l_d, 0.1);
  EXPECT_TRUE(l_b);
  EXPECT_EQ(l_n, 12u);
  EXPECT_EQ(l_back.UnitSystem(), ON::custom_unit_system);
  EXPECT_EQ(l_back.m_custom_unit_scale, 2.1872266);
  EXPECT_EQ(l_back.m_custom_unit_name.Std(), L"cubit");

  // Past the end: ReadError, and a failed string read leaves its target.
  EXPECT_THROW(l_in.read(l_w), io::ReadError);
  EXPECT_EQ(l_w, L"Coude \u00e9 \U0001F600");
  EXPECT_THROW(l_in.read(l_i), io::ReadError);
}

TEST(BinaryArchive, EmptyAndEmbeddedNullStrings) {
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  l_out.write(std::wstring());
  l_out.write(std::string());
  ASSERT_TRUE(l_archive.WriteString(ON_String("ab\0cd", 5)));

  pf::MemoryArchive l_read(l_archive.bytes());
  io::ReadBinaryArchive l_in(l_read);
  std::wstring l_w = L"kept";
  std::string l_s = "emptied";
  l_in.read(l_w);
  l_in.read(l_s);
  EXPECT_EQ(l_w, L"kept");
  EXPECT_EQ(l_s, "");
  l_in.read(l_s);
  EXPECT_EQ(l_s, "ab");
}

// Strings written and read in turn through one accessor each: every string whole, whatever came
// before it in the target (longer, shorter, beyond the basic plane), an empty one leaving the
// accessor's target as it was and emptying the accessor's own text and the host's.
TEST(BinaryArchive, StringsInTurn) {
  std::vector<std::wstring> const l_texts = {
      L"CurvatureFactor:LR:ASME/Sch40", L"SR", L"", L"\U0001F600 beyond, \u00E9",
      L"CurvatureFactor:LR:ASME/Sch40", L"x"};
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  for (int l_pass = 0; l_pass < 3; ++l_pass)
    for (std::wstring const& l_text : l_texts) l_out.write(l_text);
  pf::MemoryArchive l_read(l_archive.bytes());
  io::ReadBinaryArchive l_in(l_read);
  std::wstring l_target = L"before";
  for (std::size_t l_i = 0; l_i < l_texts.size(); ++l_i) {
    SCOPED_TRACE("string " + std::to_string(l_i));
    l_in.read(l_target);
    EXPECT_EQ(l_target, l_texts[l_i].empty() ? l_texts[l_i - 1] : l_texts[l_i]);
  }
  // The accessor's own text: each string as stored.
  for (std::size_t l_i = 0; l_i < l_texts.size(); ++l_i) {
    SCOPED_TRACE("text " + std::to_string(l_i));
    EXPECT_EQ(l_in.readText(), l_texts[l_i]);
  }
  // The host's string read into one target.
  ON_wString l_held = L"before";
  for (std::wstring const& l_text : l_texts) {
    ASSERT_TRUE(l_read.ReadString(l_held));
    EXPECT_EQ(l_held.Std(), l_text);
  }
  EXPECT_THROW(l_in.readText(), io::ReadError);
}

// Records read each through an accessor of its own, all giving one room: every record's
// strings whole, whatever the room held from the one before (longer, shorter, beyond the basic
// plane, empty); an accessor with its own room reads on beside them.
TEST(BinaryArchive, AccessorsInTurnReadIntoOneRoom) {
  std::vector<std::wstring> const l_texts = {L"CurvatureFactor:LR:ASME/Sch40", L"SR", L"",
                                             L"\U0001F600 beyond, \u00E9", L"x"};
  pf::MemoryArchive l_ownArchive;
  {
    io::WriteBinaryArchive l_out(l_ownArchive);
    for (std::wstring const& l_text : l_texts) l_out.write(l_text);
  }
  pf::MemoryArchive l_ownRead(l_ownArchive.bytes());
  io::ReadBinaryArchive l_own(l_ownRead);
  ON_wString l_room = L"held before";
  for (std::size_t l_i = 0; l_i < l_texts.size(); ++l_i) {
    SCOPED_TRACE("record " + std::to_string(l_i));
    pf::MemoryArchive l_record;
    {
      io::WriteBinaryArchive l_out(l_record);
      l_out.write(l_texts[l_i]);
      l_out.write(std::wstring(L"second"));
    }
    pf::MemoryArchive l_read(l_record.bytes());
    io::ReadBinaryArchive l_in(l_read, l_room);
    EXPECT_EQ(l_in.readText(), l_texts[l_i]);
    EXPECT_EQ(l_own.readText(), l_texts[l_i]);
    std::wstring l_target = L"target";
    l_in.read(l_target);
    EXPECT_EQ(l_target, L"second");
    EXPECT_EQ(l_room.Std(), L"second");
  }
}

// Records written each through an accessor of its own, all giving one room: the same bytes as
// accessors with rooms of their own, whatever the room held from the record before.
TEST(BinaryArchive, AccessorsInTurnWriteFromOneRoom) {
  std::vector<std::wstring> const l_texts = {L"CurvatureFactor:LR:ASME/Sch40", L"SR", L"",
                                             L"\U0001F600 beyond, \u00E9", L"x"};
  ON_wString l_room = L"held before";
  for (std::size_t l_i = 0; l_i < l_texts.size(); ++l_i) {
    SCOPED_TRACE("record " + std::to_string(l_i));
    pf::MemoryArchive l_own;
    pf::MemoryArchive l_shared;
    {
      io::WriteBinaryArchive l_out(l_own);
      l_out.write(l_texts[l_i]);
      l_out.write(std::wstring(L"second"));
    }
    {
      io::WriteBinaryArchive l_out(l_shared, l_room);
      l_out.write(l_texts[l_i]);
      l_out.write(std::wstring(L"second"));
    }
    EXPECT_EQ(l_shared.bytes(), l_own.bytes());
    EXPECT_EQ(l_room.Std(), L"second");
  }
}

TEST(BinaryArchive, RefusedWriteThrows) {
  pf::MemoryArchive l_archive(pf::FaultPlan::FailCall(2));
  io::WriteBinaryArchive l_out(l_archive);
  l_out.write(1);
  EXPECT_THROW(l_out.write(2), io::WriteError);
}

// Exact-version readers refuse older and newer chunks alike.
TEST(ReadChunk, ExactVersion) {
  struct Row {
    char const* name;
    io::Version stored;
    io::Version expected;
    bool opens;
  };
  Row const l_rows[] = {
      {"same", {1, 0}, {1, 0}, true},
      {"newer minor expected", {1, 0}, {1, 1}, false},
      {"newer major expected", {1, 0}, {2, 0}, false},
      {"older expected", {1, 3}, {1, 2}, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Bytes const l_bytes = chunks({l_row.stored, io::Version()});
    pf::MemoryArchive l_archive(l_bytes);
    io::ReadBinaryArchive l_in(l_archive);
    std::wstring const l_what = assertionOf([&] {
      io::ReadChunk l_chunk(l_in, l_row.expected);
      int l_minor = -1;
      l_in.read(l_minor);
      EXPECT_EQ(l_minor, l_row.stored.get_minor());
    });
    EXPECT_EQ(l_what, l_row.opens ? L"(no assertion)" : L"p_version == a_version");
    // Either way the archive is after the first chunk.
    io::ReadChunk l_next(l_in, io::Version());
  }
}

// A reader that accepts older layouts: 1.1 and 1.2 layouts, refuses what is newer than 1.2.
struct Dispatch {
  static io::Version const a_Version;
  static std::wstring read(io::ReadBinaryArchive& p_in) {
    io::ReadChunk l_chunk(p_in);
    TW_ASSERT(l_chunk.get_version() <= a_Version);
    int l_minor = 0;
    p_in.read(l_minor);
    return l_chunk.get_version() < io::Version(1, 2) ? L"1.1 layout" : L"1.2 layout";
  }
};
io::Version const Dispatch::a_Version(1, 2);

TEST(ReadChunk, DispatchOnStoredVersion) {
  struct Row {
    char const* name;
    io::Version stored;
    std::wstring result;
  };
  Row const l_rows[] = {
      {"current", {1, 2}, L"1.2 layout"},
      {"older", {1, 1}, L"1.1 layout"},
      {"newer minor", {1, 3}, L"l_chunk.get_version() <= a_Version"},
      {"newer major", {2, 0}, L"l_chunk.get_version() <= a_Version"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::MemoryArchive l_archive(chunks({l_row.stored}));
    io::ReadBinaryArchive l_in(l_archive);
    std::wstring l_result;
    std::wstring const l_what = assertionOf([&] { l_result = Dispatch::read(l_in); });
    EXPECT_EQ(l_result.empty() ? l_what : l_result, l_row.result);
    int l_marker = 0;
    l_in.read(l_marker);
    EXPECT_EQ(l_marker, 77);
  }
}

TEST(ChunkVersion, OrderedAsIntegers) {
  EXPECT_LT(io::Version(1, 9), io::Version(1, 10));
  EXPECT_LT(io::Version(1, 10), io::Version(2, 0));
  EXPECT_FALSE(io::Version(1, 10) < io::Version(1, 10));
  EXPECT_NE(io::Version(1, 0), io::Version(0, 1));
  EXPECT_EQ(io::Version(), io::Version(1, 0));
}

TEST(ReadChunk, NestedAndStoppedEarly) {
  pf::MemoryArchive l_archive;
  {
    io::WriteBinaryArchive l_out(l_archive);
    {
      io::WriteChunk l_outer(l_out, io::Version(1, 0));
      {
        io::WriteChunk l_inner(l_out, io::Version(1, 4));
        l_out.write(1);
        l_out.write(2);
      }
      l_out.write(3);
    }
    l_out.write(std::wstring(L"after"));
  }
  pf::MemoryArchive l_read(l_archive.bytes());
  io::ReadBinaryArchive l_in(l_read);
  {
    io::ReadChunk l_outer(l_in, io::Version(1, 0));
    {
      io::ReadChunk l_inner(l_in);
      EXPECT_EQ(l_inner.get_version(), io::Version(1, 4));
      int l_first = 0;
      l_in.read(l_first);  // the second field is skipped
    }
    int l_third = 0;
    l_in.read(l_third);
    EXPECT_EQ(l_third, 3);
  }
  std::wstring l_after;
  l_in.read(l_after);
  EXPECT_EQ(l_after, L"after");
}

TEST(ReadChunk, FieldFailureIsAReadError) {
  pf::MemoryArchive l_archive(chunks({io::Version()}));
  io::ReadBinaryArchive l_in(l_archive);
  EXPECT_THROW(
      {
        io::ReadChunk l_chunk(l_in, io::Version());
        int l_a = 0;
        std::wstring l_b;
        double l_c = 0.;
        l_in.read(l_a);
        l_in.read(l_b);
        l_in.read(l_c);  // past the chunk's end
      },
      io::ReadError);
}

TEST(ReadChunk, RefusedChunkIsAReadChunkError) {
  pf::MemoryArchive l_empty(Bytes{});
  io::ReadBinaryArchive l_in(l_empty);
  EXPECT_THROW(io::ReadChunk l_chunk(l_in), io::ReadChunkError);

  // An int where a chunk should be.
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  l_out.write(5);
  pf::MemoryArchive l_read(l_archive.bytes());
  io::ReadBinaryArchive l_in2(l_read);
  EXPECT_THROW(io::ReadChunk l_chunk(l_in2, io::Version()), io::ReadChunkError);
}

// A damaged chunk fails its check sum when it is closed: the assertion, or, while another
// failure propagates, that failure alone (the process goes on) and a trace line.
TEST(ReadChunk, CloseFailure) {
  twtest::TraceLines const l_trace;
  Bytes const l_bytes = chunks({io::Version()});
  std::uint64_t const l_flip = l_bytes.size() - 4 - 8;  // a byte of the payload
  {
    pf::MemoryArchive l_archive(l_bytes, pf::FaultPlan::FlipByte(l_flip));
    io::ReadBinaryArchive l_in(l_archive);
    EXPECT_EQ(assertionOf([&] { io::ReadChunk l_chunk(l_in, io::Version()); }), L"l_status");
  }
  {
    pf::MemoryArchive l_archive(l_bytes, pf::FaultPlan::FlipByte(l_flip));
    io::ReadBinaryArchive l_in(l_archive);
    EXPECT_THROW(
        {
          io::ReadChunk l_chunk(l_in, io::Version());
          throw io::ReadError();
        },
        io::ReadError);
  }
  ASSERT_EQ(l_trace.get().size(), 1u);
  EXPECT_EQ(l_trace.get()[0].rfind(L"Not raised: Assertion failed in file 'common/io/Chunk.h'", 0),
            0u);
  EXPECT_EQ(l_trace.get()[0].substr(l_trace.get()[0].size() - 11), L" : l_status");
}

// The same inside an outer chunk: whether a failure propagates out of the inner chunk's scope
// decides, also when the inner chunk opens in a handler of an earlier failure; an inner chunk
// opened by a destructor while a failure thrown inside the outer chunk unwinds traces its close
// failure, so that the destructor does not throw.
TEST(ReadChunk, CloseFailureOfAnInnerChunk) {
  pf::MemoryArchive l_written;
  {
    io::WriteBinaryArchive l_out(l_written);
    io::WriteChunk l_outer(l_out, io::Version());
    l_out.write(1);
    io::WriteChunk l_inner(l_out, io::Version(1, 1));
    l_out.write(std::wstring(L"payload"));
  }
  Bytes const l_bytes = l_written.bytes();
  std::uint64_t const l_flip = l_bytes.size() - 4 - 4 - 8;  // a byte of the inner payload
  enum Opened { Plainly, InAHandler, ByADestructor };
  struct Row {
    char const* name;
    bool fail;      // a failure thrown inside the inner chunk
    Opened opened;  // plainly, in a handler of a failure caught inside the outer chunk, or by a
                    // destructor while a failure thrown inside the outer chunk unwinds
    wchar_t const* assertion;  // what the inner close raises
  };
  for (Row const& l_row :
       {Row{"closed plainly", false, Plainly, L"l_status"},
        Row{"left by a failure", true, Plainly, L"(no assertion)"},
        Row{"opened in a handler", false, InAHandler, L"l_status"},
        Row{"opened by a destructor", false, ByADestructor, L"(no assertion)"}}) {
    SCOPED_TRACE(l_row.name);
    twtest::TraceLines const l_trace;
    pf::MemoryArchive l_archive(l_bytes, pf::FaultPlan::FlipByte(l_flip));
    io::ReadBinaryArchive l_in(l_archive);
    bool l_failed = false;
    std::wstring const l_assertion = assertionOf([&] {
      try {
        io::ReadChunk l_outer(l_in, io::Version());
        int l_first = 0;
        l_in.read(l_first);
        std::function<void()> const inner = [&] {
          io::ReadChunk l_inner(l_in);
          if (l_row.fail) throw io::ReadError();
        };
        if (l_row.opened == Plainly) return inner();
        if (l_row.opened == ByADestructor) {
          struct OpensInner {
            std::function<void()> const& a_inner;
            ~OpensInner() { a_inner(); }
          } const l_opens{inner};
          throw io::ReadError();
        }
        try {
          throw io::ReadError();
        } catch (io::ReadError const&) {
          inner();
        }
      } catch (io::ReadError const&) {
        l_failed = true;
      }
    });
    EXPECT_EQ(l_assertion, l_row.assertion);
    EXPECT_EQ(l_failed, l_row.fail || l_row.opened == ByADestructor);
    // The outer close meets the damaged bytes too, while the first failure propagates.
    EXPECT_FALSE(l_trace.get().empty());
  }
}

TEST(WriteChunk, RefusedBeginAndEnd) {
  pf::MemoryArchive l_refuseBegin(pf::FaultPlan::FailCall(1));
  io::WriteBinaryArchive l_out(l_refuseBegin);
  EXPECT_EQ(assertionOf([&] { io::WriteChunk l_chunk(l_out, io::Version()); }), L"l_status");

  pf::MemoryArchive l_refuseEnd(pf::FaultPlan::FailCall(3));
  io::WriteBinaryArchive l_out2(l_refuseEnd);
  EXPECT_EQ(assertionOf([&] {
              io::WriteChunk l_chunk(l_out2, io::Version());
              l_out2.write(1);
            }),
            L"l_status");

  // A refused end while another failure propagates: that failure alone reaches the caller, the
  // refused end goes to the trace.
  twtest::TraceLines const l_trace;
  pf::MemoryArchive l_refuseEndUnwinding(pf::FaultPlan::FailCall(2));
  io::WriteBinaryArchive l_out4(l_refuseEndUnwinding);
  EXPECT_THROW(
      {
        io::WriteChunk l_chunk(l_out4, io::Version());
        throw io::WriteError();
      },
      io::WriteError);
  ASSERT_EQ(l_trace.get().size(), 1u);
  EXPECT_NE(l_trace.get()[0].find(L"'common/io/Chunk.h'"), std::wstring::npos);
  EXPECT_EQ(l_trace.get()[0].substr(l_trace.get()[0].size() - 11), L" : l_status");

  // A write failure inside the chunk reaches the caller as itself.
  pf::MemoryArchive l_refuseField(pf::FaultPlan::FailCall(2));
  io::WriteBinaryArchive l_out3(l_refuseField);
  EXPECT_THROW(
      {
        io::WriteChunk l_chunk(l_out3, io::Version());
        l_out3.write(1);
      },
      io::WriteError);
}

}  // namespace

#include "common/io/Configurable.h"

namespace {

struct ShapeFile {};

}  // namespace

template <>
char const* const io::Configurable<ShapeFile>::a_OptionID = "shape-file";
template <>
char const* const io::Configurable<ShapeFile>::a_OptionDescription = "the shape file";

namespace {

TEST(IoConfigurable, OnePathPerType) {
  EXPECT_STREQ(io::Configurable<ShapeFile>::a_OptionID, "shape-file");
  EXPECT_STREQ(io::Configurable<ShapeFile>::a_OptionDescription, "the shape file");
  io::Configurable<ShapeFile>::Path() = "/catalog/shapes";
  EXPECT_EQ(io::Configurable<ShapeFile>::Path(), boost::filesystem::path("/catalog/shapes"));
  EXPECT_TRUE(io::Configurable<int>::Path().empty());
}

}  // namespace

// Binary archive: typed round trips, nested chunks, damage detection and fault plans.
#include <platform/on/arc.h>
#include <platform/on/archive.h>
#include <platform/on/bbox.h>
#include <platform/on/circle.h>
#include <platform/on/interval.h>
#include <platform/on/line.h>
#include <platform/on/plane.h>
#include <platform/on/point.h>
#include <platform/on/verified.h>
#include <platform/on/xform.h>

#include <gtest/gtest.h>
#include <boost/crc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace {
// The typecode for chunks whose kind does not matter to a test. Readers pass it as the expected
// type, so a chunk written with another typecode would be refused by that form of
// BeginRead3dmChunk.
constexpr unsigned int g_anon = ON_BinaryArchive::AnonymousChunk;

// The axes are the world axes moved round by one place, still orthonormal and right-handed, so
// that swapped axes would show in a comparison. The equation agrees with the origin: 1.0 * 1.5 -
// 1.5 = 0.
ON_Plane tiltedPlane() {
  ON_Plane l_p;
  l_p.origin = ON_3dPoint(1.5, -2.25, 3.0);
  l_p.xaxis = ON_3dVector(0.0, 1.0, 0.0);
  l_p.yaxis = ON_3dVector(0.0, 0.0, 1.0);
  l_p.zaxis = ON_3dVector(1.0, 0.0, 0.0);
  l_p.plane_equation = ON_PlaneEquation(1.0, 0.0, 0.0, -1.5);
  return l_p;
}

// Compares exactly, without a tolerance, since stored doubles must come back with the same value.
// The equation is compared on its own because it is stored beside the origin and axes: 12 doubles
// and 4 more make the 128 bytes of a plane.
bool samePlane(const ON_Plane& p_a, const ON_Plane& p_b) {
  return p_a.origin == p_b.origin && p_a.xaxis == p_b.xaxis && p_a.yaxis == p_b.yaxis &&
         p_a.zaxis == p_b.zaxis && p_a.plane_equation == p_b.plane_equation;
}

// One typed value: how to write it, how to read it back and check it, and its size in bytes.
struct RoundTrip {
  // Becomes the test's name suffix, so it must be unique among the rows and hold only letters,
  // digits and underscores.
  const char* name;
  std::function<bool(ON_BinaryArchive&)> write;
  // Answers false both when the read is refused and when the value differs.
  std::function<bool(ON_BinaryArchive&)> readAndCompare;
  // The bytes of the bare value, counts and terminators included but no chunk around it.
  std::size_t bytes;
};

// T is named by the caller while the types of the two member pointers are deduced. WriteInt,
// WriteDouble and others are overloaded, so the rows cast them to pick one overload; the cast must
// match T, or the row would test another pair of methods.
template <class T, class W, class R>
RoundTrip scalar(const char* p_name, T p_value, W p_write, R p_read, std::size_t p_bytes) {
  // Captures by value, since the row outlives this call.
  return {p_name, [=](ON_BinaryArchive& a) { return (a.*p_write)(p_value); },
          [=](ON_BinaryArchive& a) {
            T l_v{};
            // Compares the bytes rather than the values: with == a negative zero read back as
            // plain zero would pass.
            return (a.*p_read)(&l_v) && std::memcmp(&l_v, &p_value, sizeof(T)) == 0;
          },
          p_bytes};
}

// p_units counts UTF-16 units, not characters: a character beyond U+FFFF takes two. The size is a
// four-byte count and two bytes per unit, with no terminator, so L"Pipe 12" takes 4 + 2 * 7 = 18
// bytes.
RoundTrip wide(const char* p_name, const wchar_t* p_text, std::size_t p_units) {
  const ON_wString l_text(p_text);
  return {p_name, [=](ON_BinaryArchive& a) { return a.WriteString(l_text); },
          [=](ON_BinaryArchive& a) {
            // Starts with other text, so that a read which succeeds without assigning is noticed,
            // above all for the empty string.
            ON_wString l_v(L"previous");
            return a.ReadString(l_v) && l_v == l_text;
          },
          4 + 2 * p_units};
}

// A narrow string is stored with its terminating zero, which the count includes, but an empty one
// is the count alone. "DN_50 NPS_1/2" has 13 characters and takes 4 + 14 = 18 bytes; "" takes 4.
RoundTrip narrow(const char* p_name, const char* p_text) {
  const ON_String l_text(p_text);
  const std::size_t l_n = std::strlen(p_text);
  return {p_name, [=](ON_BinaryArchive& a) { return a.WriteString(l_text); },
          [=](ON_BinaryArchive& a) {
            ON_String l_v("previous");
            return a.ReadString(l_v) && l_v == l_text;
          },
          4 + (l_n ? l_n + 1 : 0)};
}

// Builds the table once for the test suite. The lambdas that use the local values capture them by
// copy, because they run long after this function has returned. A new type needs a row here with
// its exact stored size; the chunk and marker checks then come with it.
std::vector<RoundTrip> roundTrips() {
  using A = ON_BinaryArchive;
  ON_UUID l_uuid = ON_UuidFromString("C355BF9D-764D-48e7-844A-4332ED7B8506");
  ON_Xform l_xform;
  // Elements mirrored across the diagonal differ, so a transposed matrix would not compare equal:
  // [0][1] is -0.25 and [1][0] is 0.5.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) l_xform.m_xform[i][j] = 0.5 * i - 0.25 * j + (i == j ? 1.0 : 0.0);
  ON_Circle l_circle;
  l_circle.plane = tiltedPlane();
  l_circle.radius = 12.5;
  ON_Arc l_arc;
  l_arc.plane = tiltedPlane();
  l_arc.radius = 3.0;
  l_arc.m_angle = ON_Interval(0.25, 1.75);
  ON_UnitSystem l_units;
  // A custom unit stores its scale and name as well. The name has seven UTF-16 units, one of them
  // outside ASCII, which gives the 2 * 7 in the row's size.
  l_units.SetCustomUnitSystem(L"cubit \u00e9", 2.1872265966754156);

  // Sizes of compound rows add up from their parts: an array is a four-byte count and its
  // elements, a circle is a plane and a radius (128 + 8), an arc adds an interval to that (136 +
  // 16).
  std::vector<RoundTrip> l_rows = {
      scalar<bool>("BoolTrue", true, static_cast<bool (A::*)(bool)>(&A::WriteBool), &A::ReadBool,
                   1),
      scalar<bool>("BoolFalse", false, static_cast<bool (A::*)(bool)>(&A::WriteBool), &A::ReadBool,
                   1),
      scalar<char>("Char", 'x', static_cast<bool (A::*)(char)>(&A::WriteChar),
                   static_cast<bool (A::*)(char*)>(&A::ReadChar), 1),
      scalar<unsigned char>("UnsignedChar", 0xE9,
                            static_cast<bool (A::*)(unsigned char)>(&A::WriteChar),
                            static_cast<bool (A::*)(unsigned char*)>(&A::ReadChar), 1),
      scalar<short>("Short", -12345, static_cast<bool (A::*)(short)>(&A::WriteShort),
                    static_cast<bool (A::*)(short*)>(&A::ReadShort), 2),
      scalar<unsigned short>("UnsignedShort", 65535,
                             static_cast<bool (A::*)(unsigned short)>(&A::WriteShort),
                             static_cast<bool (A::*)(unsigned short*)>(&A::ReadShort), 2),
      scalar<int>("IntNegative", std::numeric_limits<int>::min(),
                  static_cast<bool (A::*)(int)>(&A::WriteInt),
                  static_cast<bool (A::*)(int*)>(&A::ReadInt), 4),
      scalar<unsigned int>("Unsigned", 0xFFFFFFFFu,
                           static_cast<bool (A::*)(unsigned int)>(&A::WriteInt),
                           static_cast<bool (A::*)(unsigned int*)>(&A::ReadInt), 4),
      scalar<std::int64_t>("Int64", -(std::int64_t(1) << 62), &A::WriteInt64, &A::ReadInt64, 8),
      scalar<double>("Double", 0.1, static_cast<bool (A::*)(double)>(&A::WriteDouble),
                     static_cast<bool (A::*)(double*)>(&A::ReadDouble), 8),
      scalar<double>("NegativeZero", -0.0, static_cast<bool (A::*)(double)>(&A::WriteDouble),
                     static_cast<bool (A::*)(double*)>(&A::ReadDouble), 8),
      scalar<double>("Infinity", -HUGE_VAL, static_cast<bool (A::*)(double)>(&A::WriteDouble),
                     static_cast<bool (A::*)(double*)>(&A::ReadDouble), 8),
      {"SizeMax", [](A& a) { return a.WriteSize(0xFFFFFFFFu); },
       [](A& a) {
         // A size is held in four bytes on disk although std::size_t may be wider. This is the
         // largest value that fits, and it must come back without being sign-extended.
         std::size_t l_v = 0;
         return a.ReadSize(&l_v) && l_v == 0xFFFFFFFFu;
       },
       4},
      {"Uuid", [=](A& a) { return a.WriteUuid(l_uuid); },
       [=](A& a) {
         ON_UUID l_v = ON_nil_uuid;
         return a.ReadUuid(l_v) && l_v == l_uuid;
       },
       16},
      wide("WideEmpty", L"", 0),
      wide("WideAscii", L"Pipe 12", 7),
      wide("WideBmp", L"\u00e9t\u00e9 \u20ac", 5),
      wide("WideNonBmp", L"\U0001F527x\U00010000", 5),
      narrow("NarrowEmpty", ""),
      narrow("NarrowText", "DN_50 NPS_1/2"),
      {"Bytes", [](A& a) { return a.WriteByte(3, "\x00\xff\x7f"); },
       [](A& a) {
         // The bytes begin with a zero, so the length has to come from the count passed in and not
         // from a terminator.
         unsigned char l_v[3] = {};
         return a.ReadByte(3, l_v) && l_v[0] == 0 && l_v[1] == 0xff && l_v[2] == 0x7f;
       },
       3},
      {"IntArray",
       [](A& a) {
         ON_SimpleArray<int> l_v;
         l_v.Append(-1);
         l_v.Append(7);
         return a.WriteArray(l_v);
       },
       [](A& a) {
         ON_SimpleArray<int> l_v;
         return a.ReadArray(l_v) && l_v.Count() == 2 && l_v[0] == -1 && l_v[1] == 7;
       },
       12},
      {"DoubleArrayEmpty", [](A& a) { return a.WriteArray(ON_SimpleArray<double>()); },
       [](A& a) {
         ON_SimpleArray<double> l_v;
         // The array is not empty before the read, so the read must clear what was there to pass.
         l_v.Append(1.0);
         return a.ReadArray(l_v) && l_v.Count() == 0;
       },
       4},
      {"UuidArray",
       [=](A& a) {
         ON_SimpleArray<ON_UUID> l_v;
         l_v.Append(l_uuid);
         l_v.Append(ON_nil_uuid);
         return a.WriteArray(l_v);
       },
       [=](A& a) {
         ON_SimpleArray<ON_UUID> l_v;
         return a.ReadArray(l_v) && l_v.Count() == 2 && l_v[0] == l_uuid && l_v[1] == ON_nil_uuid;
       },
       36},
      {"PointArray",
       [](A& a) {
         ON_SimpleArray<ON_3dPoint> l_v;
         l_v.Append(ON_3dPoint(1, 2, 3));
         return a.WriteArray(l_v);
       },
       [](A& a) {
         ON_SimpleArray<ON_3dPoint> l_v;
         return a.ReadArray(l_v) && l_v.Count() == 1 && l_v[0] == ON_3dPoint(1, 2, 3);
       },
       28},
      {"StringArray",
       [](A& a) {
         // The elements are stored as strings one after another behind the array's count: 4, then
         // 4 + 2 for "a", 4 for the empty one and 4 + 4 for the surrogate pair, 22 bytes together.
         ON_ClassArray<ON_wString> l_v;
         l_v.Append(L"a");
         l_v.Append(L"");
         l_v.Append(L"\U0001F527");
         return a.WriteArray(l_v);
       },
       [](A& a) {
         ON_ClassArray<ON_wString> l_v;
         return a.ReadArray(l_v) && l_v.Count() == 3 && l_v[0] == L"a" && l_v[1].IsEmpty() &&
                l_v[2] == L"\U0001F527";
       },
       4 + 6 + 4 + 8},
      {"Point2d", [](A& a) { return a.WritePoint(ON_2dPoint(1.25, -2)); },
       [](A& a) {
         ON_2dPoint l_v;
         return a.ReadPoint(l_v) && l_v == ON_2dPoint(1.25, -2);
       },
       16},
      {"Point3d", [](A& a) { return a.WritePoint(ON_3dPoint(1, 2, 3)); },
       [](A& a) {
         ON_3dPoint l_v;
         return a.ReadPoint(l_v) && l_v == ON_3dPoint(1, 2, 3);
       },
       24},
      {"Vector2d", [](A& a) { return a.WriteVector(ON_2dVector(0, -1)); },
       [](A& a) {
         ON_2dVector l_v;
         return a.ReadVector(l_v) && l_v == ON_2dVector(0, -1);
       },
       16},
      {"Vector3d", [](A& a) { return a.WriteVector(ON_3dVector(0, 0, -1)); },
       [](A& a) {
         ON_3dVector l_v;
         return a.ReadVector(l_v) && l_v == ON_3dVector(0, 0, -1);
       },
       24},
      {"Interval", [](A& a) { return a.WriteInterval(ON_Interval(2, -1)); },
       [](A& a) {
         // The interval runs downwards, from 2 to -1; its ends must come back in that order and
         // not sorted.
         ON_Interval l_v;
         return a.ReadInterval(l_v) && l_v == ON_Interval(2, -1);
       },
       16},
      {"Line", [](A& a) { return a.WriteLine(ON_Line(ON_3dPoint(1, 2, 3), ON_3dPoint(4, 5, 6))); },
       [](A& a) {
         ON_Line l_v;
         return a.ReadLine(l_v) && l_v == ON_Line(ON_3dPoint(1, 2, 3), ON_3dPoint(4, 5, 6));
       },
       48},
      {"Plane", [](A& a) { return a.WritePlane(tiltedPlane()); },
       [](A& a) {
         ON_Plane l_v;
         return a.ReadPlane(l_v) && samePlane(l_v, tiltedPlane());
       },
       128},
      {"Xform", [=](A& a) { return a.WriteXform(l_xform); },
       [=](A& a) {
         ON_Xform l_v;
         // Compares the sixteen doubles bit for bit.
         return a.ReadXform(l_v) &&
                std::memcmp(l_v.m_xform, l_xform.m_xform, sizeof l_v.m_xform) == 0;
       },
       128},
      {"Circle", [=](A& a) { return a.WriteCircle(l_circle); },
       [=](A& a) {
         ON_Circle l_v;
         return a.ReadCircle(l_v) && samePlane(l_v.plane, l_circle.plane) && l_v.radius == 12.5;
       },
       136},
      {"Arc", [=](A& a) { return a.WriteArc(l_arc); },
       [=](A& a) {
         ON_Arc l_v;
         return a.ReadArc(l_v) && samePlane(l_v.plane, l_arc.plane) && l_v.radius == 3.0 &&
                l_v.m_angle == ON_Interval(0.25, 1.75);
       },
       152},
      {"BoundingBox",
       [](A& a) {
         return a.WriteBoundingBox(ON_BoundingBox(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 2, 3)));
       },
       [](A& a) {
         ON_BoundingBox l_v;
         return a.ReadBoundingBox(l_v) && l_v.m_min == ON_3dPoint(0, 0, 0) &&
                l_v.m_max == ON_3dPoint(1, 2, 3);
       },
       48},
      {"UnitSystem", [=](A& a) { return a.WriteUnitSystem(l_units); },
       [=](A& a) {
         ON_UnitSystem l_v;
         return a.ReadUnitSystem(l_v) && l_v.m_unit_system == ON::custom_unit_system &&
                l_v.m_custom_unit_scale == l_units.m_custom_unit_scale &&
                l_v.m_custom_unit_name == l_units.m_custom_unit_name;
       },
       4 + 8 + 4 + 2 * 7},
  };
  return l_rows;
}

// Receives one row of the table per test; the row is shared and must not be changed by the test.
class PfArchiveRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Each value alone, then inside a chunk between two markers: same value, exact size, nothing
// left over.
TEST_P(PfArchiveRoundTrip, WritesItsSizeAndReadsBackTheSameValue) {
  const RoundTrip& l_row = GetParam();
  pf::MemoryArchive l_out;
  ASSERT_TRUE(l_row.write(l_out));
  // Measured before the chunk is begun, while the archive holds the bare value alone.
  EXPECT_EQ(l_out.bytes().size(), l_row.bytes);
  ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 1, 0));
  // The markers stand directly before and after the value. A read that takes too few or too many
  // bytes shifts the second one, even if the value itself looked right.
  ASSERT_TRUE(l_out.WriteInt(0x1234));
  ASSERT_TRUE(l_row.write(l_out));
  ASSERT_TRUE(l_out.WriteInt(0x5678));
  ASSERT_TRUE(l_out.EndWrite3dmChunk());

  // Reads in the order of writing: the bare value first, then the chunk with the marker, the same
  // value and the second marker.
  pf::MemoryArchive l_in(l_out.bytes());
  EXPECT_TRUE(l_row.readAndCompare(l_in));
  int l_major = 0, l_minor = 0, l_marker = 0;
  ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
  ASSERT_TRUE(l_in.ReadInt(&l_marker));
  EXPECT_EQ(l_marker, 0x1234);
  EXPECT_TRUE(l_row.readAndCompare(l_in));
  ASSERT_TRUE(l_in.ReadInt(&l_marker));
  EXPECT_EQ(l_marker, 0x5678);
  // The count of what is left covers the payload and leaves out the CRC, so it is zero although
  // four bytes of the chunk still follow.
  EXPECT_EQ(l_in.BytesLeftInChunk(), 0u);
  EXPECT_TRUE(l_in.EndRead3dmChunk());
  EXPECT_TRUE(l_in.AtEnd());
  EXPECT_FALSE(l_in.FirstError());
}

// The rows are built while the tests are registered, before a test body runs.
INSTANTIATE_TEST_SUITE_P(EveryType, PfArchiveRoundTrip, ::testing::ValuesIn(roundTrips()),
                         [](const ::testing::TestParamInfo<RoundTrip>& p) {
                           return std::string(p.param.name);
                         });

// Copies the four bytes because p_at need not be aligned for an integer, and takes them in the
// byte order of the machine. The caller must make sure that p_at + 4 lies within the vector.
std::uint32_t u32At(const std::vector<unsigned char>& p_b, std::size_t p_at) {
  std::uint32_t l_v;
  std::memcpy(&l_v, p_b.data() + p_at, 4);
  return l_v;
}

// Pins the stored layout down byte by byte: typecode at 0, length at 4, major version at 12, minor
// at 16, payload at 20 and the CRC behind the payload. The offsets used in the other tests rest on
// it.
TEST(PfArchiveChunk, LayoutIsTypecodeLengthVersionsPayloadAndCrc) {
  pf::MemoryArchive l_out;
  ASSERT_TRUE(l_out.BeginWrite3dmChunk(0x00010001u, 3, 7));
  ASSERT_TRUE(l_out.WriteInt(-2));
  ASSERT_TRUE(l_out.EndWrite3dmChunk());
  const std::vector<unsigned char> l_b = l_out.bytes();
  // 4 for the typecode, 8 for the length, 8 for the versions, 4 for the integer and 4 for the CRC.
  ASSERT_EQ(l_b.size(), 28u);
  EXPECT_EQ(u32At(l_b, 0), 0x00010001u);
  std::uint64_t l_length;
  std::memcpy(&l_length, l_b.data() + 4, 8);
  // The length counts what follows it: versions 8, payload 4 and CRC 4. The next chunk therefore
  // starts at 12 plus the length.
  EXPECT_EQ(l_length, 16u);
  EXPECT_EQ(u32At(l_b, 12), 3u);
  EXPECT_EQ(u32At(l_b, 16), 7u);
  EXPECT_EQ(static_cast<int>(u32At(l_b, 20)), -2);
  boost::crc_32_type l_crc;
  // By default the CRC covers the versions and the payload, here bytes 12 to 23. The typecode and
  // the length are outside it unless SetChunkHeaderCheck is turned on.
  l_crc.process_bytes(l_b.data() + 12, 12);
  EXPECT_EQ(u32At(l_b, 24), l_crc.checksum());
}

// outer { inner1 { 1, 2, "rest" }, inner2 { 3 } } 99
std::vector<unsigned char> nestedArchive() {
  pf::MemoryArchive l_out;
  // The calls are chained so that the first failure stops the writing.
  bool l_ok = l_out.BeginWrite3dmChunk(g_anon, 1, 0) && l_out.BeginWrite3dmChunk(g_anon, 1, 1) &&
              l_out.WriteInt(1) && l_out.WriteInt(2) && l_out.WriteString(ON_wString(L"rest")) &&
              l_out.EndWrite3dmChunk() && l_out.BeginWrite3dmChunk(g_anon, 2, 0) &&
              l_out.WriteInt(3) && l_out.EndWrite3dmChunk() && l_out.EndWrite3dmChunk() &&
              l_out.WriteInt(99);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
  // function that returns one.
  EXPECT_TRUE(l_ok);
  return l_out.bytes();
}

// Ending a chunk moves to its end whatever was read of it. This lets an older reader pass over
// fields added by a later minor version.
TEST(PfArchiveChunk, ReaderThatStopsEarlySkipsTheRest) {
  pf::MemoryArchive l_in(nestedArchive());
  int l_major = 0, l_minor = 0, l_v = 0;
  ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
  ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
  EXPECT_EQ(l_minor, 1);
  ASSERT_TRUE(l_in.ReadInt(&l_v));
  EXPECT_EQ(l_v, 1);
  // Still unread are the integer 2 and the string: 4 + 4 + 2 * 4 = 16 bytes.
  EXPECT_GT(l_in.BytesLeftInChunk(), 0u);
  EXPECT_TRUE(l_in.EndRead3dmChunk());
  // The next begin must find the second inner chunk at once, which shows that the end before it
  // went past the rest of the payload and the CRC.
  ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
  EXPECT_EQ(l_major, 2);
  ASSERT_TRUE(l_in.ReadInt(&l_v));
  EXPECT_EQ(l_v, 3);
  EXPECT_TRUE(l_in.EndRead3dmChunk());
  EXPECT_TRUE(l_in.EndRead3dmChunk());
  ASSERT_TRUE(l_in.ReadInt(&l_v));
  EXPECT_EQ(l_v, 99);
  EXPECT_TRUE(l_in.AtEnd());

  // Reading nothing of the outer chunk skips it whole, CRC checked.
  pf::MemoryArchive l_again(nestedArchive());
  ASSERT_TRUE(l_again.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
  // The position goes from 20 straight to 96, past both inner chunks, which are not opened.
  EXPECT_TRUE(l_again.EndRead3dmChunk());
  ASSERT_TRUE(l_again.ReadInt(&l_v));
  EXPECT_EQ(l_v, 99);
  EXPECT_FALSE(l_again.FirstError());
}

// A refused read consumes nothing and leaves its target as it was, so the caller can go on with a
// smaller read or close the chunk. The double written behind the chunk shows that reads are
// bounded by the open chunk and not just by the archive.
TEST(PfArchiveChunk, ReadPastTheEndOfAChunkFailsAndKeepsThePosition) {
  pf::MemoryArchive l_out;
  ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 1, 0));
  ASSERT_TRUE(l_out.WriteInt(5));
  ASSERT_TRUE(l_out.EndWrite3dmChunk());
  ASSERT_TRUE(l_out.WriteDouble(1.0));
  pf::MemoryArchive l_in(l_out.bytes());
  int l_major = 0, l_minor = 0, l_v = 0;
  ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
  double l_d = 0;
  EXPECT_FALSE(l_in.ReadDouble(&l_d));  // 4 bytes left only
  ASSERT_TRUE(l_in.FirstError());
  EXPECT_EQ(l_in.FirstError()->reason, "read past the end of a chunk");
  // The payload starts at 20, after the header, and the refused read is reported where it would
  // have begun.
  EXPECT_EQ(l_in.FirstError()->offset, 20u);
  ASSERT_TRUE(l_in.ReadInt(&l_v));
  EXPECT_EQ(l_v, 5);
  // The payload is used up now; the CRC that follows is not handed out as data.
  EXPECT_FALSE(l_in.ReadInt(&l_v));
  ON_wString l_s(L"kept");
  EXPECT_FALSE(l_in.ReadString(l_s));
  EXPECT_EQ(l_s, L"kept");
  // Refused reads do not spoil the chunk: its bytes are whole, so closing it succeeds.
  EXPECT_TRUE(l_in.EndRead3dmChunk());
  EXPECT_TRUE(l_in.ReadDouble(&l_d));
  EXPECT_EQ(l_d, 1.0);
  // Outside a chunk the limit is the end of the archive.
  EXPECT_FALSE(l_in.ReadInt(&l_v));
}

// A caller can probe for one typecode and then try another. For this the mismatch must leave the
// position, the output values and the error state untouched; the form that reports the typecode
// then opens the same chunk.
TEST(PfArchiveChunk, ExpectedTypecodeFormConsumesNothingOnMismatch) {
  pf::MemoryArchive l_in(nestedArchive());
  int l_major = -1, l_minor = -1;
  EXPECT_FALSE(l_in.BeginRead3dmChunk(0x00010004u, &l_major, &l_minor));
  EXPECT_EQ(l_in.CurrentPosition(), 0u);
  EXPECT_EQ(l_major, -1);
  EXPECT_FALSE(l_in.FirstError());
  unsigned int l_type = 0;
  EXPECT_TRUE(l_in.BeginRead3dmChunk(&l_type, &l_major, &l_minor));
  EXPECT_EQ(l_type, g_anon);
  EXPECT_EQ(l_in.ChunkDepth(), 1);
}

// A reader that throws leaves its chunk through a destructor, and the archive must then stand
// behind the chunk, ready for the next read.
TEST(PfArchiveChunk, EndReadInADestructorDuringUnwindingClosesTheChunk) {
  struct Scoped {
    ON_BinaryArchive& ar;
    ~Scoped() { ar.EndRead3dmChunk(); }
  };
  pf::MemoryArchive l_in(nestedArchive());
  int l_major = 0, l_minor = 0, l_v = 0;
  try {
    ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
    // Declared after the chunk has begun, so that its destructor has a chunk to close. It runs
    // before the handler is entered.
    Scoped l_chunk{l_in};
    throw std::runtime_error("reader gave up");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(l_in.ChunkDepth(), 0);
  // The outer chunk was skipped whole, so the integer at offset 96 comes next.
  ASSERT_TRUE(l_in.ReadInt(&l_v));
  EXPECT_EQ(l_v, 99);
}

// Reads the nested archive in full, as a model reader would, stopping at the first refusal.
bool readWhole(ON_BinaryArchive& p_in) {
  unsigned int l_type = 0;
  int l_major = 0, l_minor = 0, l_v = 0;
  ON_wString l_s;
  if (!p_in.BeginRead3dmChunk(&l_type, &l_major, &l_minor)) return false;
  bool l_ok = p_in.BeginRead3dmChunk(&l_type, &l_major, &l_minor) && p_in.ReadInt(&l_v) &&
              p_in.ReadInt(&l_v) && p_in.ReadString(l_s);
  l_ok = l_ok && p_in.EndRead3dmChunk();
  l_ok = l_ok && p_in.BeginRead3dmChunk(&l_type, &l_major, &l_minor) && p_in.ReadInt(&l_v);
  l_ok = l_ok && p_in.EndRead3dmChunk();
  // The end stands before l_ok in the condition so that it is called even after a failure; with
  // the operands swapped, a failure would leave out this close.
  l_ok = p_in.EndRead3dmChunk() && l_ok;
  return l_ok && p_in.ReadInt(&l_v);
}

// A fault plan with the error it must lead to. The reason is a part of the message, and the offset
// is where the refused chunk or value starts, not where the damage lies.
struct Damage {
  const char* name;
  pf::FaultPlan plan;
  const char* reason;
  std::uint64_t offset;
};

// Offsets in the nested archive: outer chunk at 0 (header 20 bytes), inner1 at 20 (payload
// 1, 2, "rest": 20 bytes; CRC at 60), inner2 at 64, outer CRC at 92, trailing int at 96.
class PfArchiveDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(PfArchiveDamage, IsRefusedWithItsOffset) {
  const Damage& l_row = GetParam();
  const std::vector<unsigned char> l_bytes = nestedArchive();
  ASSERT_EQ(l_bytes.size(), 100u);
  // The undamaged bytes must read well first, so that the refusal below can only come from the
  // plan.
  pf::MemoryArchive l_clean(l_bytes);
  ASSERT_TRUE(readWhole(l_clean));

  // The plan is applied by the archive; l_bytes itself stays whole.
  pf::MemoryArchive l_in(l_bytes, l_row.plan);
  EXPECT_FALSE(readWhole(l_in));
  ASSERT_TRUE(l_in.FirstError());
  EXPECT_NE(l_in.FirstError()->reason.find(l_row.reason), std::string::npos)
      << l_in.FirstError()->reason;
  EXPECT_EQ(l_in.FirstError()->offset, l_row.offset);
  EXPECT_EQ(l_in.FirstError()->text(),
            l_in.FirstError()->reason + " at offset " + std::to_string(l_row.offset));
}

// Flips inside the first inner chunk spoil the CRC of the outer one too, but the inner chunk is
// closed first and so gives offset 20. Byte 30 is a high byte of the inner length and byte 6 lies
// in the outer length, so both lengths grow far too large. Byte 51 is the top byte of the string's
// count at 48. The outer chunk ends at 96, which a cut at 70 falls short of, while a cut at 98
// hits just the integer behind it.
INSTANTIATE_TEST_SUITE_P(
    FlippedAndTruncated, PfArchiveDamage,
    ::testing::Values(
        Damage{"FlipInInnerPayload", pf::FaultPlan::FlipByte(44), "CRC mismatch", 20},
        Damage{"FlipInInnerVersion", pf::FaultPlan::FlipByte(32), "CRC mismatch", 20},
        Damage{"FlipInInnerCrc", pf::FaultPlan::FlipByte(61), "CRC mismatch", 20},
        Damage{"FlipInOuterCrc", pf::FaultPlan::FlipByte(93), "CRC mismatch", 0},
        Damage{"FlipInInnerLength", pf::FaultPlan::FlipByte(30), "larger than its parent", 20},
        Damage{"FlipInOuterLength", pf::FaultPlan::FlipByte(6), "longer than the archive", 0},
        Damage{"FlipInStringSize", pf::FaultPlan::FlipByte(51), "longer than what is left", 48},
        Damage{"TruncatedInOuterChunk", pf::FaultPlan::TruncateAt(70), "longer than the archive",
               0},
        Damage{"TruncatedInHeader", pf::FaultPlan::TruncateAt(9), "header past the end", 0},
        Damage{"TruncatedBeforeLastInt", pf::FaultPlan::TruncateAt(98),
               "past the end of the archive", 96}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

// Bytes found right by an outer check (a VerifiedBytes over them) are read without checks of
// their chunks' own; the same bytes after that scope, and other bytes within it, are checked.
TEST(PfArchiveChunk, ChunksInVerifiedBytesAreNotCheckedAgain) {
  std::vector<unsigned char> l_bytes = nestedArchive();
  l_bytes[61] ^= 0xFF;  // the inner chunk's CRC, and so the outer chunk's too
  // The same content at another address: the exemption from checks goes by where the bytes lie,
  // not by what they are.
  std::vector<unsigned char> const l_other = l_bytes;
  {
    // Works for the length of its scope, so it must be alive while the archive reads. The archive
    // is given the pointer and size that were declared verified.
    const pf::VerifiedBytes l_verified(l_bytes.data(), l_bytes.size());
    pf::MemoryArchive l_in(l_bytes.data(), l_bytes.size());
    EXPECT_TRUE(readWhole(l_in));
    EXPECT_FALSE(l_in.FirstError());
    pf::MemoryArchive l_elsewhere(l_other.data(), l_other.size());
    EXPECT_FALSE(readWhole(l_elsewhere));
  }
  // Same bytes as above, now with the scope ended, and the wrong CRC is found again.
  pf::MemoryArchive l_after(l_bytes.data(), l_bytes.size());
  EXPECT_FALSE(readWhole(l_after));
  ASSERT_TRUE(l_after.FirstError());
  EXPECT_NE(l_after.FirstError()->reason.find("CRC mismatch"), std::string::npos);
}

// The write sequence of the nested archive, one public call per step.
std::vector<std::function<bool(ON_BinaryArchive&)>> writeSteps() {
  return {[](ON_BinaryArchive& a) { return a.BeginWrite3dmChunk(g_anon, 1, 0); },
          [](ON_BinaryArchive& a) { return a.WriteInt(1); },
          [](ON_BinaryArchive& a) { return a.WriteString(ON_wString(L"x")); },
          [](ON_BinaryArchive& a) { return a.WriteDouble(2.0); },
          [](ON_BinaryArchive& a) { return a.EndWrite3dmChunk(); },
          [](ON_BinaryArchive& a) { return a.WriteUuid(ON_nil_uuid); }};
}

TEST(PfArchiveFault, TheNthCallFailsAndOnlyThatOne) {
  const auto l_steps = writeSteps();
  // Calls are numbered from 1 and the steps from 0, so the call l_n is the step l_n - 1.
  for (std::size_t l_n = 1; l_n <= l_steps.size(); ++l_n) {
    SCOPED_TRACE(l_n);
    pf::MemoryArchive l_out(pf::FaultPlan::FailCall(l_n));
    for (std::size_t l_i = 0; l_i < l_steps.size(); ++l_i) {
      // Without its start, the chunk's end fails as well.
      const bool l_expected = l_i + 1 != l_n && !(l_n == 1 && l_i == 4);
      EXPECT_EQ(l_steps[l_i](l_out), l_expected) << "step " << l_i + 1;
    }
    ASSERT_TRUE(l_out.FirstError());
    EXPECT_NE(l_out.FirstError()->reason.find("call " + std::to_string(l_n)), std::string::npos);
  }
}

// Archives written one after another in one room write what fresh archives write, whatever the
// room held before (a longer record left in it, one cut short by a failure, one written with
// its chunk still open); an archive made while the room is lent has a buffer of its own.
TEST(PfArchiveRoom, ArchivesInTurnInOneRoomWriteWhatFreshOnesWrite) {
  const auto l_record = [](ON_BinaryArchive& p_out, int p_doubles) {
    EXPECT_TRUE(p_out.BeginWrite3dmChunk(g_anon, 1, 0));
    EXPECT_TRUE(p_out.WriteInt(p_doubles));
    EXPECT_TRUE(p_out.BeginWrite3dmChunk(g_anon, 2, 1));
    for (int l_i = 0; l_i < p_doubles; ++l_i) EXPECT_TRUE(p_out.WriteDouble(0.5 * l_i));
    EXPECT_TRUE(p_out.EndWrite3dmChunk());
    EXPECT_TRUE(p_out.WriteString(ON_wString(L"room")));
    EXPECT_TRUE(p_out.EndWrite3dmChunk());
  };
  pf::WriteRoom l_room;
  // Short records follow long ones, so bytes left from before would show, and 1000 after 0 makes
  // the record grow again.
  for (int l_doubles : {400, 3, 0, 1000, 7}) {
    SCOPED_TRACE(l_doubles);
    pf::MemoryArchive l_fresh;
    l_record(l_fresh, l_doubles);
    {
      pf::MemoryArchive l_inRoom(l_room);
      l_record(l_inRoom, l_doubles);
      // Made while l_inRoom still holds the room. Both are compared after both have been written,
      // so shared storage would spoil the first.
      pf::MemoryArchive l_whileLent(l_room);
      l_record(l_whileLent, l_doubles);
      EXPECT_EQ(l_inRoom.bytes(), l_fresh.bytes());
      EXPECT_EQ(l_whileLent.bytes(), l_fresh.bytes());
    }
    {
      // Destroyed with its chunk open; the next user of the room must not inherit that chunk.
      pf::MemoryArchive l_open(l_room);
      ASSERT_TRUE(l_open.BeginWrite3dmChunk(g_anon, 1, 0));
      ASSERT_TRUE(l_open.WriteDouble(1.5));
    }
    {
      // The header takes 20 of the 30 bytes. The three doubles would end at 44, so they are
      // refused as a whole and the size stays 20.
      pf::MemoryArchive l_failing(l_room, pf::FaultPlan::FailWritesAfter(30));
      ASSERT_TRUE(l_failing.BeginWrite3dmChunk(g_anon, 1, 0));
      EXPECT_FALSE(l_failing.WriteDouble(3, std::vector<double>{1, 2, 3}.data()));
      EXPECT_EQ(l_failing.bytes().size(), 20u);
    }
  }
  pf::MemoryArchive l_last(l_room);
  // No trace of the earlier records may be seen before the first write.
  EXPECT_TRUE(l_last.bytes().empty());
  EXPECT_EQ(l_last.CurrentPosition(), 0u);
}

// The limit is on where a write would end, and a write that ends exactly there still succeeds. A
// refused write stores nothing, so a smaller one after it can still fit.
TEST(PfArchiveFault, WritesAfterNBytesFailWithoutPartialData) {
  pf::MemoryArchive l_out(pf::FaultPlan::FailWritesAfter(10));
  EXPECT_TRUE(l_out.WriteInt(1));
  EXPECT_TRUE(l_out.WriteInt(2));
  EXPECT_FALSE(l_out.WriteString(ON_wString(L"abc")));   // would end at 8 + 10
  EXPECT_FALSE(l_out.WriteInt(3));                       // would end at 12
  EXPECT_TRUE(l_out.WriteShort(static_cast<short>(4)));  // ends at 10
  EXPECT_EQ(l_out.bytes().size(), 10u);
  ASSERT_TRUE(l_out.FirstError());
  // The offset of the string, the first write refused; the later refusal does not replace it.
  EXPECT_EQ(l_out.FirstError()->offset, 8u);
}

// The faults are applied when the bytes are handed out: bytes() shows the damage and rawBytes()
// what was written. The write calls themselves report success.
TEST(PfArchiveFault, WriteSideTruncationAndFlipShowInTheBytesHandedOut) {
  pf::FaultPlan l_plan;
  l_plan.truncateAt = 30;
  // Byte 24 lies in the payload and before the cut at 30, so both faults can be seen in one
  // result.
  l_plan.flipByte = 24;
  pf::MemoryArchive l_out(l_plan);
  ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 1, 0));
  ASSERT_TRUE(l_out.WriteDouble(3, std::vector<double>{1, 2, 3}.data()));
  ASSERT_TRUE(l_out.EndWrite3dmChunk());
  std::vector<unsigned char> l_damaged = l_out.bytes();
  std::vector<unsigned char> l_raw = l_out.rawBytes();
  ASSERT_EQ(l_damaged.size(), 30u);
  EXPECT_EQ(l_damaged[24], l_raw[24] ^ 0xFF);
  pf::MemoryArchive l_in(l_damaged);
  int l_major = 0, l_minor = 0;
  // The chunk was written with 20 + 24 + 4 = 48 bytes, and its stored length still says so, while
  // 30 are there.
  EXPECT_FALSE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
}

// Every chunk's stored CRC against boost's CRC-32 of its bytes, walking a tree whose chunks of
// major version 1 hold only chunks; answers the chunks seen.
int checkCrcs(const std::vector<unsigned char>& p_b, std::size_t p_from, std::size_t p_to,
              bool p_headerChecked) {
  int l_seen = 0;
  while (p_from < p_to) {
    std::uint64_t l_length = 0;
    std::memcpy(&l_length, p_b.data() + p_from + 4, 8);
    // The length counts from byte 12 and includes the CRC as its last four bytes. For a chunk at 0
    // with one integer that is 0 + 12 + 16 - 4 = 24.
    const std::size_t l_crcAt = p_from + 12 + static_cast<std::size_t>(l_length) - 4;
    // With the header check on, the CRC covers the typecode and the length as well and so starts
    // at the chunk's first byte. p_headerChecked must be what the archive was written with.
    const std::size_t l_body = p_headerChecked ? p_from : p_from + 12;
    boost::crc_32_type l_crc;
    l_crc.process_bytes(p_b.data() + l_body, l_crcAt - l_body);
    EXPECT_EQ(u32At(p_b, l_crcAt), l_crc.checksum()) << "chunk at " << p_from;
    ++l_seen;
    // Descends into the payload, from behind the header up to the CRC. The major version is what
    // tells containers from leaves here, so test data with major version 1 must hold whole chunks
    // and nothing else.
    if (u32At(p_b, p_from + 12) == 1)
      l_seen += checkCrcs(p_b, p_from + 20, l_crcAt, p_headerChecked);
    p_from = l_crcAt + 4;
  }
  return l_seen;
}

// Chunks of 1 to 700 bytes and a long one, nested 3 deep: more chunks close than the archive
// keeps before it computes their CRCs, and some are long enough to join their parent's.
void writeTree(ON_BinaryArchive& p_out, int p_leaves) {
  std::vector<unsigned char> l_bytes(5000);
  for (std::size_t l_i = 0; l_i < l_bytes.size(); ++l_i)
    l_bytes[l_i] = static_cast<unsigned char>(l_i * 31 + 7);
  ASSERT_TRUE(p_out.BeginWrite3dmChunk(g_anon, 1, 0));
  for (int l_i = 0; l_i < p_leaves; ++l_i) {
    ASSERT_TRUE(p_out.BeginWrite3dmChunk(g_anon, 1, 1));
    ASSERT_TRUE(p_out.BeginWrite3dmChunk(g_anon, 2, 0));
    // Every tenth leaf has 4000 bytes. The others vary between 1 and 700: leaf 1 has 38 and leaf
    // 19 would have 4 but is a tenth one.
    const std::size_t l_size = l_i % 10 == 9 ? 4000 : static_cast<std::size_t>(l_i * 37 % 700 + 1);
    // The start shifts with the leaf, so that leaves of equal length differ in content. At most 99
    // + 4000 bytes are reached, within the 5000.
    ASSERT_TRUE(p_out.WriteByte(l_size, l_bytes.data() + l_i % 100));
    ASSERT_TRUE(p_out.EndWrite3dmChunk());
    ASSERT_TRUE(p_out.EndWrite3dmChunk());
  }
  ASSERT_TRUE(p_out.EndWrite3dmChunk());
}

// The archive computes the CRCs of closed chunks in batches: whenever its bytes are looked at
// or handed out, they hold every closed chunk's CRC, the same as when they were computed at
// once, and a file written in pieces holds the same bytes.
TEST(PfArchiveChunk, CrcsOfClosedChunksAreInTheBytesWheneverTheyAreSeen) {
  for (const bool l_checked : {false, true}) {
    SCOPED_TRACE(l_checked ? "headers checked" : "headers not checked");
    pf::MemoryArchive l_out;
    // Set before the first chunk begins, since it decides which bytes the CRCs cover. Writer and
    // reader must agree on it.
    l_out.SetChunkHeaderCheck(l_checked);
    ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 1, 0));
    for (int l_i = 0; l_i < 150; ++l_i) {
      ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 2, 0));
      ASSERT_TRUE(l_out.WriteInt(l_i));
      ASSERT_TRUE(l_out.EndWrite3dmChunk());
      if (l_i == 100) {
        // Looked at with the outer chunk still open: the 101 closed ones are right.
        const std::vector<unsigned char> l_now = l_out.rawBytes();
        // Starts at 20, behind the header of the outer chunk, which is still open and has no CRC
        // yet.
        EXPECT_EQ(checkCrcs(l_now, 20, l_now.size(), l_checked), 101);
      }
    }
    ASSERT_TRUE(l_out.EndWrite3dmChunk());
    writeTree(l_out, 120);
    const std::vector<unsigned char> l_bytes = l_out.bytes();
    // The outer chunk and its 150, then the tree's root and two chunks for each of 120 leaves.
    EXPECT_EQ(checkCrcs(l_bytes, 0, l_bytes.size(), l_checked), 1 + 150 + 1 + 240);

    // A payload written in pieces has the CRC of the same bytes written at once.
    pf::MemoryArchive l_pieces;
    l_pieces.SetChunkHeaderCheck(l_checked);
    ASSERT_TRUE(l_pieces.BeginWrite3dmChunk(g_anon, 2, 0));
    for (int l_i = 0; l_i < 150; ++l_i) ASSERT_TRUE(l_pieces.WriteChar(l_bytes[l_i]));
    ASSERT_TRUE(l_pieces.EndWrite3dmChunk());
    pf::MemoryArchive l_once;
    l_once.SetChunkHeaderCheck(l_checked);
    ASSERT_TRUE(l_once.BeginWrite3dmChunk(g_anon, 2, 0));
    ASSERT_TRUE(l_once.WriteByte(150, l_bytes.data()));
    ASSERT_TRUE(l_once.EndWrite3dmChunk());
    EXPECT_EQ(l_pieces.bytes(), l_once.bytes());

    // Streamed to a file (handed out every 256 KB, chunks open across) and read back.
    const std::filesystem::path l_path =
        std::filesystem::temp_directory_path() /
        ("pf_geom_archive_crcs_" + std::to_string(::getpid()) + ".bin");
    pf::MemoryArchive l_memory;
    l_memory.SetChunkHeaderCheck(l_checked);
    // With 1500 leaves the 150 long ones alone hold 600,000 bytes, more than two pieces of 256 KB,
    // while the root stays open from the first byte to the last.
    writeTree(l_memory, 1500);
    {
      pf::FileArchive l_file(l_path, ON::write);
      l_file.SetChunkHeaderCheck(l_checked);
      writeTree(l_file, 1500);
      // Closed before the file is opened for reading, so that what is still held back has been
      // written.
      ASSERT_TRUE(l_file.Close());
    }
    pf::FileArchive l_in(l_path, ON::read);
    l_in.SetChunkHeaderCheck(l_checked);
    ASSERT_TRUE(l_in.IsOpen());
    const std::vector<unsigned char> l_memoryBytes = l_memory.bytes();
    EXPECT_EQ(l_in.SizeOfArchive(), l_memoryBytes.size());
    std::vector<unsigned char> l_fileBytes(l_memoryBytes.size());
    ASSERT_TRUE(l_in.ReadByte(l_fileBytes.size(), l_fileBytes.data()));
    std::filesystem::remove(l_path);
    EXPECT_TRUE(l_fileBytes == l_memoryBytes);
    EXPECT_EQ(checkCrcs(l_fileBytes, 0, l_fileBytes.size(), l_checked), 1 + 3000);
  }
}

// Long chunks join their parent's CRC by combining check sums; lengths 64 apart and lengths
// met again, in turn, give every chunk its own CRC, and a reader checks each of them.
TEST(PfArchiveChunk, LongChunksOfLengthsInTurnHoldTheirCrcs) {
  // The lengths differ by multiples of 64: 1164 is 1100 + 64 and 3148 is 1100 + 32 * 64. Some come
  // back after others have been used, so a value kept for one length must not serve for another.
  const std::vector<std::size_t> l_sizes = {1100, 1164, 1100, 1228, 1164, 3148, 1100, 1292, 1228};
  const std::vector<unsigned char> l_payload(4000, 0x5A);
  for (const bool l_checked : {false, true}) {
    SCOPED_TRACE(l_checked ? "headers checked" : "headers not checked");
    pf::MemoryArchive l_out;
    l_out.SetChunkHeaderCheck(l_checked);
    ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 1, 0));
    for (const std::size_t l_size : l_sizes) {
      ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 1, 0));
      // The long chunk lies in a container of its own, so its check sum is joined into a parent
      // that itself joins into the outer chunk.
      ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 2, 0));
      ASSERT_TRUE(l_out.WriteByte(l_size, l_payload.data()));
      ASSERT_TRUE(l_out.EndWrite3dmChunk());
      ASSERT_TRUE(l_out.EndWrite3dmChunk());
    }
    ASSERT_TRUE(l_out.EndWrite3dmChunk());
    const std::vector<unsigned char> l_bytes = l_out.bytes();
    // The outer chunk and two for each of the nine sizes, 19 in all.
    EXPECT_EQ(checkCrcs(l_bytes, 0, l_bytes.size(), l_checked),
              1 + 2 * static_cast<int>(l_sizes.size()));

    pf::MemoryArchive l_in(l_bytes.data(), l_bytes.size());
    l_in.SetChunkHeaderCheck(l_checked);
    int l_major = 0, l_minor = 0;
    ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
    for (const std::size_t l_size : l_sizes) {
      std::vector<unsigned char> l_read(l_size);
      ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
      ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
      ASSERT_TRUE(l_in.ReadByte(l_size, l_read.data()));
      EXPECT_TRUE(l_in.EndRead3dmChunk());
      EXPECT_TRUE(l_in.EndRead3dmChunk());
    }
    EXPECT_TRUE(l_in.EndRead3dmChunk());
  }
}

// A chain of chunks nested 20 deep, each level holding its child and then short chunks of
// every payload length from 0 to 40 bytes (a long one at some levels): every chunk holds its
// CRC, and a byte flipped in the deepest payload is refused first at the deepest chunk.
TEST(PfArchiveChunk, ChunksNestedDeepWithShortOnesAfterEachHoldTheirCrcs) {
  constexpr int l_depth = 20;
  const std::vector<unsigned char> l_payload(1500, 0xA7);
  for (const bool l_checked : {false, true}) {
    SCOPED_TRACE(l_checked ? "headers checked" : "headers not checked");
    pf::MemoryArchive l_out;
    l_out.SetChunkHeaderCheck(l_checked);
    for (int l_level = 0; l_level < l_depth; ++l_level)
      ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 1, l_level));
    // The start of the deepest chunk, needed below for both the flip and the expected error
    // offset: 20 headers of 20 bytes put it at 400.
    const std::uint64_t l_deepest = l_out.CurrentPosition();
    ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 2, 0));
    ASSERT_TRUE(l_out.WriteByte(7, l_payload.data()));
    ASSERT_TRUE(l_out.EndWrite3dmChunk());
    // Goes from the innermost level outwards, since chunks must be closed in the reverse order of
    // their beginning.
    for (int l_level = l_depth - 1; l_level >= 0; --l_level) {
      for (std::size_t l_size = 0; l_size <= 40; ++l_size) {
        ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 2, 1));
        ASSERT_TRUE(
            l_out.WriteByte(l_level % 5 == 0 && l_size == 40 ? 1500 : l_size, l_payload.data()));
        ASSERT_TRUE(l_out.EndWrite3dmChunk());
      }
      ASSERT_TRUE(l_out.EndWrite3dmChunk());
    }
    EXPECT_EQ(l_out.ChunkDepth(), 0);
    const std::vector<unsigned char> l_bytes = l_out.bytes();
    // The 20 levels, the deepest chunk and 41 chunks behind the child of each level: 841.
    EXPECT_EQ(checkCrcs(l_bytes, 0, l_bytes.size(), l_checked), l_depth + 1 + l_depth * 41);

    for (const bool l_flipped : {false, true}) {
      SCOPED_TRACE(l_flipped ? "deepest payload flipped" : "clean");
      pf::MemoryArchive l_in(l_bytes,
                             l_flipped ? pf::FaultPlan::FlipByte(l_deepest + 22) : pf::FaultPlan());
      l_in.SetChunkHeaderCheck(l_checked);
      int l_major = 0, l_minor = 0;
      for (int l_level = 0; l_level < l_depth; ++l_level) {
        ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
        EXPECT_EQ(l_minor, l_level);
      }
      ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
      EXPECT_EQ(l_in.BytesLeftInChunk(), 7u);
      // Nothing of the payload was read; ending the chunk checks the CRC of the skipped bytes all
      // the same.
      EXPECT_EQ(l_in.EndRead3dmChunk(), !l_flipped);
      for (int l_level = l_depth - 1; l_level >= 0; --l_level) {
        for (std::size_t l_size = 0; l_size <= 40; ++l_size) {
          ASSERT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor));
          // These chunks do not hold the flipped byte, so they pass even while the ones around
          // them fail.
          EXPECT_TRUE(l_in.EndRead3dmChunk());
        }
        // Each chunk around the flipped byte is wrong as well.
        EXPECT_EQ(l_in.EndRead3dmChunk(), !l_flipped);
      }
      // A chunk end that reports a mismatch still closes the chunk and moves behind it, or the
      // walk could not have come this far.
      EXPECT_TRUE(l_in.AtEnd());
      EXPECT_EQ(l_in.FirstError().has_value(), l_flipped);
      if (l_flipped) {
        EXPECT_NE(l_in.FirstError()->reason.find("CRC mismatch"), std::string::npos);
        // The outer chunks failed later and did not replace the first error.
        EXPECT_EQ(l_in.FirstError()->offset, l_deepest);
      }
    }
  }
}

// Wide strings of 0 to 40 characters, plain or with one character of another kind at each
// place: the stored bytes are the count of UTF-16 units and the units, read back the same; a
// lone surrogate anywhere fails the write and stores nothing.
TEST(PfArchiveString, WideStringsOfEveryLengthStoreTheirUnits) {
  // One character and what it must become. A character of 0 stands for a string without an odd
  // character and is no failure, although its units are empty too.
  struct Odd {
    const char* name;
    wchar_t character;
    std::vector<char16_t> units;  // none: the write fails
  };
  const std::vector<Odd> l_odds = {
      {"none", 0, {}},
      {"last below the surrogates", 0xD7FF, {0xD7FF}},
      {"first above the surrogates", 0xE000, {0xE000}},
      {"largest of the plane", 0xFFFF, {0xFFFF}},
      {"beyond the plane", 0x1F527, {0xD83D, 0xDD27}},
      {"lone surrogate", 0xDC00, {}},
      {"negative", static_cast<wchar_t>(-1), {}},
  };
  for (const Odd& l_odd : l_odds) {
    SCOPED_TRACE(l_odd.name);
    for (std::size_t l_size = 0; l_size <= 40; ++l_size) {
      // The odd character is tried at each place, since text may be converted in blocks and the
      // last few characters apart from them. The maximum gives the empty string its one pass.
      for (std::size_t l_at = 0; l_at < std::max<std::size_t>(l_size, 1); ++l_at) {
        if (l_odd.character == 0 && l_at > 0) break;
        SCOPED_TRACE("size " + std::to_string(l_size) + ", at " + std::to_string(l_at));
        std::wstring l_text;
        std::vector<char16_t> l_units;
        for (std::size_t l_i = 0; l_i < l_size; ++l_i) {
          // The characters change with the place and reach into three ranges of 256, so units in
          // the wrong order or with a lost high byte would show. Place 1 has 'a' + 7 + 0x100 =
          // 0x168.
          const wchar_t l_plain = static_cast<wchar_t>(L'a' + (l_i * 7) % 26 + (l_i % 3) * 0x100);
          if (l_odd.character != 0 && l_i == l_at) {
            l_text += l_odd.character;
            l_units.insert(l_units.end(), l_odd.units.begin(), l_odd.units.end());
          } else {
            l_text += l_plain;
            l_units.push_back(static_cast<char16_t>(l_plain));
          }
        }
        // An empty string has no place for the odd character, so it is written even in the rows
        // that otherwise fail.
        const bool l_valid = l_odd.character == 0 || !l_odd.units.empty() || l_size == 0;
        pf::MemoryArchive l_out;
        // Something before the string shows that a failed write leaves the earlier bytes alone. It
        // also puts the count at offset 4 and the units at 8.
        ASSERT_TRUE(l_out.WriteInt(7));
        EXPECT_EQ(l_out.WriteString(ON_wString(l_text.c_str())), l_valid);
        const std::vector<unsigned char> l_bytes = l_out.bytes();
        if (!l_valid) {
          EXPECT_EQ(l_bytes.size(), 4u);
          continue;
        }
        ASSERT_EQ(l_bytes.size(), 8 + 2 * l_units.size());
        EXPECT_EQ(u32At(l_bytes, 4), l_units.size());
        for (std::size_t l_u = 0; l_u < l_units.size(); ++l_u)
          EXPECT_EQ(l_bytes[8 + 2 * l_u] | l_bytes[9 + 2 * l_u] << 8, l_units[l_u]) << l_u;
        pf::MemoryArchive l_in(l_bytes);
        int l_seven = 0;
        ON_wString l_back(L"previous");
        ASSERT_TRUE(l_in.ReadInt(&l_seven) && l_in.ReadString(l_back));
        EXPECT_TRUE(l_back.Std() == l_text);
      }
    }
  }
}

// An archive works in one direction for its whole life. Ending a chunk when none is open is
// refused as well, in both modes.
TEST(PfArchiveMode, ReadsOfAWriterAndWritesOfAReaderFail) {
  pf::MemoryArchive l_out;
  int l_v = 0;
  EXPECT_TRUE(l_out.WriteMode());
  EXPECT_FALSE(l_out.ReadInt(&l_v));
  EXPECT_FALSE(l_out.EndWrite3dmChunk());
  pf::MemoryArchive l_in(std::vector<unsigned char>(4, 0));
  EXPECT_TRUE(l_in.ReadMode());
  EXPECT_FALSE(l_in.WriteInt(1));
  EXPECT_FALSE(l_in.EndRead3dmChunk());
  EXPECT_FALSE(l_in.WriteSize(std::size_t(1) << 33));
}

TEST(PfArchiveString, NarrowReadStopsAtTheFirstZeroAndInvalidTextIsRefused) {
  pf::MemoryArchive l_out;
  ASSERT_TRUE(l_out.WriteInt(6));
  // The literal holds six bytes with its own terminator: a, b, zero, c, d, zero. Together with the
  // count written before it this is a narrow string with a zero inside.
  ASSERT_TRUE(l_out.WriteByte(6, "ab\0cd"));
  // A lone surrogate in UTF-16.
  ASSERT_TRUE(l_out.WriteInt(1));
  ASSERT_TRUE(l_out.WriteShort(static_cast<unsigned short>(0xD800)));
  // Refused without storing anything, so the stored lone surrogate stays the last thing in the
  // archive.
  EXPECT_FALSE(l_out.WriteString(ON_wString(std::wstring(1, static_cast<wchar_t>(0xDC00)))));
  pf::MemoryArchive l_in(l_out.bytes());
  ON_String l_s;
  ASSERT_TRUE(l_in.ReadString(l_s));
  // The text ends at the first zero but the six bytes are consumed, or the next read would start
  // at the wrong place.
  EXPECT_EQ(l_s, "ab");
  ON_wString l_w(L"kept");
  EXPECT_FALSE(l_in.ReadString(l_w));
  EXPECT_EQ(l_w, L"kept");
  // 4 + 6 bytes of the first string. The refused one went back to the start of its count and not
  // just to its units.
  EXPECT_EQ(l_in.CurrentPosition(), 10u);
}

TEST(PfFileArchive, WritesAndReadsAFile) {
  // The process id keeps test processes that run at the same time from using one file.
  const std::filesystem::path l_path = std::filesystem::temp_directory_path() /
                                       ("pf_geom_archive_" + std::to_string(::getpid()) + ".bin");
  {
    pf::FileArchive l_out(l_path, ON::write);
    ASSERT_TRUE(l_out.IsOpen());
    ASSERT_TRUE(l_out.BeginWrite3dmChunk(g_anon, 1, 0));
    ASSERT_TRUE(l_out.WriteString(ON_wString(L"\u00e9")));
    ASSERT_TRUE(l_out.EndWrite3dmChunk());
    EXPECT_TRUE(l_out.Close());
  }
  // Header 20, count 4, one UTF-16 unit 2 and CRC 4.
  EXPECT_EQ(std::filesystem::file_size(l_path), 30u);
  pf::FileArchive l_in(l_path, ON::read);
  ASSERT_TRUE(l_in.IsOpen());
  int l_major = 0, l_minor = 0;
  ON_wString l_s;
  EXPECT_TRUE(l_in.BeginRead3dmChunk(g_anon, &l_major, &l_minor) && l_in.ReadString(l_s) &&
              l_in.EndRead3dmChunk());
  EXPECT_EQ(l_s, L"\u00e9");
  std::filesystem::remove(l_path);

  // The file has just been removed. An archive that could not be opened reports why through
  // FirstError, and reads on it fail instead of reaching for a file.
  pf::FileArchive l_missing(l_path, ON::read);
  EXPECT_FALSE(l_missing.IsOpen());
  ASSERT_TRUE(l_missing.FirstError());
  int l_v = 0;
  EXPECT_FALSE(l_missing.ReadInt(&l_v));
}

// Files of the sizes around the large-block threshold (2 MB pages) read back byte for byte;
// the blocks themselves are writable to their end.
TEST(PfFileArchive, ReadsFilesOfEverySizeAroundTheLargeBlocks) {
  for (std::size_t l_size :
       {std::size_t(0), std::size_t(1), std::size_t(4095), (std::size_t(4) << 20) - 1,
        std::size_t(4) << 20, (std::size_t(5) << 20) + 3}) {
    SCOPED_TRACE(l_size);
    pf::ByteBlock l_block = pf::allocateBytes(l_size);
    ASSERT_TRUE(l_block);
    // Writes the block up to its last byte. For size 0 the block must still exist and have one
    // byte to write to.
    std::memset(l_block.get(), 0x5A, std::max<std::size_t>(l_size, 1));

    const std::filesystem::path l_path =
        std::filesystem::temp_directory_path() /
        ("pf_geom_archive_size_" + std::to_string(::getpid()) + ".bin");
    std::vector<unsigned char> l_bytes(l_size);
    for (std::size_t l_i = 0; l_i < l_size; ++l_i)
      l_bytes[l_i] = static_cast<unsigned char>(l_i * 131 + (l_i >> 12));
    {
      pf::FileArchive l_out(l_path, ON::write);
      // With size 0 this is a write of nothing, which must succeed and leave an empty file that
      // can be opened.
      ASSERT_TRUE(l_out.WriteByte(l_size, l_bytes.data()));
      ASSERT_TRUE(l_out.Close());
    }
    pf::FileArchive l_in(l_path, ON::read);
    ASSERT_TRUE(l_in.IsOpen());
    EXPECT_EQ(l_in.SizeOfArchive(), l_size);
    std::vector<unsigned char> l_read(l_size);
    EXPECT_TRUE(l_in.ReadByte(l_size, l_read.data()));
    EXPECT_TRUE(l_read == l_bytes);
    EXPECT_TRUE(l_in.AtEnd());
    std::filesystem::remove(l_path);
  }
}

// Failures name the file as the caller names it, give the system's reason, and an offset only
// where one applies.
TEST(PfFileArchive, FailuresNameTheFileAndTheSystemsReason) {
  const std::filesystem::path l_dir = std::filesystem::temp_directory_path() /
                                      ("pf_geom_archive_dir_" + std::to_string(::getpid()));
  std::filesystem::create_directories(l_dir);
  const std::string l_missing = (l_dir / "missing.3dm").string();
  struct Row {
    const char* name;
    std::filesystem::path path;
    ON::archive_mode mode;
    // The name used in messages in place of the path; empty means the path itself.
    std::string shownAs;
    std::string text;
  } const l_rows[] = {
      {"missing", l_missing, ON::read, "",
       "cannot open " + l_missing + ": No such file or directory"},
      {"missing, named", l_missing, ON::read, "model.3dm",
       "cannot open model.3dm: No such file or directory"},
      {"folder", l_dir, ON::read, "", "cannot open " + l_dir.string() + ": not a regular file"},
      {"device", "/dev/zero", ON::read, "", "cannot open /dev/zero: not a regular file"},
      {"no folder", l_dir / "none" / "new.3dm", ON::write, "new.3dm",
       "cannot open new.3dm for writing: No such file or directory"},
      {"below a file", "/dev/null/new.3dm", ON::write, "",
       "cannot open /dev/null/new.3dm for writing: Not a directory"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The empty braces are a fault plan without faults; the name to show comes after it.
    pf::FileArchive l_archive(l_row.path, l_row.mode, {}, l_row.shownAs);
    EXPECT_FALSE(l_archive.IsOpen());
    ASSERT_TRUE(l_archive.FirstError());
    // Opening fails before there is a position, so the text must end with the reason and carry no
    // offset.
    EXPECT_FALSE(l_archive.FirstError()->hasOffset);
    EXPECT_EQ(l_archive.FirstError()->text(), l_row.text);
  }

  // A write the system refuses, named as the file it stands for, at the offset written.
  pf::FileArchive l_full("/dev/full", ON::write, {}, "model.3dm");
  ASSERT_TRUE(l_full.IsOpen());
  ASSERT_TRUE(l_full.BeginWrite3dmChunk(g_anon, 1, 0));
  ASSERT_TRUE(l_full.WriteInt(7));
  ASSERT_TRUE(l_full.EndWrite3dmChunk());
  // The few bytes written so far were held back, so the refusal shows only here. Callers have to
  // look at what Close answers to know that a file is whole.
  EXPECT_FALSE(l_full.Close());
  ASSERT_TRUE(l_full.FirstError());
  EXPECT_EQ(l_full.FirstError()->text(),
            "cannot write model.3dm: No space left on device at offset 0");
  std::filesystem::remove_all(l_dir);
}
}  // namespace

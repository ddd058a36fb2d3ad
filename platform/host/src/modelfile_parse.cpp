#include <platform/host/modelfile.h>

#include "modelfile_parts.h"

#include <platform/on/string.h>
#include <platform/on/utf16.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace pf {

using namespace modelfile;

namespace {

std::string hex(unsigned int p_value) {
  char l_text[16];
  std::snprintf(l_text, sizeof l_text, "0x%08X", p_value);
  return l_text;
}

// Reads a model file. The archive opens and closes the top-level chunks and checks each one's
// CRC before any of its values are read; what lies inside (values and inner chunks, which that
// check covers) is read straight from the bytes, refused with the archive's reasons.
class Reader {
 public:
  // p_bytes: what the archive reads (views are taken of them).
  Reader(ON_BinaryArchive& p_ar, const unsigned char* p_bytes, std::string p_file)
      : a_ar(p_ar), a_bytes(p_bytes), a_file(std::move(p_file)) {}

  [[noreturn]] void fail(std::string const& p_reason, std::uint64_t p_offset) {
    throw ModelFileError(a_file, p_reason, p_offset);
  }
  // The reason joined from p_parts (texts and numbers), built only when it is thrown.
  template <class... Parts>
  [[noreturn, gnu::cold, gnu::noinline]] void failAt(std::uint64_t p_offset,
                                                     const Parts&... p_parts) {
    std::string l_reason;
    (append(l_reason, p_parts), ...);
    fail(l_reason, p_offset);
  }
  [[noreturn]] void failArchive(std::string const& p_what) {
    if (auto const& l_error = a_ar.FirstError()) fail(l_error->reason, l_error->offset);
    fail(p_what, a_ar.CurrentPosition());
  }
  void check(bool p_ok, const char* p_what) {
    if (!p_ok) failArchive(std::string("cannot read ") + p_what);
  }

  // ---- Top level, through the archive ----
  // A number outside any chunk.
  unsigned int headerNumber() {
    unsigned int l_v = 0;
    check(a_ar.ReadInt(&l_v), "a number");
    return l_v;
  }
  // Opens the next top-level chunk and checks its CRC; its payload is read from here on.
  unsigned int beginTop() {
    const std::uint64_t l_at = a_ar.CurrentPosition();
    unsigned int l_type = 0;
    int l_major = 0;
    int l_minor = 0;
    check(a_ar.BeginRead3dmChunk(&l_type, &l_major, &l_minor), "a chunk");
    checkVersion(l_type, l_major, l_minor, l_at);
    check(a_ar.CheckChunkCrc(), "a chunk");
    a_pos = a_ar.CurrentPosition();
    a_end = a_pos + a_ar.BytesLeftInChunk();
    a_depth = 0;
    return l_type;
  }
  void endTop() { check(a_ar.EndRead3dmChunk(), "the end of a chunk"); }

  // ---- Inside a top-level chunk ----
  std::uint64_t position() const { return a_pos; }
  std::uint64_t left() const { return a_end - a_pos; }

  int i() {
    int l_v;
    take(&l_v, 4);
    return l_v;
  }
  unsigned int u() {
    unsigned int l_v;
    take(&l_v, 4);
    return l_v;
  }
  // A count, checked against the bytes left (each element takes at least p_min bytes).
  std::size_t count(std::size_t p_min) {
    const std::uint64_t l_at = a_pos;
    int l_v = i();
    if (l_v < 0 || static_cast<std::uint64_t>(l_v) * p_min > left())
      failAt(l_at, "bad count ", l_v);
    return static_cast<std::size_t>(l_v);
  }
  double d() {
    double l_v;
    doubles(&l_v, 1);
    return l_v;
  }
  // p_count doubles of a value.
  void doubles(double* p_values, std::size_t p_count) {
    take(p_values, 8 * p_count);
    noteFinite(p_values, p_count);
  }
  // p_count doubles of a list whose size was read.
  void doubleList(double* p_values, std::size_t p_count, const char* p_what) {
    if (p_count > left() / 8) failAt(a_pos, "cannot read ", p_what);
    if (p_count) doubles(p_values, p_count);
  }
  // Whether a number read since the last call was not finite.
  bool readNonFinite() { return std::exchange(a_nonFinite, false); }
  bool b() {
    unsigned char l_b;
    take(&l_b, 1);
    if (l_b > 1) failAt(a_pos - 1, "invalid bool value ", int(l_b));
    return l_b != 0;
  }
  ON_UUID id() {
    const unsigned char* const l_b = at(16);
    ON_UUID l_v;
    std::memcpy(&l_v.Data1, l_b, 4);
    std::memcpy(&l_v.Data2, l_b + 4, 2);
    std::memcpy(&l_v.Data3, l_b + 6, 2);
    std::memcpy(l_v.Data4, l_b + 8, 8);
    a_pos += 16;
    return l_v;
  }
  ON_wString ws() {
    ON_wString l_v;
    const std::uint64_t l_at = a_pos;
    const std::uint32_t l_n = u();
    if (std::uint64_t(l_n) * 2 > left())
      failAt(l_at, "string of ", l_n, " units longer than what is left");
    if (!storedUnitsToWide(a_bytes + a_pos, l_n, l_v)) failAt(l_at, "invalid UTF-16 string");
    a_pos += std::uint64_t(l_n) * 2;
    return l_v;
  }
  ON_3dPoint point() {
    double l_d[3];
    doubles(l_d, 3);
    return ON_3dPoint(l_d[0], l_d[1], l_d[2]);
  }
  ON_2dPoint point2d() {
    double l_d[2];
    doubles(l_d, 2);
    return ON_2dPoint(l_d[0], l_d[1]);
  }
  ON_3dVector vector() {
    double l_d[3];
    doubles(l_d, 3);
    return ON_3dVector(l_d[0], l_d[1], l_d[2]);
  }
  ON_Plane plane() {
    double l_d[16];
    doubles(l_d, 16);
    return planeOf(l_d);
  }
  // A plane of finite values (what is not finite could not be saved again), else refused as an
  // invalid p_what.
  ON_Plane finitePlane(const char* p_what) {
    const std::uint64_t l_at = a_pos;
    double l_d[16];
    doubles(l_d, 16);
    if (!std::all_of(std::begin(l_d), std::end(l_d), [](double p) { return std::isfinite(p); }))
      failAt(l_at, "invalid ", p_what);
    return planeOf(l_d);
  }
  ON_Line line() {
    double l_d[6];
    doubles(l_d, 6);
    return ON_Line(ON_3dPoint(l_d[0], l_d[1], l_d[2]), ON_3dPoint(l_d[3], l_d[4], l_d[5]));
  }
  ON_Xform xform() {
    ON_Xform l_v;
    doubles(&l_v.m_xform[0][0], 16);
    return l_v;
  }
  ON_Interval interval() {
    double l_d[2];
    doubles(l_d, 2);
    ON_Interval l_v;
    l_v.Set(l_d[0], l_d[1]);
    return l_v;
  }
  ON_Arc arc() {
    double l_d[19];
    doubles(l_d, 19);
    ON_Arc l_v;
    l_v.plane = planeOf(l_d);
    l_v.radius = l_d[16];
    l_v.m_angle.Set(l_d[17], l_d[18]);
    return l_v;
  }
  ON_BoundingBox box() {
    double l_d[6];
    doubles(l_d, 6);
    ON_BoundingBox l_v;
    l_v.m_min = ON_3dPoint(l_d[0], l_d[1], l_d[2]);
    l_v.m_max = ON_3dPoint(l_d[3], l_d[4], l_d[5]);
    return l_v;
  }
  ON_UnitSystem units() {
    const std::uint64_t l_at = a_pos;
    const std::uint32_t l_unit = u();
    const double l_scale = d();
    const std::uint32_t l_n = u();
    if (!ON::IsUnitSystem(static_cast<int>(l_unit)))
      fail("invalid unit system " + std::to_string(l_unit), l_at);
    if (std::uint64_t(l_n) * 2 > left()) fail("unit name longer than what is left", l_at);
    ON_UnitSystem l_v;
    if (!storedUnitsToWide(a_bytes + a_pos, l_n, l_v.m_custom_unit_name))
      fail("invalid UTF-16 string", l_at);
    a_pos += std::uint64_t(l_n) * 2;
    l_v.m_unit_system = ON::UnitSystem(static_cast<int>(l_unit));
    l_v.m_custom_unit_scale = l_scale;
    return l_v;
  }
  // A size, then the elements: p_size bytes each, stored by p_store(element, bytes).
  template <class T, class Store>
  void array(ON_SimpleArray<T>& p_array, std::size_t p_size, Store&& p_store) {
    const std::uint64_t l_at = a_pos;
    const std::uint32_t l_n = u();
    if (std::uint64_t(l_n) * p_size > left())
      failAt(l_at, "array of ", l_n, " elements longer than what is left");
    ON_SimpleArray<T> l_items;
    l_items.SetCount(static_cast<int>(l_n));
    const unsigned char* l_b = a_bytes + a_pos;
    for (T& l_item : l_items) {
      p_store(l_item, l_b);
      l_b += p_size;
    }
    a_pos += std::uint64_t(l_n) * p_size;
    p_array = std::move(l_items);
  }
  void ints(ON_SimpleArray<int>& p_array) {
    array(p_array, 4, [](int& p_item, const unsigned char* p_b) { std::memcpy(&p_item, p_b, 4); });
  }
  void points(ON_SimpleArray<ON_3dPoint>& p_array) {
    array(p_array, 24, [this](ON_3dPoint& p_item, const unsigned char* p_b) {
      double l_d[3];
      std::memcpy(l_d, p_b, sizeof l_d);
      noteFinite(l_d, 3);
      p_item = ON_3dPoint(l_d[0], l_d[1], l_d[2]);
    });
  }
  // An int that must be one of the values (an enumeration stored as its number).
  template <std::size_t N>
  int oneOf(const int (&p_values)[N], const char* p_what) {
    const std::uint64_t l_at = a_pos;
    const int l_v = i();
    bool l_found = false;
    for (const int l_value : p_values) l_found = l_found || l_v == l_value;
    if (!l_found) failAt(l_at, "bad ", p_what, " ", l_v);
    return l_v;
  }
  std::vector<unsigned char> bytes(std::size_t p_count) {
    std::vector<unsigned char> l_v(p_count);
    if (p_count) take(l_v.data(), p_count);
    return l_v;
  }
  // The next p_count bytes, passed over (not copied).
  const unsigned char* skip(std::size_t p_count) {
    const unsigned char* const l_bytes = at(p_count);
    a_pos += p_count;
    return l_bytes;
  }
  // The rest of the innermost chunk's payload, not copied (the end of the chunk passes it).
  ByteView restOfChunk() const {
    return ByteView(a_bytes + a_pos, static_cast<std::size_t>(left()));
  }

  // Opens the next inner chunk, which must have the typecode.
  void begin(unsigned int p_expected) {
    const std::uint64_t l_at = a_pos;
    if (left() < 20) failAt(l_at, "chunk header past the end of its parent chunk");
    std::uint32_t l_type;
    std::uint64_t l_length;
    std::int32_t l_version[2];
    std::memcpy(&l_type, a_bytes + a_pos, 4);
    std::memcpy(&l_length, a_bytes + a_pos + 4, 8);
    if (l_length < 12) failAt(l_at, "chunk ", hex(l_type), " has an impossible length ", l_length);
    if (l_length > left() - 12)
      failAt(l_at, "chunk ", hex(l_type), " larger than its parent chunk");
    std::memcpy(l_version, a_bytes + a_pos + 12, 8);
    if (l_type != p_expected)
      failAt(l_at, "chunk ", hex(l_type), " where ", hex(p_expected), " was expected");
    checkVersion(l_type, l_version[0], l_version[1], l_at);
    a_ends.at(a_depth++) = a_end;
    a_end = l_at + 12 + l_length - 4;
    a_pos = l_at + 20;
  }
  // Closes the innermost inner chunk, skipping what was not read.
  void end() {
    a_pos = a_end + 4;
    a_end = a_ends[--a_depth];
  }

 private:
  void checkVersion(unsigned int p_type, int p_major, int p_minor, std::uint64_t p_at) {
    if (p_major > 1)
      failAt(p_at, "chunk ", hex(p_type), " version ", p_major, ".", p_minor, " is newer than 1");
  }
  // The next p_count bytes, refused past the end of the chunk.
  const unsigned char* at(std::size_t p_count) {
    if (p_count > left()) failAt(a_pos, "read past the end of a chunk");
    return a_bytes + a_pos;
  }
  void take(void* p_to, std::size_t p_count) {
    std::memcpy(p_to, at(p_count), p_count);
    a_pos += p_count;
  }
  void noteFinite(const double* p_values, std::size_t p_count) {
    for (std::size_t l_i = 0; l_i < p_count; ++l_i)
      if (!std::isfinite(p_values[l_i])) a_nonFinite = true;
  }
  static void append(std::string& p_to, const char* p_text) { p_to += p_text; }
  static void append(std::string& p_to, const std::string& p_text) { p_to += p_text; }
  template <class N, class = std::enable_if_t<std::is_arithmetic_v<N>>>
  static void append(std::string& p_to, N p_n) {
    p_to += std::to_string(p_n);
  }
  static ON_Plane planeOf(const double* p_d) {
    ON_Plane l_v;
    l_v.origin = ON_3dPoint(p_d[0], p_d[1], p_d[2]);
    l_v.xaxis = ON_3dVector(p_d[3], p_d[4], p_d[5]);
    l_v.yaxis = ON_3dVector(p_d[6], p_d[7], p_d[8]);
    l_v.zaxis = ON_3dVector(p_d[9], p_d[10], p_d[11]);
    l_v.plane_equation = ON_PlaneEquation(p_d[12], p_d[13], p_d[14], p_d[15]);
    return l_v;
  }

  ON_BinaryArchive& a_ar;
  const unsigned char* a_bytes;
  std::string a_file;
  std::uint64_t a_pos = 0;
  bool a_nonFinite = false;
  std::uint64_t a_end = 0;
  // The ends of the chunks around the innermost (the format nests them three deep at most).
  std::array<std::uint64_t, 4> a_ends{};
  std::size_t a_depth = 0;
};

// The image's user-data records, handed out in blocks so that each object's records lie
// together and stay where they are while the image grows; and the layers the objects name.
class RecordBlocks {
 public:
  explicit RecordBlocks(ModelImage& p_image) : a_image(p_image) {}
  // The p_count records of one object, each read by p_readOne(record) into room of their own.
  template <class ReadOne>
  ModelImage::UserDataRecords read(std::size_t p_count, ReadOne&& p_readOne) {
    if (p_count == 0) return {};
    if (p_count <= blockSize) {
      ModelImage::UserDataRecord* const l_first = room(p_count);
      for (std::size_t l_i = 0; l_i < p_count; ++l_i) p_readOne(l_first[l_i]);
      return {l_first, p_count};
    }
    // More than a block holds (no writer makes as many): read one by one first, so that a count
    // the file cannot hold is refused at the first record missing, before any room is taken.
    a_scratch.clear();
    for (std::size_t l_i = 0; l_i < p_count; ++l_i) p_readOne(a_scratch.emplace_back());
    ModelImage::UserDataRecord* const l_first = room(p_count);
    std::move(a_scratch.begin(), a_scratch.end(), l_first);
    return {l_first, p_count};
  }

  // The lowest and highest layer index of the objects read.
  void sawLayer(int p_layer) {
    a_lowestLayer = std::min(a_lowestLayer, p_layer);
    a_highestLayer = std::max(a_highestLayer, p_layer);
  }
  bool layersWithin(int p_count) const { return a_lowestLayer >= 0 && a_highestLayer < p_count; }

 private:
  static constexpr std::size_t blockSize = 1024;
  // Room for p_count records together.
  ModelImage::UserDataRecord* room(std::size_t p_count) {
    if (p_count > a_left) {
      const std::size_t l_size = std::max(p_count, blockSize);
      a_image.userDataBlocks.emplace_back(new ModelImage::UserDataRecord[l_size]);
      a_next = a_image.userDataBlocks.back().get();
      a_left = l_size;
    }
    ModelImage::UserDataRecord* const l_first = a_next;
    a_next += p_count;
    a_left -= p_count;
    return l_first;
  }

  int a_lowestLayer = 0;
  int a_highestLayer = 0;
  ModelImage& a_image;
  ModelImage::UserDataRecord* a_next = nullptr;
  std::size_t a_left = 0;
  std::vector<ModelImage::UserDataRecord> a_scratch;
};

std::unique_ptr<ON_Curve> readCurve(Reader& p_r, int p_depth) {
  const std::uint64_t l_at = p_r.position();
  const int l_type = p_r.i();
  switch (l_type) {
    case 1: {
      auto l_curve = std::make_unique<ON_LineCurve>();
      l_curve->m_line = p_r.line();
      l_curve->m_t = p_r.interval();
      return l_curve;
    }
    case 2: {
      auto l_curve = std::make_unique<ON_ArcCurve>();
      l_curve->m_arc = p_r.arc();
      l_curve->m_t = p_r.interval();
      return l_curve;
    }
    case 3: {
      auto l_curve = std::make_unique<ON_PolylineCurve>();
      p_r.points(l_curve->m_pline);
      return l_curve;
    }
    case 4: {
      auto l_curve = std::make_unique<ON_NurbsCurve>();
      l_curve->m_order = p_r.i();
      l_curve->m_cv_count = p_r.i();
      l_curve->m_is_rat = p_r.b();
      l_curve->m_cv.resize(p_r.count(8));
      p_r.doubleList(l_curve->m_cv.data(), l_curve->m_cv.size(), "control points");
      l_curve->m_knot.resize(p_r.count(8));
      p_r.doubleList(l_curve->m_knot.data(), l_curve->m_knot.size(), "knots");
      return l_curve;
    }
    case 5: {
      if (p_depth > 32) p_r.fail("curves nested too deep", l_at);
      auto l_curve = std::make_unique<ON_PolyCurve>();
      const std::size_t l_count = p_r.count(4);
      for (std::size_t i = 0; i < l_count; ++i) {
        const std::uint64_t l_segmentAt = p_r.position();
        std::unique_ptr<ON_Curve> l_segment = readCurve(p_r, p_depth + 1);
        if (!l_curve->Append(l_segment.get()))
          p_r.fail("poly-curve segment " + std::to_string(i) + " is not a valid curve",
                   l_segmentAt);
        l_segment.release();
      }
      return l_curve;
    }
    default:
      p_r.fail("unknown curve type " + std::to_string(l_type), l_at);
  }
}

std::unique_ptr<ON_Geometry> readGeometry(Reader& p_r, int p_kind, std::uint64_t p_at) {
  switch (p_kind) {
    case Format::point:
      return std::make_unique<ON_Point>(p_r.point());
    case Format::curve:
      return readCurve(p_r, 0);
    case Format::brep: {
      auto l_brep = std::make_unique<ON_Brep>();
      const std::size_t l_count = p_r.count(4);
      // What a face takes of the file at the least (its kind, plane, polygon count and values),
      // so that the room made for the faces never outgrows what is left to read.
      constexpr std::uint64_t l_faceBytes = 4 + 16 * 8 + 4 + 2 * 8 + 6 * 8 + 8 + 3 * 3 * 8 + 3 * 8;
      l_brep->m_faces.reserve(
          static_cast<std::size_t>(std::min<std::uint64_t>(l_count, p_r.left() / l_faceBytes)));
      for (std::size_t f = 0; f < l_count; ++f) {
        ON_Brep::Face l_face;
        const std::uint64_t l_faceAt = p_r.position();
        p_r.readNonFinite();
        const int l_faceKind = p_r.i();
        if (l_faceKind < 1 || l_faceKind > 3)
          p_r.fail("unknown face kind " + std::to_string(l_faceKind), l_faceAt);
        l_face.kind = static_cast<ON_Brep::FaceKind>(l_faceKind);
        l_face.plane = p_r.plane();
        const std::size_t l_points = p_r.count(24);
        l_face.polygon.reserve(l_points);
        for (std::size_t i = 0; i < l_points; ++i) l_face.polygon.push_back(p_r.point());
        l_face.outerRadius = p_r.d();
        l_face.innerRadius = p_r.d();
        l_face.axisSegment = p_r.line();
        l_face.radius = p_r.d();
        l_face.centre = p_r.point();
        l_face.axis = p_r.vector();
        l_face.start = p_r.vector();
        l_face.sweep = p_r.d();
        l_face.majorRadius = p_r.d();
        l_face.minorRadius = p_r.d();
        // Every value is saved, those the face's kind does not use too.
        if (p_r.readNonFinite()) p_r.fail("face with a number that is not finite", l_faceAt);
        l_brep->m_faces.push_back(std::move(l_face));
      }
      return l_brep;
    }
    case Format::mesh: {
      auto l_mesh = std::make_unique<ON_Mesh>();
      p_r.points(l_mesh->m_V);
      return l_mesh;
    }
    case Format::instance: {
      auto l_ref = std::make_unique<ON_InstanceRef>();
      l_ref->m_instance_definition_uuid = p_r.id();
      l_ref->m_xform = p_r.xform();
      l_ref->m_bbox = p_r.box();
      return l_ref;
    }
    case Format::dot: {
      auto l_dot = std::make_unique<ON_TextDot>();
      l_dot->m_point = p_r.point();
      l_dot->m_text = p_r.ws();
      return l_dot;
    }
    case Format::text: {
      auto l_text = std::make_unique<ON_TextEntity2>();
      l_text->m_plane = p_r.plane();
      l_text->m_text = p_r.ws();
      l_text->m_height = p_r.d();
      return l_text;
    }
    case Format::leader: {
      auto l_leader = std::make_unique<ON_Leader2>();
      l_leader->m_plane = p_r.plane();
      const std::size_t l_count = p_r.count(16);
      for (std::size_t i = 0; i < l_count; ++i) {
        l_leader->m_points.Append(p_r.point2d());
      }
      l_leader->m_text = p_r.ws();
      return l_leader;
    }
    default:
      p_r.fail("unknown object kind " + std::to_string(p_kind), p_at);
  }
}

void readAttributes(Reader& p_r, ON_3dmObjectAttributes& p_a) {
  p_r.begin(Format::Attributes);
  p_a.m_uuid = p_r.id();
  p_a.m_name = p_r.ws();
  p_a.m_layer_index = p_r.i();
  p_a.m_linetype_index = p_r.i();
  p_a.m_material_index = p_r.i();
  using Kinds = ON_ObjectKinds;
  p_a.SetMode(static_cast<Kinds::object_mode>(p_r.oneOf(
      {Kinds::normal_object, Kinds::hidden_object, Kinds::locked_object, Kinds::idef_object},
      "object mode")));
  p_a.m_bVisible = p_r.b();
  p_a.m_color = ON_Color(p_r.u());
  p_a.m_plot_color = ON_Color(p_r.u());
  p_a.m_plot_weight_mm = p_r.d();
  p_a.SetColorSource(static_cast<Kinds::object_color_source>(
      p_r.oneOf({Kinds::color_from_layer, Kinds::color_from_object, Kinds::color_from_material,
                 Kinds::color_from_parent},
                "colour source")));
  p_a.SetLinetypeSource(static_cast<Kinds::object_linetype_source>(p_r.oneOf(
      {Kinds::linetype_from_layer, Kinds::linetype_from_object, Kinds::linetype_from_parent},
      "linetype source")));
  p_a.SetMaterialSource(static_cast<Kinds::object_material_source>(p_r.oneOf(
      {Kinds::material_from_layer, Kinds::material_from_object, Kinds::material_from_parent},
      "material source")));
  p_a.SetPlotColorSource(static_cast<Kinds::plot_color_source>(
      p_r.oneOf({Kinds::plot_color_from_layer, Kinds::plot_color_from_object,
                 Kinds::plot_color_from_display, Kinds::plot_color_from_parent},
                "plot colour source")));
  p_a.SetPlotWeightSource(static_cast<Kinds::plot_weight_source>(
      p_r.oneOf({Kinds::plot_weight_from_layer, Kinds::plot_weight_from_object,
                 Kinds::plot_weight_from_parent},
                "plot weight source")));
  p_r.ints(p_a.m_group);
  const std::size_t l_strings = p_r.count(8);
  for (std::size_t i = 0; i < l_strings; ++i) {
    ON_wString l_key = p_r.ws();
    ON_wString l_value = p_r.ws();
    p_a.SetUserString(l_key, l_value);
  }
  p_r.end();
}

// Reads the next object into p_record, in its place (the attributes are not copied).
// The pages of the views chunk: a page needs a name and a positive size; a detail a rectangle
// with area, a valid camera and a positive scale.
void readPages(Reader& p_r, std::vector<ModelImage::Page>& p_pages) {
  const std::size_t l_count = p_r.count(24);
  for (std::size_t l_i = 0; l_i < l_count; ++l_i) {
    const std::uint64_t l_at = p_r.position();
    ModelImage::Page& l_page = p_pages.emplace_back();
    l_page.name = p_r.ws();
    l_page.size.m_width_mm = p_r.d();
    l_page.size.m_height_mm = p_r.d();
    if (l_page.name.IsEmpty() || !(l_page.size.m_width_mm > 0.0) ||
        !(l_page.size.m_height_mm > 0.0) || !std::isfinite(l_page.size.m_width_mm) ||
        !std::isfinite(l_page.size.m_height_mm))
      p_r.failAt(l_at, "invalid page");
    const std::size_t l_details = p_r.count(112);
    for (std::size_t l_d = 0; l_d < l_details; ++l_d) {
      const std::uint64_t l_detailAt = p_r.position();
      ModelImage::Detail& l_detail = l_page.details.emplace_back();
      double l_values[14];
      p_r.doubles(l_values, 14);
      const bool l_finite = std::all_of(std::begin(l_values), std::end(l_values),
                                        [](double p) { return std::isfinite(p); });
      l_detail.corner0 = ON_2dPoint(l_values[0], l_values[1]);
      l_detail.corner1 = ON_2dPoint(l_values[2], l_values[3]);
      l_detail.viewport.SetTarget(ON_3dPoint(l_values[4], l_values[5], l_values[6]));
      const bool l_direction =
          l_detail.viewport.SetCameraDirection(ON_3dVector(l_values[7], l_values[8], l_values[9]));
      const bool l_up =
          l_detail.viewport.SetCameraUp(ON_3dVector(l_values[10], l_values[11], l_values[12]));
      const bool l_scale = l_detail.viewport.SetScale(l_values[13]);
      if (!l_finite || !l_direction || !l_up || !l_scale || !l_detail.viewport.IsValidCamera() ||
          l_detail.corner0.x == l_detail.corner1.x || l_detail.corner0.y == l_detail.corner1.y)
        p_r.failAt(l_detailAt, "invalid detail view");
    }
  }
}

void readObject(Reader& p_r, RecordBlocks& p_blocks, ModelImage::ObjectRecord& p_record) {
  p_r.begin(Format::Object);
  const std::uint64_t l_kindAt = p_r.position();
  p_record.kind = p_r.i();
  if (p_record.kind < Format::point || p_record.kind > Format::leader)
    p_r.fail("unknown object kind " + std::to_string(p_record.kind), l_kindAt);
  readAttributes(p_r, p_record.attributes);
  p_blocks.sawLayer(p_record.attributes.m_layer_index);
  p_r.begin(Format::Geometry);
  const std::uint64_t l_geometryAt = p_r.position();
  p_r.readNonFinite();
  p_record.geometry = readGeometry(p_r, p_record.kind, l_kindAt);
  // Every number is saved again, whether the geometry's kind uses it or not.
  if (p_r.readNonFinite()) p_r.fail("geometry with a number that is not finite", l_geometryAt);
  p_r.end();
  const std::size_t l_count = p_r.count(4);
  p_record.userData = p_blocks.read(l_count, [&](ModelImage::UserDataRecord& p_ud) {
    p_r.begin(Format::UserData);
    p_ud.classId = p_r.id();
    p_ud.userDataId = p_r.id();
    p_ud.applicationId = p_r.id();
    p_ud.copyCount = p_r.i();
    const std::uint64_t l_xformAt = p_r.position();
    p_ud.storedXform = p_r.skip(128);
    const ON_Xform l_xform = p_ud.xform();
    if (!std::all_of(&l_xform.m_xform[0][0], &l_xform.m_xform[0][0] + 16,
                     [](double p) { return std::isfinite(p); }))
      p_r.failAt(l_xformAt, "invalid user data transform");
    p_r.begin(Format::UserDataBytes);
    p_ud.bytes = p_r.restOfChunk();
    p_r.end();
    p_r.end();
  });
  p_r.end();
}

ON_Layer readLayer(Reader& p_r, bool& p_deleted) {
  ON_Layer l_layer;
  l_layer.m_layer_id = p_r.id();
  l_layer.m_parent_layer_id = p_r.id();
  l_layer.m_name = p_r.ws();
  l_layer.m_linetype_index = p_r.i();
  l_layer.m_color = ON_Color(p_r.u());
  l_layer.m_plot_color = ON_Color(p_r.u());
  l_layer.m_bVisible = p_r.b();
  l_layer.m_bLocked = p_r.b();
  p_deleted = p_r.b();
  return l_layer;
}

// Refuses definitions that hold instances of themselves, directly or through others: the
// first definition found on a cycle is named, at its offset.
void checkDefinitionCycles(Reader& p_r, const std::vector<ModelImage::Definition>& p_defs,
                           const std::vector<std::uint64_t>& p_offsets) {
  std::map<ON_UUID, std::size_t> l_index;
  for (std::size_t l_i = 0; l_i < p_defs.size(); ++l_i)
    l_index.emplace(p_defs[l_i].settings.m_uuid, l_i);
  std::vector<std::vector<std::size_t>> l_holds(p_defs.size());
  for (std::size_t l_i = 0; l_i < p_defs.size(); ++l_i)
    for (auto const& l_object : p_defs[l_i].objects)
      if (auto* l_ref = ON_InstanceRef::Cast(l_object.geometry.get())) {
        auto const l_it = l_index.find(l_ref->m_instance_definition_uuid);
        if (l_it != l_index.end()) l_holds[l_i].push_back(l_it->second);
      }
  // Depth-first, without recursion: 0 unseen, 1 on the path, 2 done.
  std::vector<int> l_state(p_defs.size(), 0);
  for (std::size_t l_root = 0; l_root < p_defs.size(); ++l_root) {
    if (l_state[l_root]) continue;
    std::vector<std::pair<std::size_t, std::size_t>> l_path{{l_root, 0}};
    l_state[l_root] = 1;
    while (!l_path.empty()) {
      auto& [l_def, l_next] = l_path.back();
      if (l_next == l_holds[l_def].size()) {
        l_state[l_def] = 2;
        l_path.pop_back();
        continue;
      }
      const std::size_t l_held = l_holds[l_def][l_next++];
      if (l_state[l_held] == 1)
        p_r.fail("definition " + uuidText(p_defs[l_held].settings.m_uuid) +
                     " holds an instance of itself",
                 p_offsets[l_held]);
      if (l_state[l_held] == 0) {
        l_state[l_held] = 1;
        l_path.emplace_back(l_held, 0);
      }
    }
  }
}

}  // namespace

namespace {
ModelImage parseBytes(const unsigned char* p_bytes, std::size_t p_size, const std::string& p_name);
}

ModelImage ModelFile::parse(const std::vector<unsigned char>& p_bytes, const std::string& p_name) {
  // The image keeps a copy of the bytes, which its records view.
  ByteBlock l_copy = allocateBytes(p_bytes.size());
  if (!p_bytes.empty()) std::memcpy(l_copy.get(), p_bytes.data(), p_bytes.size());
  std::shared_ptr<const unsigned char> l_bytes(l_copy.release(), FreeBytes());
  ModelImage l_image = parseBytes(l_bytes.get(), p_bytes.size(), p_name);
  l_image.fileBytes = std::move(l_bytes);
  return l_image;
}

namespace {
ModelImage parseBytes(const unsigned char* p_bytes, std::size_t p_size, const std::string& p_name) {
  // The records' geometry shares heap blocks.
  ObjectBlocks l_objectBlocks;
  MemoryArchive l_archive(p_bytes, p_size);
  Reader l_r(l_archive, p_bytes, p_name);
  char l_magic[8] = {};
  if (!l_archive.ReadByte(8, l_magic) || std::memcmp(l_magic, Format::Magic, 8) != 0)
    l_r.fail("not a model file (no TWHMODEL mark)", 0);
  const unsigned int l_number = l_r.headerNumber();
  if (l_number > Format::Number)
    l_r.fail(
        "format " + std::to_string(l_number) + " is newer than " + std::to_string(Format::Number),
        8);
  l_archive.SetChunkHeaderCheck(l_number >= 2);

  ModelImage l_image;
  RecordBlocks l_blocks(l_image);
  std::vector<std::uint64_t> l_definitionOffsets;
  bool l_end = false;
  bool l_sawLayers = false;
  while (!l_end) {
    if (l_archive.AtEnd())
      l_r.fail("truncated: the end chunk is missing", l_archive.CurrentPosition());
    const std::uint64_t l_chunkAt = l_archive.CurrentPosition();
    const unsigned int l_type = l_r.beginTop();
    switch (l_type) {
      case Format::Properties:
        l_image.units.m_unit_system = l_r.units();
        l_image.units.m_absolute_tolerance = l_r.d();
        l_image.units.m_angle_tolerance = l_r.d();
        l_image.units.m_relative_tolerance = l_r.d();
        break;
      case Format::Layers: {
        l_sawLayers = true;
        const std::size_t l_count = l_r.count(16);
        for (std::size_t i = 0; i < l_count; ++i) {
          ModelImage::Layer l_layer;
          l_layer.settings = readLayer(l_r, l_layer.deleted);
          l_image.layers.push_back(l_layer);
        }
        const std::uint64_t l_at = l_r.position();
        l_image.currentLayer = l_r.i();
        if (l_image.currentLayer < 0 || l_image.currentLayer >= static_cast<int>(l_count))
          l_r.fail("bad current layer " + std::to_string(l_image.currentLayer), l_at);
        break;
      }
      case Format::Definitions: {
        const std::size_t l_count = l_r.count(16);
        for (std::size_t i = 0; i < l_count; ++i) {
          ModelImage::Definition l_def;
          l_definitionOffsets.push_back(l_r.position());
          l_def.settings.m_uuid = l_r.id();
          l_def.settings.m_name = l_r.ws();
          l_def.settings.m_description = l_r.ws();
          l_def.settings.m_us = l_r.units();
          l_def.settings.m_idef_update_type = static_cast<ON_InstanceDefinition::IDEF_UPDATE_TYPE>(
              l_r.oneOf({ON_InstanceDefinition::static_def, ON_InstanceDefinition::embedded_def,
                         ON_InstanceDefinition::linked_and_embedded_def,
                         ON_InstanceDefinition::linked_def},
                        "definition update type"));
          l_def.settings.m_source_archive = l_r.ws();
          l_def.deleted = l_r.b();
          const std::size_t l_objects = l_r.count(4);
          for (std::size_t k = 0; k < l_objects; ++k)
            readObject(l_r, l_blocks, l_def.objects.emplace_back());
          l_image.definitions.push_back(std::move(l_def));
        }
        break;
      }
      case Format::Objects: {
        const std::size_t l_count = l_r.count(4);
        l_image.objects.reserve(l_count);
        for (std::size_t i = 0; i < l_count; ++i)
          readObject(l_r, l_blocks, l_image.objects.emplace_back());
        break;
      }
      case Format::Views:
        l_image.constructionPlane = l_r.finitePlane("construction plane");
        readPages(l_r, l_image.pages);
        break;
      case Format::PlugIns: {
        const std::size_t l_count = l_r.count(24);
        for (std::size_t i = 0; i < l_count; ++i) {
          ModelImage::PlugInRecord l_record;
          l_record.id = l_r.id();
          l_record.name = l_r.ws();
          const std::size_t l_size = l_r.count(1);
          l_record.bytes = l_r.bytes(l_size);
          l_image.plugIns.push_back(std::move(l_record));
        }
        break;
      }
      case Format::End:
        l_end = true;
        break;
      default:
        // Chunks of other ranges are skipped; the format's own range holds nothing unknown.
        if ((l_type & 0xFFFF0000u) == Format::TopLevelRange)
          l_r.fail("unknown chunk " + hex(l_type), l_chunkAt);
        l_image.skipped.push_back({l_type, l_chunkAt});
        break;
    }
    l_r.endTop();
  }
  checkDefinitionCycles(l_r, l_image.definitions, l_definitionOffsets);
  if (!l_sawLayers || l_image.layers.empty()) {
    ModelImage::Layer l_default;
    l_default.settings.m_name = L"Default";
    l_image.layers.push_back(l_default);
    l_image.currentLayer = 0;
  }
  // Layer indices of the objects must name a file layer (looked for when one does not).
  if (l_blocks.layersWithin(static_cast<int>(l_image.layers.size()))) return l_image;
  auto l_checkLayers = [&](const std::vector<ModelImage::ObjectRecord>& p_objects) {
    for (auto const& l_object : p_objects)
      if (l_object.attributes.m_layer_index < 0 ||
          l_object.attributes.m_layer_index >= static_cast<int>(l_image.layers.size()))
        l_r.fail("object " + uuidText(l_object.attributes.m_uuid) + " names layer " +
                     std::to_string(l_object.attributes.m_layer_index) + " which the file lacks",
                 0);
  };
  l_checkLayers(l_image.objects);
  for (auto const& l_def : l_image.definitions) l_checkLayers(l_def.objects);
  return l_image;
}
}  // namespace

namespace {
// The room of the last file read, kept for the next read of a file that fits (up to 1 GB, the
// most a read asks for before it grows): fresh memory costs a page fault per page.
constexpr std::size_t g_keptRoom = std::size_t(1) << 30;
thread_local ByteBlock t_keptBytes;
thread_local std::size_t t_keptSize = 0;

// Rooms of this size or more are asked for in huge pages: a large file is read, parsed and
// viewed through a few of them instead of thousands of small ones.
constexpr std::size_t g_hugePage = std::size_t(2) << 20;

// New room for p_size bytes.
ByteBlock newRoom(std::size_t p_size) {
  if (p_size < 2 * g_hugePage) return allocateBytes(p_size);
  void* l_memory = nullptr;
  const std::size_t l_size = (p_size + g_hugePage - 1) & ~(g_hugePage - 1);
  if (::posix_memalign(&l_memory, g_hugePage, l_size) != 0) throw std::bad_alloc();
  // Only advice: the room serves the same where the system gives no huge pages.
  ::madvise(l_memory, l_size, MADV_HUGEPAGE);
  return ByteBlock(static_cast<unsigned char*>(l_memory));
}

// The kept room when it holds p_size bytes, else new room.
ByteBlock takeRoom(std::size_t p_size, std::size_t& p_room) {
  if (t_keptBytes && p_size <= t_keptSize) {
    p_room = t_keptSize;
    t_keptSize = 0;
    return std::move(t_keptBytes);
  }
  p_room = p_size;
  return newRoom(p_size);
}

// Keeps the room for the next read when it is larger than the room kept and not too large.
void giveBackRoom(ByteBlock p_bytes, std::size_t p_room) {
  if (p_room > g_keptRoom || p_room <= t_keptSize) return;
  t_keptBytes = std::move(p_bytes);
  t_keptSize = p_room;
}
}  // namespace

ModelImage ModelFile::parseFile(const std::string& p_path) {
  // Only a regular file is opened, so a folder, a device or a pipe is never read.
  struct stat l_status;
  if (::stat(p_path.c_str(), &l_status) != 0)
    throw ModelFileError(p_path, systemFailure("cannot open " + p_path, errno));
  if (!S_ISREG(l_status.st_mode))
    throw ModelFileError(p_path, "cannot open " + p_path + ": not a regular file");
  const int l_fd = ::open(p_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (l_fd < 0) throw ModelFileError(p_path, systemFailure("cannot open " + p_path, errno));
  // Not zero-filled: every byte kept is read over.
  ByteBlock l_bytes;
  std::size_t l_room = 0;
  std::size_t l_size = 0;
  {
    struct Close {
      int a_fd;
      ~Close() { ::close(a_fd); }
    } const l_close{l_fd};
    if (::fstat(l_fd, &l_status) != 0 || !S_ISREG(l_status.st_mode))
      throw ModelFileError(p_path, "cannot open " + p_path + ": not a regular file");
    // Read straight into the bytes, sized by the file (more room when it grew meanwhile).
    l_bytes = takeRoom(static_cast<std::size_t>(std::min<off_t>(l_status.st_size, off_t(1) << 30)),
                       l_room);
    unsigned char l_more[4096];
    for (;;) {
      const bool l_full = l_size == l_room;
      const ssize_t l_count = l_full ? ::read(l_fd, l_more, sizeof l_more)
                                     : ::read(l_fd, l_bytes.get() + l_size, l_room - l_size);
      if (l_count < 0) {
        if (errno == EINTR) continue;
        throw ModelFileError(p_path, systemFailure("cannot read " + p_path, errno));
      }
      if (l_count == 0) break;
      if (l_full) {
        l_room = std::max(2 * l_room, l_size + sizeof l_more);
        ByteBlock l_bigger = allocateBytes(l_room);
        if (l_size) std::memcpy(l_bigger.get(), l_bytes.get(), l_size);
        std::memcpy(l_bigger.get() + l_size, l_more, static_cast<std::size_t>(l_count));
        l_bytes = std::move(l_bigger);
      }
      l_size += static_cast<std::size_t>(l_count);
    }
  }
  // The image holds the room while its records view it, then gives it back.
  std::shared_ptr<const unsigned char> l_held(l_bytes.release(), [l_room](const unsigned char* p) {
    giveBackRoom(ByteBlock(const_cast<unsigned char*>(p)), l_room);
  });
  ModelImage l_image = parseBytes(l_held.get(), l_size, p_path);
  l_image.fileBytes = std::move(l_held);
  return l_image;
}

}  // namespace pf

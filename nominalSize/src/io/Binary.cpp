#include "nominalSize/io/Binary.h"

#include <platform/on/string.h>

#include <cmath>
#include <sstream>
#include <string>

#include "common/core/TW_error.h"
#include "common/io/ReadValueError.h"
#include "nominalSize/io/DN.h"
#include "nominalSize/io/Key.h"
#include "nominalSize/io/NPS.h"
#include "nominalSize/io/UsedKeys.h"

namespace nominalSize {
::io::Version const Circle::a_Version(1, 3);
::io::Version const CurvatureFactor::a_Version(1, 0);
}  // namespace nominalSize

namespace io {

namespace {
typedef UsedCatalogData<nominalSize::Key> Used;

nominalSize::Length metres(double p) { return p * boost::units::si::meters; }

// "(x,y,z)" for a point, "[x,y,z]" for a vector.
std::wstring tripleText(double const* p, wchar_t p_open, wchar_t p_close) {
  return p_open + numberText(p[0]) + L"," + numberText(p[1]) + L"," + numberText(p[2]) + p_close;
}

// The plane of a circle read: a centre of finite coordinates within the model's reach and a
// frame of unit axes at right angles (a normal of zero length makes no circle). ReadValueError
// names what is wrong.
void checkCirclePlane(ON_Plane const& p) {
  ON_3dPoint const& l_centre = p.origin;
  for (double const l_coordinate : {l_centre.x, l_centre.y, l_centre.z})
    if (!(std::fabs(l_coordinate) <= g_largestCoordinate))
      throw ReadValueError(L"The circle's centre " + tripleText(&l_centre.x, L'(', L')') +
                           L" is not a point of the model (coordinates finite and at most " +
                           numberText(g_largestCoordinate) + L" in size).");
  if (!p.zaxis.IsUnitVector())
    throw ReadValueError(L"The circle's normal " + tripleText(&p.zaxis.x, L'[', L']') +
                         L" is not a unit vector.");
  bool const l_frame = p.xaxis.IsUnitVector() && p.yaxis.IsUnitVector() &&
                       std::fabs(p.xaxis * p.yaxis) <= ON_SQRT_EPSILON &&
                       std::fabs(p.yaxis * p.zaxis) <= ON_SQRT_EPSILON &&
                       std::fabs(p.zaxis * p.xaxis) <= ON_SQRT_EPSILON &&
                       (ON_CrossProduct(p.xaxis, p.yaxis) - p.zaxis).IsTiny(ON_SQRT_EPSILON);
  if (!l_frame)
    throw ReadValueError(L"The circle's axes " + tripleText(&p.xaxis.x, L'[', L']') + L" " +
                         tripleText(&p.yaxis.x, L'[', L']') + L" " +
                         tripleText(&p.zaxis.x, L'[', L']') +
                         L" are not unit vectors at right angles.");
  // The equation is not used but written again: what the writer refuses is refused here.
  ON_PlaneEquation const& e = p.plane_equation;
  if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.z) || !std::isfinite(e.d))
    throw ReadValueError(L"The circle's plane equation " + tripleText(&e.x, L'[', L']') + L" " +
                         numberText(e.d) + L" is not finite.");
}

// A model's definition r that the session's sizes can take: its NPS held by no other DN and
// in the same order among the others as its DN. Checked before anything changes, so that a
// refused record leaves the sizes as they were; ReadValueError names both sizes.
void checkDefinition(nominalSize::io::Key const& r) {
  for (auto const& l_entry : nominalSize::Key::Impl::Get_Instances()) {
    nominalSize::Key::Impl const& l_other = *l_entry.second;
    unsigned int const l_dn = l_other.get_DN().get_val(), l_nps = l_other.get_NPS().get_val();
    if (l_dn == r.a_DN.get_val()) continue;
    bool const l_taken = l_nps == r.a_NPS.get_val();
    if (!l_taken && (l_dn < r.a_DN.get_val()) == (l_nps < r.a_NPS.get_val())) continue;
    // An NPS of no eighths has no text of its own: its count is written.
    auto const l_npsText = [](nominalSize::NPS const& p) {
      std::wostringstream l_form;
      l_form << p;
      return p.get_val() == 0 ? std::wstring(L"NPS 0") : l_form.str();
    };
    std::wostringstream l_text;
    l_text << L"The model's nominal size " << r.a_DN << L" (" << l_npsText(r.a_NPS) << L") and "
           << l_entry.first << L" (" << l_npsText(l_other.get_NPS()) << L")"
           << (l_taken ? L" have the same NPS." : L" are not in the same order by DN and by NPS.");
    throw ReadValueError(l_text.str());
  }
}

// The registered key of the DN, recreated from the DN alone when the registry lacks it (and
// the recreated size fits among the others).
nominalSize::Key catalogKey(nominalSize::DN const& p_dn) {
  try {
    return nominalSize::Key::Get_Instance(p_dn);
  } catch (nominalSize::Key::UnknownKey const&) {
    checkDefinition(nominalSize::io::Key(p_dn, nominalSize::io::Key::DerivedNPS(p_dn)));
    return nominalSize::io::Key::Recreate(p_dn);
  }
}

// The first chunk of a DN met during a document read: its definition r = (DN, NPS).
nominalSize::Key adoptDefinition(Used::ReadData& p_data, nominalSize::io::Key r) {
  r.fix();
  checkDefinition(r);
  unsigned int const l_dn = r.a_DN.get_val();
  auto const& l_map = nominalSize::Key::Impl::Get_Instances();
  auto l_it = l_map.find(r.a_DN);
  nominalSize::Key l_key;
  if (l_it != l_map.end()) {
    l_key = nominalSize::Key::Get_Instance(r.a_DN);
    if (!(l_key.get_NPS() == r.a_NPS)) {
      nominalSize::io::Key const l_catalog(r.a_DN, l_key.get_NPS());
      bool const l_status = p_data.a_different.emplace(l_dn, std::make_pair(l_catalog, r)).second;
      TW_ASSERT(l_status);
      l_it->second->change_id(r.a_NPS);
    }
  } else {
    l_key = nominalSize::Key(r.a_DN, r.a_NPS);
    bool const l_status = p_data.a_missing.emplace(l_dn, r).second;
    TW_ASSERT(l_status);
  }
  p_data.addRead(l_dn, l_key);
  return l_key;
}
}  // namespace

// Length --------------------------------------------------------------------------------------

template <>
void WriteBinaryArchive::write<nominalSize::Length>(nominalSize::Length const& p) {
  if (!a_archive.WriteDouble(p.value())) throw WriteError();
}

template <>
void Access::Read<nominalSize::Length>(ReadBinaryArchive& p_in, nominalSize::Length& p) {
  double l_value = 0.0;
  p_in.read(l_value);
  p = metres(checkedNumber(l_value, L"The length (m)"));
}

// Key -----------------------------------------------------------------------------------------

namespace {
// The chunk of a key: the DN, then the NPS when p_first(DN).
template <class First>
void writeKey(WriteBinaryArchive& p_out, nominalSize::Key const& p, First&& p_first) {
  if (!p) throw UCDkeyError();
  WriteChunk const l_chunk(p_out, nominalSize::io::Key::a_Version);
  unsigned int const l_dn = p.get_DN().get_val();
  p_out.write(static_cast<int>(l_dn));
  if (p_first(l_dn)) p_out.write(static_cast<int>(p.get_NPS().get_val()));
}
}  // namespace

template <>
void WriteBinaryArchive::write<nominalSize::Key>(nominalSize::Key const& p) {
  writeKey(*this, p, [&](unsigned int p_dn) { return Used::FirstWrite(p_dn, p); });
}

template <>
void Access::Read<nominalSize::Key>(ReadBinaryArchive& p_in, nominalSize::Key& p) {
  ReadChunk const l_chunk(p_in);
  unsigned int l_dn = 0;
  if (l_chunk.get_version() == Version(1, 0)) {
    p_in.read(l_dn);
    p = catalogKey(nominalSize::DN(l_dn));
    return;
  }
  auto const Version = [] { return nominalSize::io::Key::a_Version; };
  TW_ASSERT(l_chunk.get_version() == Version());
  p_in.read(l_dn);
  boost::shared_ptr<Used::ReadData> const& l_data = Used::ReadData_();
  if (!l_data) {
    p = catalogKey(nominalSize::DN(l_dn));
    return;
  }
  if (nominalSize::Key const* const l_read = l_data->findRead(l_dn)) {
    p = *l_read;
    return;
  }
  // A first occurrence without its definition (a file written outside a document save):
  // resolved as outside a read.
  if (p_in.archive().BytesLeftInChunk() == 0) {
    p = catalogKey(nominalSize::DN(l_dn));
    return;
  }
  unsigned int l_nps = 0;
  p_in.read(l_nps);
  p = adoptDefinition(*l_data,
                      nominalSize::io::Key(nominalSize::DN(l_dn), nominalSize::NPS(l_nps)));
}

// Circle --------------------------------------------------------------------------------------

template <>
void WriteBinaryArchive::write<nominalSize::Circle>(nominalSize::Circle const& p) {
  WriteChunk const l_chunk(*this, nominalSize::Circle::a_Version);
  if (!a_archive.WritePlane(p.plane_())) throw WriteError();
  write(p.a_nd);
}

namespace {
void readOldCircle(ReadBinaryArchive& p_in, nominalSize::Circle& p, Version const& p_version) {
  TW_ASSERT(p_version.get_major() == 1);
  TW_ASSERT(p_version.get_minor() <= 2);
  ON_BinaryArchive& l_archive = p_in.archive();
  double l_dropped = 0.0;
  if (p_version.get_minor() == 0) {
    ON_Circle l_circle;
    if (!l_archive.ReadCircle(l_circle)) throw ReadError();
    p.plane_() = l_circle.plane;
  } else {
    if (!l_archive.ReadPlane(p.plane_())) throw ReadError();
  }
  checkCirclePlane(p.plane_());
  if (p_version.get_minor() < 2) {
    std::string l_text;
    p_in.read(l_text);
    p.a_nd.fromString(l_text);
    p_in.read(l_dropped);
    return;
  }
  ReadChunk const l_chunk(p_in, Version(1, 0));
  std::wstring l_text;
  p_in.read(l_text);
  p.a_nd.fromString(l_text);
  p_in.read(l_dropped);
}
}  // namespace

template <>
void Access::Read<nominalSize::Circle>(ReadBinaryArchive& p_in, nominalSize::Circle& p) {
  ReadChunk const l_chunk(p_in);
  Version const& a_Version = nominalSize::Circle::a_Version;
  if (l_chunk.get_version() == a_Version) {
    if (!p_in.archive().ReadPlane(p.plane_())) throw ReadError();
    checkCirclePlane(p.plane_());
    Read(p_in, p.a_nd);
    return;
  }
  TW_ASSERT(l_chunk.get_version() <= a_Version);
  readOldCircle(p_in, p, l_chunk.get_version());
}

template <>
void Access::Read<boost::shared_ptr<nominalSize::Circle>>(
    ReadBinaryArchive& p_in, boost::shared_ptr<nominalSize::Circle>& p) {
  bool l_present = false;
  if (!p_in.archive().ReadBool(&l_present)) throw ReadError();
  if (!l_present) return;
  p.reset(new nominalSize::Circle());
  Read(p_in, *p);
}

// Pipe diameter -------------------------------------------------------------------------------

template <>
void WriteBinaryArchive::write<nominalSize::PipeDiameter>(nominalSize::PipeDiameter const& p) {
  if (!a_archive.WriteDouble(p.insideD().value())) throw WriteError();
  if (!a_archive.WriteDouble(p.outsideD().value())) throw WriteError();
}

template <>
void Access::Read<nominalSize::PipeDiameter>(ReadBinaryArchive& p_in,
                                             nominalSize::PipeDiameter& p) {
  double l_inside = 0.0;
  double l_outside = 0.0;
  p_in.read(l_inside);
  p_in.read(l_outside);
  checkedNumber(l_inside, L"The inside diameter (m)");
  checkedNumber(l_outside, L"The outside diameter (m)");
  p = nominalSize::PipeDiameter(metres(l_outside), metres(l_inside),
                                metres((l_outside - l_inside) * 0.5));
}

// Curvature factor ----------------------------------------------------------------------------

template <>
void WriteBinaryArchive::write<nominalSize::CurvatureFactor>(
    nominalSize::CurvatureFactor const& p) {
  WriteChunk const l_chunk(*this, nominalSize::CurvatureFactor::a_Version);
  write(p.a_name);
  write(p.a_factor);
}

template <>
void Access::Read<nominalSize::CurvatureFactor>(ReadBinaryArchive& p_in,
                                                nominalSize::CurvatureFactor& p) {
  ReadChunk const l_chunk(p_in, nominalSize::CurvatureFactor::a_Version);
  std::wstring l_name;
  p_in.read(l_name);
  p.a_name = l_name;
  p_in.read(p.a_factor);
  checkedNumber(p.a_factor, L"The curvature factor");
}

}  // namespace io

namespace nominalSize {
namespace io {
void writeRepeatedKey(::io::WriteBinaryArchive& p_out, nominalSize::Key const& p) {
  ::io::writeKey(p_out, p, [](unsigned int) { return false; });
}
}  // namespace io
}  // namespace nominalSize

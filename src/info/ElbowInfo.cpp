/*
 * Reads and writes the record of an elbow, which is a curved pipe and a tangent length. Older
 * layouts give a radius or a curvature factor instead of a curved pipe, and reading turns these
 * into one, mostly by searching for a curvature class whose bend has that radius. A factor cannot
 * be turned into a radius without the size, so such a record waits in a_old until upgrade() is
 * called with the key. Lengths are stored in millimetres in the old layouts and held in metres in
 * memory.
 */
#include "info/ElbowInfo.h"

#include <sstream>

#include "common/core/TW_error.h"
#include "elbow/CurvatureClass.h"
#include "elbow/io/CurvatureCurvedPipe.h"
#include "nominalSize/io/Binary.h"
#include "nominalSize/io/Key.h"

namespace info {

namespace {
using pipingStandard::elbow::CurvatureClass;
using pipingStandard::elbow::CurvatureCurvedPipe;

// The curvature class of an id (the registry's lookup failure when unknown), or null for a
// class of another kind.
CurvatureClass* curvatureClassOf(std::wstring const& p_id) {
  return dynamic_cast<CurvatureClass*>(pipingStandard::elbow::Class::Registry::Get_Instance(p_id));
}

// The curved pipe of the class whose bend of the size has the radius; NoCurvatureClass when
// none has.
boost::shared_ptr<CurvatureCurvedPipe> byRadius(nominalSize::Key const& p_key,
                                                nominalSize::Length const& p_radius) {
  CurvatureClass* const l_class = CurvatureClass::findByRadius(p_key, p_radius);
  if (!l_class) {
    std::wostringstream l_text;
    // The value is in metres and the message in millimetres: 0.1525 is shown as 152.5.
    l_text << L"radius " << p_radius.value() * 1000.0 << L" mm for " << p_key;
    throw ElbowData::NoCurvatureClass{l_text.str()};
  }
  return l_class->curvedPipe(p_key);
}
}  // namespace

::io::Version const ElbowData::a_Version(1, 1);
::io::Version const ElbowInfo::a_Version(1, 5);
std::uint32_t ElbowInfo::a_Counter = 0;

// Takes finished data alone: a source that still carries old values fails the assertion.
// Assignment, in contrast, copies them.
ElbowData::ElbowData(ElbowData const& p)
    : a_curvedPipe(p.a_curvedPipe), a_tangentLength(p.a_tangentLength) {
  TW_ASSERT(!p.a_old);
}

ElbowData& ElbowData::operator=(ElbowData const& p) {
  a_curvedPipe = p.a_curvedPipe;
  a_tangentLength = p.a_tangentLength;
  // Makes a copy of its own, since a_old has a single owner. The new object is built before the
  // former one is freed, so assigning an object to itself works.
  a_old.reset(p.a_old ? new Old(*p.a_old) : nullptr);
  return *this;
}

// In both layouts the tangent length comes last. Versions before 1.1 have a class id and a radius
// in place of the curved pipe, and need exactly one key to find the pipe for.
void ElbowData::read(::io::ReadBinaryArchive& p_in, Keys const& p_DNs) {
  ::io::ReadChunk const l_chunk(p_in);
  // clang-format off
  TW_ASSERT(l_chunk.get_version() <= a_Version);
  // clang-format on
  if (l_chunk.get_version() == a_Version) {
    ::io::Access::Read(p_in, a_curvedPipe);
  } else {
    std::wstring l_id;
    ::io::Access::Read(p_in, l_id);
    // An empty id means that no class was named. An unknown id is a lookup failure, while a class
    // of another kind gives null and is treated like an empty id.
    CurvatureClass* const l_class = l_id.empty() ? nullptr : curvatureClassOf(l_id);
    double l_radius = 0.0;
    ::io::Access::Read(p_in, l_radius);
    // From millimetres to metres: 150 becomes 0.15.
    nominalSize::Length const r = l_radius * 0.001 * boost::units::si::meters;
    // clang-format off
    TW_ASSERT(p_DNs.size() == 1);
    // clang-format on
    nominalSize::Key const& l_key = p_DNs.front();
    if (!l_class) {
      a_curvedPipe = byRadius(l_key, r);
    } else {
      try {
        a_curvedPipe = l_class->curvedPipe(l_key);
      } catch (pipingStandard::elbow::Class::CPlookupFailure const&) {
        // The class has no bend of this size yet, so one with the radius of the file is added to
        // it. This changes the shared class and so affects its other users. If the class already
        // has the size, its own bend is used and the radius read is ignored.
        a_curvedPipe = l_class->addCurvedPipe(l_key, new CurvatureCurvedPipe(l_class, l_key, r));
      }
    }
  }
  ::io::Access::Read(p_in, a_tangentLength);
}

// The inner braces end the reference chunk before the tangent length is written, so that the
// length lies in the outer chunk, where read() looks for it.
void ElbowData::write(::io::WriteBinaryArchive& p_out) const {
  ::io::WriteChunk const l_chunk(p_out, a_Version);
  {
    ::io::WriteChunk const l_reference(p_out, ::io::Version(1, 1));
    p_out.write(a_curvedPipe);
  }
  p_out.write(a_tangentLength);
}

// Finishes a record that has a factor and no curved pipe. The old values are taken out first, so
// they are gone afterwards even if byRadius() throws, and a second call does nothing.
void ElbowData::upgrade(nominalSize::Key const& p_key) {
  std::unique_ptr<Old> const l_old(std::move(a_old));
  if (!a_curvedPipe && l_old && l_old->a_cf)
    a_curvedPipe = byRadius(p_key, l_old->a_cf->curvature(p_key));
}

// The 2 is the type code under which PipingTypeInfo::Read() creates an ElbowInfo.
ElbowInfo::ElbowInfo(ElbowData const& p_data)
    : TypedPipingTypeInfo<ElbowInfo, ElbowData>(2, NextName(), p_data) {}

ElbowInfo* ElbowInfo::create(ElbowData const& p_data) { return new ElbowInfo(p_data); }

void ElbowInfo::ReadData(::io::ReadBinaryArchive& p_in, Keys const& p_nds) {
  ::io::ReadChunk const l_chunk(p_in);
  // clang-format off
  TW_ASSERT(l_chunk.get_version() <= a_Version);
  // clang-format on
  if (l_chunk.get_version() == a_Version)
    TypedPipingTypeInfo<ElbowInfo, ElbowData>::ReadData(p_in, p_nds);
  else
    readOld(p_in, l_chunk.get_version(), p_nds);
}

// Reads the layouts 1.0 to 1.4 in the order in which their fields were stored. After an optional
// class id (1.4) comes a curvature in millimetres (1.0, 1.3, 1.4) or a factor (1.2), then two
// points (before 1.4), the tangent length and the base chunk. A record of 1.1 ends in TW_FAIL.
void ElbowInfo::readOld(::io::ReadBinaryArchive& p_in, ::io::Version const& p_version,
                        Keys const& p_nds) {
  // clang-format off
  TW_ASSERT(p_version.get_major() == 1);
  TW_ASSERT(p_version.get_minor() <= 4);
  // clang-format on
  int const l_minor = p_version.get_minor();
  CurvatureClass* l_class = nullptr;
  if (l_minor == 4) {
    std::wstring l_id;
    ::io::Access::Read(p_in, l_id);
    // Null if the class is of another kind; the radius then decides, as for the older records.
    l_class = curvatureClassOf(l_id);
  }
  switch (l_minor) {
    case 0:
    case 3:
    case 4: {
      a_data.a_old.reset(new ElbowData::Old);
      double l_curvature = 0.0;
      ::io::Access::Read(p_in, l_curvature);
      a_data.a_old->a_curvature = l_curvature;
      // A named class settles the curved pipe by size alone, so the curvature just read takes no
      // part in the choice.
      if (l_minor == 4 && l_class) {
        // clang-format off
        TW_ASSERT(p_nds.size() == 1);
        // clang-format on
        a_data.a_curvedPipe = l_class->curvedPipe(p_nds.front());
      }
      break;
    }
    case 1: {
      std::string l_name;
      double l_factor = 0.0;
      ::io::Access::Read(p_in, l_name);
      ::io::Access::Read(p_in, l_factor);
      TW_FAIL();
    }
    case 2: {
      a_data.a_old.reset(new ElbowData::Old);
      nominalSize::CurvatureFactor l_factor;
      ::io::Access::Read(p_in, l_factor);
      a_data.a_old->a_cf = l_factor;
      break;
    }
    default:
      TW_FAIL();
  }
  // The two points are not kept, but they have to be read to bring the archive to the tangent
  // length.
  if (l_minor < 4) {
    ON_3dPoint l_dropped;
    for (int l_i = 0; l_i < 2; ++l_i)
      if (!p_in.archive().ReadPoint(l_dropped)) throw ::io::ReadError();
  }
  ::io::Access::Read(p_in, a_data.a_tangentLength);
  { ::io::ReadChunk const l_base(p_in, ::io::Version(1, 0)); }
  // A record of 1.2 keeps its factor until upgrade().
  if (!a_data.a_curvedPipe && l_minor != 2) {
    // clang-format off
    TW_ASSERT(p_nds.size() == 1);
    // Holds because the versions that get here, 1.0, 1.3 and 1.4, have all stored a curvature
    // above. A value of 228.5 is searched for as a radius of 0.2285 m.
    TW_ASSERT(get_data().a_old);
    TW_ASSERT(get_data().a_old->a_curvature);
    // clang-format on
    a_data.a_curvedPipe =
        byRadius(p_nds.front(), *a_data.a_old->a_curvature * 0.001 * boost::units::si::meters);
  }
}

void ElbowInfo::WriteTyped(::io::WriteBinaryArchive& p_out, ElbowData const& p_data) {
  ::io::WriteChunk const l_chunk(p_out, a_Version);
  WriteBaseAndData(p_out, p_data);
}

ON_wString ElbowInfo::NextName() { return nextName(L"Elbow", a_Counter); }

void ElbowInfo::ReadCounter(::io::ReadBinaryArchive& p_in) {
  ::io::ReadChunk const l_chunk(p_in);
  a_Counter = readCounterValue(p_in);
}

void ElbowInfo::WriteCounter(::io::WriteBinaryArchive& p_out) {
  writeCounter(p_out, a_Version, a_Counter);
}

}  // namespace info

#pragma once
// Binary forms (host model archives) of the library's values.
//
//   Length         one double, metres (inline, no chunk).
//   Key            a chunk 2.0: the DN, then the NPS when this is the first chunk of the DN
//                  written during a document save (io::UsedCatalogData<Key>::WrittenData()).
//                  Read: 2.0 and 1.0 (the DN alone; an unknown DN is recreated); see UsedKeys.h
//                  for what a document read records.
//   Circle         a chunk 1.3: the plane, then the key. Read: 1.0 to 1.3; newer versions raise
//                  the assertion "l_chunk.get_version() <= a_Version".
//   shared_ptr<Circle> (read only): a bool, then the circle when true (the pointer is reset
//                  to a new circle); false leaves the pointer as it was.
//   PipeDiameter   inside then outside diameter, doubles in metres (inline, no chunk); read
//                  back with thickness = (outside - inside) / 2.
//   CurvatureFactor a chunk of exactly 1.0: the name (wide string), the factor (double).

#include <boost/shared_ptr.hpp>

#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"
#include "nominalSize/Circle.h"
#include "nominalSize/CurvatureFactor.h"
#include "nominalSize/Key.h"
#include "nominalSize/PipeDiameter.h"

namespace io {

template <>
void WriteBinaryArchive::write<nominalSize::Length>(nominalSize::Length const& p);
template <>
void Access::Read<nominalSize::Length>(ReadBinaryArchive& p_in, nominalSize::Length& p);

template <>
void WriteBinaryArchive::write<nominalSize::Key>(nominalSize::Key const& p);
template <>
void Access::Read<nominalSize::Key>(ReadBinaryArchive& p_in, nominalSize::Key& p);

template <>
void WriteBinaryArchive::write<nominalSize::Circle>(nominalSize::Circle const& p);
template <>
void Access::Read<nominalSize::Circle>(ReadBinaryArchive& p_in, nominalSize::Circle& p);
template <>
void Access::Read<boost::shared_ptr<nominalSize::Circle>>(
    ReadBinaryArchive& p_in, boost::shared_ptr<nominalSize::Circle>& p);

template <>
void WriteBinaryArchive::write<nominalSize::PipeDiameter>(nominalSize::PipeDiameter const& p);
template <>
void Access::Read<nominalSize::PipeDiameter>(ReadBinaryArchive& p_in, nominalSize::PipeDiameter& p);

template <>
void WriteBinaryArchive::write<nominalSize::CurvatureFactor>(nominalSize::CurvatureFactor const& p);
template <>
void Access::Read<nominalSize::CurvatureFactor>(ReadBinaryArchive& p_in,
                                                nominalSize::CurvatureFactor& p);

}  // namespace io

namespace nominalSize {
namespace io {
// The chunk of a key whose DN the save under way has written before: the DN alone, the record
// not asked (what io::WriteBinaryArchive::write<Key> writes for it).
void writeRepeatedKey(::io::WriteBinaryArchive& p_out, Key const& p);
}  // namespace io
}  // namespace nominalSize

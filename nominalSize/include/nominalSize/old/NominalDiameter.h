#pragma once
// The nominal-diameter record of older catalog files, read only: its key text gives the size
// (the diameter it also holds is dropped).
//   class version 1: "key" (wide key text, ND40), "diameter" (a length quantity: "value")
//   class version 0: "key" (narrow key text), "diameter" (a double)

#include <boost/serialization/version.hpp>

#include "common/io/BinaryArchive.h"
#include "nominalSize/Key.h"

namespace nominalSize {
namespace old {

class NominalDiameter {
 public:
  Key a_key;

  // Reads versions 1 and 0 (the assertion for a newer version).
  void serialize(boost::archive::xml_iarchive& p_archive, unsigned int p_version);
};

}  // namespace old
}  // namespace nominalSize

BOOST_CLASS_VERSION(nominalSize::old::NominalDiameter, 1)

namespace io {
// Version 0 of the old record; the assertion "0" for any other version.
template <>
void Access::SerializeOldVersion<boost::archive::xml_iarchive, nominalSize::old::NominalDiameter>(
    boost::archive::xml_iarchive& p_archive, nominalSize::old::NominalDiameter& p,
    unsigned int p_version);
}  // namespace io

#pragma once
// What an XML form refuses to read: a record version it does not read, or values that make no
// object (axes that make no plane). The archive's reader names the file and the place.

#include <string>

namespace on {
namespace serialization {

struct ReadFault {
  std::string a_text;
};

// Refuses a record version outside [p_lowest, p_highest]; p_record names the record ("plane").
inline void checkVersion(char const* p_record, unsigned int p_version, unsigned int p_lowest,
                         unsigned int p_highest) {
  std::string const l_record =
      std::string("a ") + p_record + " record of version " + std::to_string(p_version);
  if (p_version > p_highest)
    throw ReadFault{l_record + ", newer than the version " + std::to_string(p_highest) +
                    " this program reads"};
  if (p_version < p_lowest) throw ReadFault{l_record + ", which this program does not read"};
}

}  // namespace serialization
}  // namespace on

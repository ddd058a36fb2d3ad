#pragma once
// Text forms of an NPS: whole inches, a separator and a reduced fraction (1 1/2; 1_1/2 in
// option names), and the stream form of messages (NPS 1 1/2).

#include <ostream>
#include <string>

#include <boost/optional.hpp>
#include <boost/property_tree/ptree_fwd.hpp>

#include "nominalSize/NominalDiameter.h"

namespace nominalSize {
namespace io {

// A text that is not an inch size alone (or a signed size): the whole text.
struct NPSparseError {
  std::wstring a_text;
};

struct NPS {
  // Whole inches, the separator, then the fraction reduced (n = 0 gives the empty text).
  static std::wstring DisplayString(nominalSize::NPS const& p, wchar_t p_separator);
  // Reads the inch text whose separator is '_'.
  static nominalSize::NPS FromOptionString(std::wstring const& p);
  // Reads the inch text with the given separator. A text that is not a size alone (one that
  // does not begin with a size, or a size followed by anything) raises NPSparseError.
  static nominalSize::NPS Read(std::wstring const& p, wchar_t p_separator);

  // Property-tree translator of the inch text with the separator ' '.
  struct Translator {
    typedef std::wstring internal_type;
    typedef nominalSize::NPS external_type;
    boost::optional<nominalSize::NPS> get_value(std::wstring const& p) const;
    boost::optional<std::wstring> put_value(nominalSize::NPS const& p) const;
  };
};

}  // namespace io

// "NPS " and the inch text with the separator ' '.
std::wostream& operator<<(std::wostream& p_stream, NPS const& p);

}  // namespace nominalSize

namespace boost {
namespace property_tree {
template <>
struct translator_between<std::wstring, nominalSize::NPS> {
  typedef nominalSize::io::NPS::Translator type;
};
}  // namespace property_tree
}  // namespace boost

#pragma once
// Text forms of a DN: the plain decimal form of catalog files (50), the display and option form
// (DN50) and the stream form of messages (DN 50).

#include <ostream>
#include <string>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/optional.hpp>
#include <boost/property_tree/ptree_fwd.hpp>

#include "nominalSize/NominalDiameter.h"

namespace nominalSize {
namespace io {

// The plain DN text is not a whole decimal number (a sign is refused too), or an option text
// lacks the "DN" prefix; a_text is the whole text read.
struct DNparseError {
  std::wstring a_text;
};

// The rest of an option text after "DN" is no whole decimal number; a_text is the whole text.
struct DNnumberError : boost::bad_lexical_cast {
  explicit DNnumberError(std::wstring p_text);
  std::wstring a_text;
};

struct DN {
  // "DN" and the decimal number; the separator is not used.
  static std::wstring DisplayString(nominalSize::DN const& p, wchar_t p_separator = L' ');
  // Reads the display form back. A text without the "DN" prefix raises DNparseError; a rest
  // that is no number raises DNnumberError (a boost::bad_lexical_cast).
  static nominalSize::DN FromOptionString(std::wstring const& p);

  // Property-tree translator of the plain decimal form; failures are exceptions
  // (DNparseError), the result is always set.
  struct Translator {
    typedef std::wstring internal_type;
    typedef nominalSize::DN external_type;
    boost::optional<nominalSize::DN> get_value(std::wstring const& p) const;
    boost::optional<std::wstring> put_value(nominalSize::DN const& p) const;
  };
};

}  // namespace io

// "DN " and the plain decimal form.
std::wostream& operator<<(std::wostream& p_stream, DN const& p);

}  // namespace nominalSize

namespace boost {
namespace property_tree {
template <>
struct translator_between<std::wstring, nominalSize::DN> {
  typedef nominalSize::io::DN::Translator type;
};
}  // namespace property_tree
}  // namespace boost

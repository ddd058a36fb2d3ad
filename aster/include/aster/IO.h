#pragma once
// Identifier texts of asters: fields separated by "_", a type code naming the dimension N and
// the vector dimension k ("1", "12", "2", "13", "23", "3"), then the branches after the first:
// direction codes, angles in degrees and origin values in metres, each written with six
// significant digits ("0.1", "135", "1e-005"). An aster read back from its text has unit 1
// (metres).
//
// The origin values of a "3" text are written branch by branch: the two values of the second
// branch, then those of the third, and so on; the reader pairs them the same way.

#include <string>
#include <utility>

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <platform/on/point.h>

#include "aster/Aster.h"
#include "common/io/BinaryArchive.h"

namespace aster {

// The aster of an identifier text, accepted only when its own text is the same, character for
// character ("l_return->toString() == p"); always set when the call returns. The empty text is
// the assertion "l_it != l_last", an unknown code the assertion "0", a malformed field count
// the reader's assertion; a field that is no finite number of the expected kind throws
// boost::bad_lexical_cast.
boost::optional<boost::shared_ptr<Aster>> fromStrings(std::wstring const& p);

// Reads one wide string and rebuilds its aster into p (unchanged after a failure).
void read(io::ReadBinaryArchive& p_in, boost::shared_ptr<Aster>& p);

// The azimuth and the elevation of a unit vector, in degrees: the elevation is asin(z), the
// azimuth the angle of (x, y) made unit (90 when x and y are both 0).
std::pair<float, float> sphericalAngles(ON_3dVector const& p);

namespace detail {
// A number as the identifier texts write it: six significant digits in the shortest general
// form, an exponent of at least three digits ("1e-005").
std::wstring numberText(double p);
// A value whose magnitude is below 2^-32 written as 0.
double clamped(double p);
// A unit direction whose components of magnitude below 2^-32 are taken as 0, so that rounding
// left by a rigid motion changes no angle of the text.
ON_3dVector clampedDirection(ON_3dVector const& p);
}  // namespace detail

}  // namespace aster

/*
 * Turns an underscore-separated text into an Aster of one, two or three dimensions, and supplies
 * the number and angle helpers for such texts. fromStrings splits the text, takes the first field
 * as a code and lets the last digit of that code choose read1, read2 or read3. Each reader starts
 * its branch list with a fixed branch along +x from the origin, which has no fields of its own,
 * and appends the branches that the fields describe. Fields are grouped by kind, not by branch, so
 * a reader must work out the branch count first. The finished object must print back to exactly
 * the text it was read from.
 */
#include "aster/IO.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <typeinfo>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/regex.hpp>

#include <settingskit/actualOptions.h>

#include "aster/Aster1.h"
#include "aster/Aster2.h"
#include "aster/Aster3.h"
#include "common/core/TW_error.h"
#include "on/numbers.h"
#include "on/unitize.h"

namespace aster {

namespace detail {

// The classic locale keeps the decimal point a dot whatever the global locale is. The exponent is
// padded to at least three digits, so 0.00001 is streamed as 1e-05 and returned as 1e-005, while
// 1e+100 stays as it is.
std::wstring numberText(double p) {
  std::wostringstream l_out;
  l_out.imbue(std::locale::classic());
  l_out << p;
  std::wstring l_text = l_out.str();
  std::size_t const l_e = l_text.find(L'e');
  if (l_e != std::wstring::npos && l_e + 2 <= l_text.size()) {
    // Skips the e and the sign after it, so only exponent digits are counted: 1e-05 has length 5
    // and l_e 1, which leaves 2 digits and inserts one zero.
    std::size_t const l_digits = l_text.size() - (l_e + 2);
    if (l_digits < 3) l_text.insert(l_e + 2, 3 - l_digits, L'0');
  }
  return l_text;
}

// A negative zero also comes back as plain zero, so no "-0" can reach a text through this value.
double clamped(double p) { return std::fabs(p) < ExactTolerance ? 0. : p; }

ON_3dVector clampedDirection(ON_3dVector const& p) {
  return ON_3dVector(clamped(p.x), clamped(p.y), clamped(p.z));
}

// The sign is ignored and the angle is not reduced by full turns: -90 counts, 270 does not. The
// tolerance is held in radians, hence the conversion to degrees.
bool nearRightAngle(double p_degrees) {
  return std::fabs(std::fabs(p_degrees) - 90.) < actualOptions::Tolerance::Angle() * 180. / ON_PI;
}

}  // namespace detail

// Returns azimuth first, then elevation, both in degrees. The elevation is the arcsine of z alone,
// so p must have unit length; (0, 0, 1) gives 90.
std::pair<float, float> sphericalAngles(ON_3dVector const& p) {
  float const l_elevation = static_cast<float>(on::clampedAsin(p.z) * 180. / ON_PI);
  ON_2dVector l_plane(p.x, p.y);
  l_plane.Unitize();
  return std::make_pair(angleDegrees(l_plane), l_elevation);
}

namespace {

typedef std::vector<std::wstring> Fields;
double const DegreesToRadians = 0.017453292519943295;

// Removes the rounding residue of sines and cosines, so that a component meant to be zero does not
// spoil the comparison of texts in fromStrings.
double zeroIfTiny(double p) { return std::fabs(p) < ExactTolerance ? 0. : p; }

boost::shared_ptr<Aster> read1(int p_dim, Fields const& p_strs) {
  // Codes such as 11 or 21 also end in 1 and are dispatched here, but only the plain 1 is
  // accepted.
  TW_ASSERT(p_dim == 1);
  Aster1::Branches l_branches(1, Aster1::Branch{Point1d(0.), on::Vector1d(1.)});
  // Each field is one further branch at the origin, its integer being the direction: "1_-1" gives
  // the directions 1 and -1. A field that is no integer makes lexical_cast throw.
  for (std::wstring const& l_field : p_strs)
    l_branches.push_back(
        Aster1::Branch{Point1d(0.), on::Vector1d(boost::lexical_cast<int>(l_field))});
  return boost::make_shared<Aster1>(l_branches, 1.);
}

boost::shared_ptr<Aster> read2(int p_dim, Fields const& p_strs) {
  TW_ASSERT(p_strs.size() % 2 == 0);
  std::size_t const l_m = p_strs.size() / 2;
  // The first half holds directions or angles, the second half the origins in the same branch
  // order, so field i belongs with field i + l_m.
  auto const l_half = p_strs.begin() + static_cast<std::ptrdiff_t>(l_m);
  Aster2::Branches l_branches(1,
                              Aster2::Branch{ON_2dPoint(0., 0.), on::unitize(ON_2dVector(1., 0.))});
  std::int16_t l_vectorDim = 0;
  // Directions lie along x here, so an origin needs only its y value. In "12_a_b_c_d" branch a has
  // y = c and branch b has y = d.
  if (p_dim == 12) {
    l_vectorDim = 1;
    for (auto l_it = p_strs.begin(); l_it != l_half; ++l_it) {
      double const l_y = detail::floatField(*(l_it + static_cast<std::ptrdiff_t>(l_m)));
      l_branches.push_back(Aster2::Branch{
          ON_2dPoint(0., l_y), on::unitize(ON_2dVector(detail::directionCode(*l_it), 0.))});
    }
  } else if (p_dim == 2) {
    l_vectorDim = 2;
    std::vector<float> l_angles;
    for (auto l_it = p_strs.begin(); l_it != l_half; ++l_it)
      l_angles.push_back(detail::floatField(*l_it));
    // The origins depend on the angles, so all angles are read before the second half is turned
    // into points.
    std::vector<ON_2dPoint> const l_origins = detail::planeOrigins(l_angles, l_half, p_strs.end());
    for (std::size_t l_i = 0; l_i != l_angles.size(); ++l_i) {
      double const l_a = static_cast<double>(l_angles[l_i]) * DegreesToRadians;
      l_branches.push_back(
          Aster2::Branch{l_origins[l_i], on::unitize(ON_2dVector(std::cos(l_a), std::sin(l_a)))});
    }
  } else {
    TW_FAIL();
  }
  return boost::make_shared<Aster2>(l_vectorDim, l_branches, 1.);
}

boost::shared_ptr<Aster> read3(int p_dim, Fields const& p_strs) {
  Aster3::Branches l_branches(
      1, Aster3::Branch{ON_3dPoint(0., 0., 0.), on::unitize(ON_3dVector(1., 0., 0.))});
  std::int16_t l_vectorDim = 0;
  std::size_t const l_c = p_strs.size();
  if (p_dim == 3) {
    l_vectorDim = 3;
    // clang-format off
    TW_ASSERT((p_strs.size() - 1) % 4 == 0);
    // clang-format on
    std::size_t const l_m = (l_c - 1) / 4;
    // Fields run as azimuths, elevations, one empty field, then origin pairs. With 9 fields l_m is
    // 2: azimuths at 0 and 1, elevations at 2 and 3, the empty field at 4, pairs at 5-6 and 7-8.
    auto const l_last = p_strs.begin() + static_cast<std::ptrdiff_t>(2 * l_m);
    TW_ASSERT(l_last->empty());
    for (std::size_t l_j = 0; l_j != l_m; ++l_j) {
      double const l_azimuth = detail::floatField(p_strs[l_j]);
      double const l_elevation = detail::floatField(p_strs[l_m + l_j]);
      // The two origin values of each further branch follow each other.
      double const l_a = detail::floatField(p_strs[2 * l_m + 1 + 2 * l_j]);
      double const l_b = detail::floatField(p_strs[2 * l_m + 2 + 2 * l_j]);
      double const l_alpha = l_azimuth * DegreesToRadians;
      double const l_epsilon = l_elevation * DegreesToRadians;
      ON_3dVector l_direction;
      ON_3dPoint l_origin;
      // The two stored values leave out the origin coordinate that is zero. A vertical direction
      // uses the plane z = 0, an azimuth near 90 degrees uses y = 0, and the others use x = 0, so
      // the direction is not parallel to the chosen plane.
      if (detail::nearRightAngle(l_elevation)) {
        // The azimuth has no meaning for a vertical direction and is dropped; the sine keeps the
        // sign, so -90 points down.
        l_direction = ON_3dVector(0., 0., std::sin(l_epsilon));
        l_origin = ON_3dPoint(l_a, l_b, 0.);
      } else {
        l_direction = ON_3dVector(std::cos(l_alpha) * std::cos(l_epsilon),
                                  std::sin(l_alpha) * std::cos(l_epsilon), std::sin(l_epsilon));
        l_origin =
            detail::nearRightAngle(l_azimuth) ? ON_3dPoint(l_a, 0., l_b) : ON_3dPoint(0., l_a, l_b);
      }
      for (int l_k = 0; l_k != 3; ++l_k) {
        l_direction[l_k] = zeroIfTiny(l_direction[l_k]);
        l_origin[l_k] = zeroIfTiny(l_origin[l_k]);
      }
      l_branches.push_back(Aster3::Branch{l_origin, on::unitize(l_direction)});
    }
  } else if (p_dim == 13) {
    l_vectorDim = 1;
    // clang-format off
    TW_ASSERT(p_strs.size() % 3 == 2);
    // clang-format on
    std::size_t const l_m = (l_c + 1) / 3;
    // One iterator walks through all groups in turn, so the order of the three loops is the field
    // order. Five fields mean two branches: two directions, two y values and one z value.
    auto l_last = p_strs.begin();
    for (std::size_t l_j = 0; l_j != l_m; ++l_j, ++l_last)
      l_branches.push_back(
          Aster3::Branch{ON_3dPoint(0., 0., 0.),
                         on::unitize(ON_3dVector(detail::directionCode(*l_last), 0., 0.))});
    for (std::size_t l_j = 0; l_j != l_m; ++l_j, ++l_last)
      l_branches[l_j + 1].origin.y = detail::floatField(*l_last);
    // Starts at 1 because the first branch read has no z field and keeps z = 0. The index l_j + 1
    // skips the fixed branch at the front.
    for (std::size_t l_j = 1; l_j != l_m; ++l_j, ++l_last)
      l_branches[l_j + 1].origin.z = detail::floatField(*l_last);
    TW_ASSERT(l_last == p_strs.end());
  } else if (p_dim == 23) {
    l_vectorDim = 2;
    // clang-format off
    TW_ASSERT(p_strs.size() % 3 == 0);
    // clang-format on
    std::size_t const l_m = l_c / 3;
    std::vector<float> l_angles;
    auto l_last = p_strs.begin();
    for (std::size_t l_j = 0; l_j != l_m; ++l_j, ++l_last)
      l_angles.push_back(detail::floatField(*l_last));
    std::vector<ON_2dPoint> const l_origins =
        detail::planeOrigins(l_angles, l_last, l_last + static_cast<std::ptrdiff_t>(l_m));
    // planeOrigins received the middle third as a range without moving l_last, so it is advanced
    // by hand to the z values.
    l_last += static_cast<std::ptrdiff_t>(l_m);
    for (std::size_t l_j = 0; l_j != l_m; ++l_j, ++l_last) {
      double const l_a = static_cast<double>(l_angles[l_j]) * DegreesToRadians;
      l_branches.push_back(Aster3::Branch{
          ON_3dPoint(l_origins[l_j].x, l_origins[l_j].y, detail::floatField(*l_last)),
          on::unitize(ON_3dVector(std::cos(l_a), std::sin(l_a), 0.))});
    }
    TW_ASSERT(l_last == p_strs.end());
  } else {
    TW_FAIL();
  }
  return boost::make_shared<Aster3>(l_vectorDim, l_branches, 1.);
}

}  // namespace

boost::optional<boost::shared_ptr<Aster>> fromStrings(std::wstring const& p) {
  // The -1 below asks for the text between separators. Two adjacent separators yield an empty
  // field, which read3 relies on for code 3.
  static boost::wregex const l_separator(L"_");
  boost::wsregex_token_iterator l_it(p.begin(), p.end(), l_separator, -1);
  boost::wsregex_token_iterator const l_last;
  TW_ASSERT(l_it != l_last);
  int const l_code = boost::lexical_cast<int>(l_it->str());
  Fields l_fields;
  for (++l_it; l_it != l_last; ++l_it) l_fields.push_back(l_it->str());
  boost::shared_ptr<Aster> l_return;
  // The last digit is the dimension of the space: 2 and 12 go to read2, and 3, 13 and 23 to read3.
  // The full code is passed on because the field layout depends on it.
  switch (l_code % 10) {
    case 1:
      l_return = read1(l_code, l_fields);
      break;
    case 2:
      l_return = read2(l_code, l_fields);
      break;
    case 3:
      l_return = read3(l_code, l_fields);
      break;
    default:
      TW_FAIL();
  }
  // clang-format off
  TW_ASSERT(l_return->toString() == p);
  // clang-format on
  return l_return;
}

}  // namespace aster

/*
 * Writes the text of an aster on a line: after the type code, one direction code for each further
 * branch, measured against the first branch.
 */
#include "aster/Aster1.h"

#include <sstream>

#include <boost/algorithm/string/erase.hpp>

#include <settingskit/actualOptions.h>

namespace aster {

Aster1::Aster1(AxisList const& p_list, CoordinateSystem1 const& p_cs,
               std::vector<double>& p_coordinates, double p_unit)
    : Aster_<1>(1, p_list, p_cs, p_coordinates, p_unit) {
  // computeText reads a_branches, so it must run after the base constructor.
  computeText();
}

Aster1::Aster1(Branches const& p_branches, double p_unit) : Aster_<1>(1, p_branches, p_unit) {
  computeText();
}

void Aster1::computeText() {
  TW_ASSERT(!a_branches.empty());
  std::wostringstream l_out;
  l_out << L"1_";
  for (std::size_t l_i = 1; l_i < a_branches.size(); ++l_i)
    l_out << a_branches[l_i].direction.IsParallelTo(a_branches[0].direction,
                                                    actualOptions::Tolerance::Angle())
          << L"_";
  a_string = l_out.str();
  // Removes the last separator only; a single branch leaves "1_", which becomes "1".
  boost::algorithm::erase_last(a_string, L"_");
}

}  // namespace aster

/*
 * Prints a population and attribute name as "(population, name)", leaving the population blank
 * when its pointer is null.
 */
#include "attribute/sdk/RelocatedAttribute.h"

namespace attribute {
namespace sdk {

std::wostream& operator<<(std::wostream& p_out, PopulationAndName const& p) {
  return p_out << L"(" << (p.first ? p.first->get_name() : std::wstring()) << L", " << p.second
               << L")";
}

}  // namespace sdk
}  // namespace attribute

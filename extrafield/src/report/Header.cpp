/*
 * Looks a population name up in the attribute library's registry; an unknown name throws out of
 * the constructor, so the parser gets no Population for it.
 */
#include "extrafield/src/report/Header.h"

#include "attribute/sdk/Population.h"

namespace extrafields {
namespace report {

Population::Population(std::wstring const& p_name, Position const& p_position) {
  auto const& l_populations = attribute::sdk::Population::Registry::Get_Instances();
  auto const l_it = l_populations.find(p_name);
  if (l_it == l_populations.end())
    throw Error(L"Population '" + p_name + L"' not found.", p_position);
  a_impl = l_it->second;
}

}  // namespace report
}  // namespace extrafields

/*
 * Supplies the attribute tests with numbered names, files in a temporary folder and one shared
 * population of marked objects.
 */
#include "spec_fixture.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include "common/core/convert.h"

ON_OBJECT_IMPLEMENT(Propkit2MarkUD, ON_UserData, "9A51D3E2-7B0C-4C8E-A1F4-3E6B2D9C7F20");

namespace propkit2_test {

std::wstring uniqueName(std::wstring const& p_prefix) {
  // One counter serves all prefixes, so "a" and then "b" give "a1" and "b2".
  static int l_count = 0;
  return p_prefix + std::to_wstring(++l_count);
}

boost::filesystem::path TempFolder::write(std::wstring const& p_name,
                                          std::wstring const& p_text) const {
  boost::filesystem::path const l_path = path() / p_name;
  // Lets the name contain subfolders, as in "sub/b.xml".
  boost::filesystem::create_directories(l_path.parent_path());
  boost::filesystem::ofstream l_out(l_path, std::ios_base::binary | std::ios_base::trunc);
  l_out << narrow(p_text);
  return l_path;
}

attribute::sdk::Population* markedPopulation() {
  // Made on the first call and never deleted, so pointers to it stay valid.
  static attribute::sdk::UdPopulation<Propkit2MarkUD>* const l_population =
      new attribute::sdk::UdPopulation<Propkit2MarkUD>(
          L"Propkit2Marked", attribute::sdk::GlobalPopulation::Get_Instance());
  return l_population;
}

}  // namespace propkit2_test

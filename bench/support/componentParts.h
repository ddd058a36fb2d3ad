#pragma once
// Catalog components made in memory for the component benchmarks: the sizes DN 1..N registered
// and a temporary folder of their own for the trace files and the components, once per program;
// straight two-port parts of one size.
//
//   benchParts::setUp(10);
//   ::component::Component* l_part = benchParts::straightPart(L"Parts/F0", 3);  // "Parts/F0/3"
#include <list>
#include <string>

#include <boost/filesystem/operations.hpp>

#include <platform/on/xform.h>

#include "CatalogConfiguration.h"
#include "component/Component.h"
#include "component/Family.h"
#include "nominalSize/Units.h"
#include "tracekit/File.h"

namespace benchParts {

// The first call registers DN 1..p_sizes (with NPS of the same numbers); later calls do nothing.
inline void setUp(unsigned p_sizes) {
  static bool const l_done = [p_sizes] {
    namespace fs = boost::filesystem;
    fs::path const l_folder = fs::temp_directory_path() / fs::unique_path("tw-bench-%%%%-%%%%");
    fs::create_directories(l_folder);
    logging::trace::File::a_Path = l_folder;
    nominalSize::Key::Clear_Instances();
    for (unsigned l_dn = 1; l_dn <= p_sizes; ++l_dn)
      nominalSize::Key(nominalSize::DN(l_dn), nominalSize::NPS(l_dn));
    nominalSize::Units::NotifyUnitChange();
    tw::componentsFolder() = l_folder;
    return true;
  }();
  static_cast<void>(l_done);
}

// A new part of the family, id FAMILY/DN, in millimetres, DN p_dn at both ends, 100 apart.
inline ::component::Component* straightPart(std::wstring const& p_family, unsigned p_dn) {
  nominalSize::Key const l_key = nominalSize::Key::Get_Instance(nominalSize::DN(p_dn));
  std::list<nominalSize::Circle> const l_circles = {
      nominalSize::Circle(ON_Plane(ON_3dPoint(-50, 0, 0), ON_3dVector(-1, 0, 0)), l_key),
      nominalSize::Circle(ON_Plane(ON_3dPoint(50, 0, 0), ON_3dVector(1, 0, 0)), l_key)};
  return new ::component::Component(::component::Family::Get_Instance(p_family), l_circles,
                                    ON_UnitSystem(ON::millimeters),
                                    p_family + L"/" + std::to_wstring(p_dn));
}

}  // namespace benchParts

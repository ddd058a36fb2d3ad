#pragma once
// The curvature classes that a model uses: the curvature-class kind of io::UsedCatalogData.
//   ClassString "elbow classes", CanonicalPath "elbow/elbow-classes.xml", AccessRight
//   ReadWrite; Path() is the elbow-classes file in use.

#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "common/io/UsedCatalogData.h"
#include "nominalSize/CurvatureFactor.h"

namespace pipingStandard {
namespace pipe {
class Class;
}
namespace elbow {
class CurvatureClass;
}
}  // namespace pipingStandard

namespace tw {
namespace elbow {
namespace io {
// A curvature class as a model stores it: its id, its factor (curvature-factor classes only)
// and its pipe class.
struct CurvatureClassDefinition {
  std::wstring a_name;
  boost::optional<nominalSize::CurvatureFactor> a_cf;
  pipingStandard::pipe::Class* a_pipeClass = nullptr;
};
}  // namespace io
}  // namespace elbow
}  // namespace tw

namespace io {

template <>
struct UsedCatalogDataTraits<pipingStandard::elbow::CurvatureClass*> {
  typedef std::wstring key_type;
  typedef tw::elbow::io::CurvatureClassDefinition definition_type;
  typedef std::pair<definition_type, definition_type> different_type;  // catalog, model
};

template <>
std::wstring const& UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::ClassString();
template <>
boost::filesystem::path const&
UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::CanonicalPath();
template <>
boost::filesystem::path& UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::Path();
template <>
CatalogAccessRight const& UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::AccessRight();
template <>
boost::shared_ptr<UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::ReadData>&
UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::ReadData_();
template <>
boost::shared_ptr<UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::WrittenMap>&
UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::WrittenData();

}  // namespace io

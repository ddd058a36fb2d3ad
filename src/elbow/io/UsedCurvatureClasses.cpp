#include "elbow/io/UsedCurvatureClasses.h"

namespace io {

typedef UsedCatalogData<pipingStandard::elbow::CurvatureClass*> UsedCurvatureClasses;

template <>
std::wstring const& UsedCurvatureClasses::ClassString() {
  static std::wstring const s_text = L"elbow classes";
  return s_text;
}
template <>
boost::filesystem::path const& UsedCurvatureClasses::CanonicalPath() {
  static boost::filesystem::path const s_path = "elbow/elbow-classes.xml";
  return s_path;
}
template <>
boost::filesystem::path& UsedCurvatureClasses::Path() {
  static boost::filesystem::path s_path;
  return s_path;
}
template <>
CatalogAccessRight const& UsedCurvatureClasses::AccessRight() {
  static CatalogAccessRight const s_right = ReadWrite;
  return s_right;
}
template <>
boost::shared_ptr<UsedCurvatureClasses::ReadData>& UsedCurvatureClasses::ReadData_() {
  static boost::shared_ptr<ReadData> s_data;
  return s_data;
}
template <>
boost::shared_ptr<UsedCurvatureClasses::WrittenMap>& UsedCurvatureClasses::WrittenData() {
  static boost::shared_ptr<WrittenMap> s_data;
  return s_data;
}

}  // namespace io

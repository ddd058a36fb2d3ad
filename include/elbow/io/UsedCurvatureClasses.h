#pragma once
// The curvature classes that a model uses: the curvature-class kind of io::UsedCatalogData.
//   ClassString "elbow classes", CanonicalPath "elbow/elbow-classes.xml", AccessRight
//   ReadWrite; Path() is the elbow-classes file in use.
//
// A reference to a curvature class in a model: the class id, then, in the first reference of
// each class written during a whole-model save, its definition (has factor, the factor when it
// has one, the pipe class id). Reading with a read record resolves each id once: a class the
// catalogue lacks is made from the definition (a_missing), one it defines otherwise follows
// the model (a_different keeps both). Without a read record the registered class of the id is
// taken; an id that names none, or a class of another kind, fails the read with the elbow
// class registry's lookup failure.

#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "common/io/BinaryArchive.h"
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

  // The definition of a live class.
  static CurvatureClassDefinition Of(pipingStandard::elbow::CurvatureClass const& p_class);
  // Whether the live class is of the definition's kind, pipe class and factor.
  bool describes(pipingStandard::elbow::CurvatureClass const& p_class) const;
  // The registered class of the definition's factor (by value) or tabulated name and pipe
  // class, else a new class without curved pipes.
  pipingStandard::elbow::CurvatureClass* makeClass() const;
  // The live class takes the definition's pipe class and registry key (its id and curved
  // pipes stay); assertion "l_cast" when its kind differs.
  pipingStandard::elbow::CurvatureClass* applyTo(pipingStandard::elbow::CurvatureClass* p) const;
};

// The class of the catalogue definition's id takes back its definition: its pipe class, and for a
// curvature-factor class its factor (the bends' radii follow); assertion "l_cast" or "l_cfc"
// when its kind differs.
void updateFromCatalog(CurvatureClassDefinition const& p_catalog);
}  // namespace io
}  // namespace elbow
}  // namespace tw

namespace io {

template <>
struct UsedCatalogDataTraits<pipingStandard::elbow::CurvatureClass*> {
  typedef std::wstring key_type;
  typedef tw::elbow::io::CurvatureClassDefinition definition_type;
  typedef std::pair<definition_type, definition_type> different_type;  // catalog, model
  typedef TextHash hash_type;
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
// Deletes every curvature class that the read model did not use; assertion "ReadData_()"
// without a read record.
template <>
void UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::KeepOnlyRead();

// A reference (see above).
template <>
void WriteBinaryArchive::write<pipingStandard::elbow::CurvatureClass*>(
    pipingStandard::elbow::CurvatureClass* const& p);
template <>
void Access::Read<pipingStandard::elbow::CurvatureClass*>(
    ReadBinaryArchive& p_in, pipingStandard::elbow::CurvatureClass*& p);

// Nothing to report.
template <>
boost::optional<std::wstring>
UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::OnBeginReleaseRead(hostkit::Doc& p_doc);

extern template class UsedCatalogData<pipingStandard::elbow::CurvatureClass*>;

}  // namespace io

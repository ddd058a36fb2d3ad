#pragma once
// The curved pipes that a model uses: the curved-pipe kind of io::UsedCatalogData, whose
// statics are those of the curvature-class kind (the same file).
//
// A reference to a curved pipe in a model, inside the chunk (1.1) its caller opens: a chunk
// 1.0 holding the curvature-class reference, the size, then, in the first reference of each
// (class, size) written during a whole-model save, the radius and the attribute values.
// Reading with a read record resolves each (class, size) once: a curved pipe the class lacks
// is added to it (a_missing), one it defines otherwise takes the model's radius and values
// (a_different keeps both). A reference in a chunk of version 1.0 carries the radius only.
// Without a read record the class's curved pipe is taken; a class without one fails the read
// with CurvedPipeNotFound.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include <boost/operators.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include "attribute/sdk/io/WithAttributeValues.h"
#include "common/core/Translation.h"
#include "common/io/BinaryArchive.h"
#include "common/io/UsedCatalogData.h"
#include "elbow/CurvatureClass.h"

namespace tw {

// "(" + class id + ", " + the size's text + ")".
std::wstring printClassAndKey(pipingStandard::elbow::CurvatureClass const* p_class,
                              nominalSize::Key const& p_key);

namespace elbow {
namespace io {

typedef boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> CurvedPipePtr;

// A curved pipe as a model stores it.
class CurvatureCurvedPipe : public attribute::sdk::io::WithAttributeValues,
                            boost::equality_comparable<CurvatureCurvedPipe, CurvedPipePtr> {
 public:
  CurvatureCurvedPipe(pipingStandard::elbow::CurvatureClass* p_class, nominalSize::Key const& p_key,
                      nominalSize::Length const& p_radius);
  // The catalogue side: class, size, radius and values of the live curved pipe.
  explicit CurvatureCurvedPipe(pipingStandard::elbow::CurvatureCurvedPipe const& p);

  // Same values, class, size and radius (a radius that is not a number is never equal).
  bool operator==(CurvedPipePtr const& p) const;
  // The class's curved pipe of the size takes the radius (assertion "l_cp" without one).
  void applyTo(pipingStandard::elbow::CurvatureClass* p_class) const;

  pipingStandard::elbow::CurvatureClass* a_class;
  nominalSize::Key a_DN;
  nominalSize::Length a_radius;
};

// The class's curved pipe of the size, or nothing.
boost::optional<CurvedPipePtr> findCurvedPipe(pipingStandard::elbow::CurvatureClass* p_class,
                                              nominalSize::Key const& p_key);
// A new curved pipe of the definition, added to its class.
CurvedPipePtr createCurvedPipe(CurvatureCurvedPipe const& p);
// The live curved pipe takes the definition's radius and values.
CurvedPipePtr updateCurvedPipe(CurvatureCurvedPipe const& p, CurvedPipePtr const& p_old);

// A reference to a curved pipe that its class does not have, read outside a whole-model open.
struct CurvedPipeNotFound : pipingStandard::elbow::Class::CPlookupFailure {
  explicit CurvedPipeNotFound(std::wstring p_text) : a_text(std::move(p_text)) {}
  std::wstring a_text;  // printClassAndKey
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<CurvedPipeNotFound> const g_curvedPipeNotFoundText{
    [](CurvedPipeNotFound const& p) {
      return L"The elbow classes have no curved pipe " + p.a_text + L".";
    }};
}  // namespace detail

}  // namespace io
}  // namespace elbow
}  // namespace tw

namespace io {

template <>
struct UsedCatalogDataTraits<tw::elbow::io::CurvedPipePtr> {
  typedef std::pair<pipingStandard::elbow::CurvatureClass*, nominalSize::Key> key_type;
  typedef tw::elbow::io::CurvatureCurvedPipe definition_type;
  typedef std::pair<definition_type, definition_type> different_type;  // catalog, model
  // Keys are equal by their registered sizes.
  struct hash_type {
    std::size_t operator()(key_type const& p) const {
      std::hash<void const*> const l_hash;
      return l_hash(p.first) * 31 + l_hash(p.second.get_impl());
    }
  };
};

template <>
std::wstring const& UsedCatalogData<tw::elbow::io::CurvedPipePtr>::ClassString();
template <>
boost::filesystem::path const& UsedCatalogData<tw::elbow::io::CurvedPipePtr>::CanonicalPath();
template <>
boost::filesystem::path& UsedCatalogData<tw::elbow::io::CurvedPipePtr>::Path();
template <>
CatalogAccessRight const& UsedCatalogData<tw::elbow::io::CurvedPipePtr>::AccessRight();
// Takes out of each class that the read model used the curved pipes it did not use; the other
// classes keep theirs. Assertion "ReadData_()" without a read record.
template <>
void UsedCatalogData<tw::elbow::io::CurvedPipePtr>::KeepOnlyRead();

template <>
void WriteBinaryArchive::write<tw::elbow::io::CurvedPipePtr>(tw::elbow::io::CurvedPipePtr const& p);
template <>
void Access::Read<tw::elbow::io::CurvedPipePtr>(ReadBinaryArchive& p_in,
                                                tw::elbow::io::CurvedPipePtr& p);

// Nothing to report.
template <>
boost::optional<std::wstring> UsedCatalogData<tw::elbow::io::CurvedPipePtr>::OnBeginReleaseRead(
    hostkit::Doc& p_doc);

extern template class UsedCatalogData<tw::elbow::io::CurvedPipePtr>;

}  // namespace io

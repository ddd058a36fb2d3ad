#pragma once
// The catalogue components that a model uses: the component kind of io::UsedCatalogData.
//   ClassString "components", CanonicalPath "components", AccessRight ReadWrite; Path() is the
//   components folder in use (the catalog configuration's, or a created catalog's).
//
// Key of a component: (family name, (the nominal keys of its ports, the aster key)). The kind's
// operations: keep in the catalogue only the components a model read (with their shape files),
// report the builders a model named that are not registered, tell whether two versions of a
// component have the same port frame, move the model's placements of a component onto the
// catalogue's version, and write the model's block geometry back to the shape files.

#include <set>
#include <string>
#include <utility>

#include "common/io/UsedCatalogData.h"
#include "component/Family.h"
#include "component/io/Component.h"

namespace io {

template <>
std::wstring const& UsedCatalogData<::component::Component*>::ClassString();
template <>
boost::filesystem::path const& UsedCatalogData<::component::Component*>::CanonicalPath();
template <>
boost::filesystem::path& UsedCatalogData<::component::Component*>::Path();
template <>
CatalogAccessRight const& UsedCatalogData<::component::Component*>::AccessRight();
// UCDkeyError for a null component.
template <>
UsedCatalogData<::component::Component*>::key_type
UsedCatalogData<::component::Component*>::MakeKey(::component::Component* const& p);
// The family of the key's name (made empty when none is registered), its item of the key, or
// null.
template <>
::component::Component* UsedCatalogData<::component::Component*>::Find(key_type const& p_key);
// Removes every component that the read model did not use, with its shape file and block
// entry, and the families left empty; assertion "ReadData_()" without a read record.
template <>
void UsedCatalogData<::component::Component*>::KeepOnlyRead();
// Refreshes the component block registry from the document, then reports (and forgets) the
// automatic builders that the model named and that are not registered.
template <>
boost::optional<std::wstring> UsedCatalogData<::component::Component*>::OnBeginReleaseRead(
    hostkit::Doc& p_doc);
// Writes the block geometry of every read component to its shape file; the failures are listed
// in one alert.
template <>
void UsedCatalogData<::component::Component*>::UpdateCatalog();

// Replaces every document placement of the model's version (instances with or without piping
// data) by one of the catalog's version, placed so that its ports lie where the old ones lay and
// joined to what they were joined to; the model's version leaves the catalogue (retired: the
// deleted placements kept for undo still name it), and the definitions no object uses are
// deleted. Refused with UCDupdateFailure before any change when
// the port frames differ, the catalog's version has no shape file or something is made of the
// model's version; UCDupdateFailure also when a port could not be joined again.
template <>
void UsedCatalogData<::component::Component*>::UpdateModel(definition_type const& p_catalogVersion,
                                                           definition_type const& p_modelVersion,
                                                           hostkit::Doc& p_doc,
                                                           std::set<ON_UUID>& p_changedObjects);

extern template class UsedCatalogData<::component::Component*>;

}  // namespace io

namespace tw {
namespace component {
namespace io {

// Whether the catalogue's record (first) and the model's (second) have asters of the same
// dimension that match within the model tolerances, and port coordinates in them that differ by
// less than the absolute tolerance.
bool sameAsterFrame(
    ::io::UsedCatalogData<::component::Component*>::different_type const& p_versions);

// Removes each component of the items from the catalogue (tw::component::Model::Remove); each
// must belong to the family of that name (assertion "l_comp->get_family() == l_fam").
void removeComponents(std::wstring const& p_familyName, ::component::Family::Items const& p_items);

}  // namespace io
}  // namespace component
}  // namespace tw

#pragma once
// The nominal sizes that a model uses: the nominal-size kind of io::UsedCatalogData.
//   ClassString "nominal diameters", CanonicalPath "nominal-sizes.xml", AccessRight AppendOnly;
//   Path() is the nominal-sizes file in use.
// The records are keyed by the DN value. Reading a model with a read record adopts the model's
// definitions in the registry (new sizes added, changed NPS taken over) and records the
// differences; OnBeginReleaseRead reports the NPS values fixed while reading; KeepOnlyRead takes
// the sizes that the model does not use out of the registry (they are retired: keys held
// elsewhere stay valid); UpdateModel gives a size the catalog's NPS again.

#include "common/io/UsedCatalogData.h"
#include "nominalSize/io/Key.h"

namespace io {

template <>
std::wstring const& UsedCatalogData<nominalSize::Key>::ClassString();
template <>
boost::filesystem::path const& UsedCatalogData<nominalSize::Key>::CanonicalPath();
template <>
boost::filesystem::path& UsedCatalogData<nominalSize::Key>::Path();
template <>
CatalogAccessRight const& UsedCatalogData<nominalSize::Key>::AccessRight();
template <>
void UsedCatalogData<nominalSize::Key>::KeepOnlyRead();
template <>
boost::optional<std::wstring> UsedCatalogData<nominalSize::Key>::OnBeginReleaseRead(
    hostkit::Doc& p_doc);
template <>
void UsedCatalogData<nominalSize::Key>::UpdateModel(nominalSize::io::Key const& p_catalogVersion,
                                                    nominalSize::io::Key const& p_modelVersion,
                                                    hostkit::Doc& p_doc,
                                                    std::set<ON_UUID>& p_changedObjects);

extern template class UsedCatalogData<nominalSize::Key>;

}  // namespace io

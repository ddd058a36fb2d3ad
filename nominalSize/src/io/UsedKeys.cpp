/*
 * Supplies the parts of the catalogue template that are specific to nominal sizes: names, path,
 * access right, and the steps that bring the model's keys in line with the catalogue. Keys are
 * matched by DN throughout, and the NPS is the value that may change.
 */
#include "nominalSize/io/UsedKeys.h"

#include <algorithm>
#include <iterator>

#include "common/core/TW_error.h"

namespace io {

typedef UsedCatalogData<nominalSize::Key> Used;

template <>
std::wstring const& Used::ClassString() {
  static std::wstring const l_value(L"nominal diameters");
  return l_value;
}

template <>
boost::filesystem::path const& Used::CanonicalPath() {
  static boost::filesystem::path const l_value(L"nominal-sizes.xml");
  return l_value;
}

template <>
boost::filesystem::path& Used::Path() {
  // Returned by non-const reference, so assigning to the result sets the path that Key::Init(),
  // Save() and Backup() use.
  static boost::filesystem::path l_value;
  return l_value;
}

template <>
CatalogAccessRight const& Used::AccessRight() {
  static CatalogAccessRight const l_value = AppendOnly;
  return l_value;
}

template <>
void Used::KeepOnlyRead() {
  TW_ASSERT(ReadData_());
  std::map<unsigned int, nominalSize::Key> const& l_read = ReadData_()->a_read;
  for (nominalSize::DN const& l_dn : nominalSize::Key::DNs()) {
    // The map is keyed by the DN number; a key whose DN was read stays, whatever its NPS.
    if (l_read.find(l_dn.get_val()) == l_read.end())
      nominalSize::Key::Retire(nominalSize::Key::Get_Instance(l_dn));
  }
}

template <>
boost::optional<std::wstring> Used::OnBeginReleaseRead(hostkit::Doc&) {
  std::list<nominalSize::io::Key>& l_fixed = nominalSize::io::Key::a_FixedKeys;
  if (l_fixed.empty()) return boost::none;
  nominalSize::io::DN::Translator const l_dn;
  nominalSize::io::NPS::Translator const l_nps;
  std::wstring l_message = L"Some NPS values have been fixed:";
  for (nominalSize::io::Key const& l_record : l_fixed) {
    // The record holds the NPS before the correction and the registered key supplies the new one,
    // as in "DN 50, NPS 50 -> NPS 2".
    l_message += L"\n\t - ";
    l_message += L"DN " + *l_dn.put_value(l_record.a_DN) + L", ";
    l_message += L"NPS " + *l_nps.put_value(l_record.a_NPS) + L" -> ";
    l_message +=
        L"NPS " + *l_nps.put_value(nominalSize::Key::Get_Instance(l_record.a_DN).get_NPS());
  }
  // Cleared so that the next message lists only later corrections.
  l_fixed.clear();
  return l_message;
}

template <>
void Used::UpdateModel(nominalSize::io::Key const& p_catalogVersion, nominalSize::io::Key const&,
                       hostkit::Doc&, std::set<ON_UUID>&) {
  auto const& l_map = nominalSize::Key::Impl::Get_Instances();
  auto l_it = l_map.find(p_catalogVersion.a_DN);
  nominalSize::Key::Impl* const l_modelVersion = l_it == l_map.end() ? nullptr : l_it->second;
  // The model must already hold this DN; a new size is not added here.
  TW_ASSERT(l_modelVersion);
  if (l_modelVersion->get_NPS() != p_catalogVersion.a_NPS)
    l_modelVersion->change_id(p_catalogVersion.a_NPS);
}

}  // namespace io

namespace io {
// Has to follow the specialisations above, because a member cannot be specialised once it has been
// instantiated.
template class UsedCatalogData<nominalSize::Key>;
}  // namespace io

// References to catalog components in model files, and the component definition that the first
// reference of each component carries in a saved model.
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/functional/hash.hpp>
#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <boost/weak_ptr.hpp>

#include "aster/IO.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"
#include "common/io/stl_containers.h"
#include "component/Builder.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Family.h"
#include "component/io/Component.h"
#include "component/io/DressedInfo.h"
#include "component/io/UsedComponents.h"
#include "extend/Stereotype.h"
#include "hostkit/alert.h"
#include "info/ComponentInfo.h"
#include "nominalSize/io/Binary.h"

namespace tw {
namespace component {
namespace io {

namespace {

typedef ::io::UsedCatalogData<::component::Component*> Used;
typedef ::extend::Stereotype<::component::Component> Stereotype;

// The builder of a definition: an unknown name is recorded missing and gives none.
::component::Builder const* readBuilder(::io::ReadBinaryArchive& p_in) {
  bool l_set = false;
  ::io::Access::Read(p_in, l_set);
  if (!l_set) return nullptr;
  std::wstring l_name;
  p_in.read(l_name);
  auto const& l_builders = ::component::Builder::Get_Instances();
  auto const l_it = l_builders.find(l_name);
  if (l_it != l_builders.end()) return l_it->second;
  ::component::Builder::Add_Missing(l_name);
  return nullptr;
}

// The dressing of a definition: the current form at 1.4, the 1.3 form otherwise; a 1.3 dressing
// naming components that are not registered is reported and dropped.
boost::shared_ptr<DressedInfo> readDressing(::io::ReadBinaryArchive& p_in,
                                            std::wstring const& p_familyName,
                                            ::io::Version const& p_version) {
  boost::shared_ptr<::component::DressedInfo> l_dressing;
  if (p_version == ::io::Version(1, 4)) {
    bool l_present = false;
    ::io::Access::Read(p_in, l_present);
    if (l_present) {
      l_dressing = boost::make_shared<::component::DressedInfo>();
      readDescription(p_in, *l_dressing);
    }
  } else {
    std::list<std::wstring> l_missing;
    l_dressing = readDescription13(p_in, p_version, l_missing);
    if (!l_missing.empty()) {
      std::wstring l_text = L"The dressing info of component '" + p_familyName +
                            L"' has not been successfully found.\n\n"
                            L"The following components are missing:";
      for (std::wstring const& l_id : l_missing) l_text += L"\n\t- " + l_id;
      l_text += L".\n\nThe dressing info has been discarded for this component.";
      hostkit::alert(l_text.c_str());
      return boost::shared_ptr<DressedInfo>();
    }
  }
  return l_dressing ? boost::make_shared<DressedInfo>(*l_dressing)
                    : boost::shared_ptr<DressedInfo>();
}

// The catalog's component of the key, taken out of its family and deleted (the family too when
// it is left empty); one that others are made of is the assertion "!p->has_client()".
void dropCatalogVersion(::component::Component* p) {
  // clang-format off
  TW_ASSERT(!p->has_client());
  // clang-format on
  ::component::Family* const l_family = p->get_family();
  l_family->erase_item(p);
  delete p;
  if (l_family->empty()) ::component::Family::Delete(l_family);
}

}  // namespace

void writeComponentRecord(::io::WriteBinaryArchive& p_out, ::component::Component const& p) {
  Component const l_record(p);
  p_out.write(l_record.a_id);
  p_out.write(l_record.a_builder);
  p_out.write(bool(p.get_dressedInfo()));
  if (p.get_dressedInfo()) writeDescription(p_out, *p.get_dressedInfo());
  ::io::writeContainer(p_out, l_record.a_circles,
                       [](::io::WriteBinaryArchive& p_to, Component::CirclePtr const& l_circle) {
                         p_to.write(*l_circle);
                       });
  p_out.write(l_record.a_units);
  ::io::writeContainer(
      p_out, l_record.a_stereotypeNames,
      [](::io::WriteBinaryArchive& p_to, std::wstring const& l_name) { p_to.write(l_name); });
  l_record.attribute::sdk::io::WithAttributeValues::write(p_out);
}

void readComponentRecord(Component& p, ::io::ReadBinaryArchive& p_in,
                         std::wstring const& p_familyName,
                         boost::optional<::io::Version> const& p_version) {
  TW_ASSERT(p_version);
  p_in.read(p.a_id);
  p.a_builder = readBuilder(p_in);
  p.a_dressedInfo = readDressing(p_in, p_familyName, *p_version);
  p.a_circles.clear();
  ::io::readContainer(p_in, p.a_circles, [](::io::ReadBinaryArchive& p_from) {
    auto const l_circle = boost::make_shared<nominalSize::Circle>();
    ::io::Access::Read(p_from, *l_circle);
    return l_circle;
  });
  ::io::Access::Read(p_in, p.a_units);
  p.a_stereotypeNames.clear();
  ::io::readContainer(p_in, p.a_stereotypeNames, [](::io::ReadBinaryArchive& p_from) {
    std::wstring l_name;
    p_from.read(l_name);
    return Stereotype::Get_Instance(l_name)->get_name();
  });
  p.attribute::sdk::io::WithAttributeValues::read(p_in);
  p.a_familyName = p_familyName;
}

}  // namespace io
}  // namespace component
}  // namespace tw

namespace io {

namespace {
typedef UsedCatalogData<component::Component*> Used;

// The references met during the model read under way, by their exact keys (family name, sizes,
// aster text): each aster text rebuilt once (the same text always gives the same aster), and
// the component each key resolved to through the read record, which files it for good. Forgotten
// when another read begins.
class ReadReferences {
 public:
  struct Key {
    std::wstring a_name;
    std::vector<nominalSize::Key> a_sizes;
    std::wstring a_text;
    bool operator==(Key const& p) const {
      return a_name == p.a_name && a_sizes == p.a_sizes && a_text == p.a_text;
    }
  };
  struct Hash {
    std::size_t operator()(Key const& p) const {
      std::size_t l_hash = std::hash<std::wstring>()(p.a_name);
      boost::hash_combine(l_hash, std::hash<std::wstring>()(p.a_text));
      for (nominalSize::Key const& l_size : p.a_sizes)
        boost::hash_combine(l_hash, l_size.get_impl());
      return l_hash;
    }
  };
  struct Entry {
    component::Family::AsterKey a_aster;
    component::Component* a_resolved = nullptr;
  };

  // The record of the read under way (forgetting another read's).
  static ReadReferences& Of(boost::shared_ptr<Used::ReadData> const& p_read) {
    ReadReferences& l_references = instance();
    if (l_references.a_read.owner_before(p_read) || p_read.owner_before(l_references.a_read)) {
      l_references = ReadReferences();
      l_references.a_read = p_read;
    }
    return l_references;
  }
  // Whether p is a component that some key resolved to in the read under way.
  static bool Resolved(component::Component const* p) {
    boost::shared_ptr<Used::ReadData> const& l_read = Used::ReadData_();
    ReadReferences const& l_references = instance();
    if (!l_read || l_references.a_read.owner_before(l_read) ||
        l_read.owner_before(l_references.a_read))
      return false;
    return l_references.a_filed.count(p) != 0;
  }

  // The key of the reference being read, its room kept from one reference to the next.
  Key& probe() { return a_probe; }

  // The entry of the probe's key (its aster made from the text when new); references to entries
  // stay valid while the read goes on.
  Entry& entry() {
    auto l_it = a_entries.find(a_probe);
    if (l_it != a_entries.end()) return l_it->second;
    Entry l_entry;
    l_entry.a_aster = aster(a_probe.a_text);
    return a_entries.emplace(a_probe, std::move(l_entry)).first->second;
  }
  void resolve(Entry& p_entry, component::Component* p) {
    if (!p) return;
    p_entry.a_resolved = p;
    a_filed.insert(p);
  }

 private:
  static ReadReferences& instance() {
    static ReadReferences s_references;
    return s_references;
  }

  component::Family::AsterKey const& aster(std::wstring const& p_text) {
    auto l_it = a_asters.find(p_text);
    if (l_it == a_asters.end()) {
      boost::optional<boost::shared_ptr<aster::Aster>> const l_aster = aster::fromStrings(p_text);
      TW_ASSERT(l_aster);
      l_it = a_asters.emplace(p_text, component::Family::AsterKey(*l_aster)).first;
    }
    return l_it->second;
  }

  boost::weak_ptr<Used::ReadData> a_read;
  std::unordered_map<std::wstring, component::Family::AsterKey> a_asters;
  std::unordered_map<Key, Entry, Hash> a_entries;
  std::unordered_set<component::Component const*> a_filed;
  Key a_probe;
};

}  // namespace

template <>
void WriteBinaryArchive::write<component::Component*>(component::Component* const& p) {
  Used::key_type const l_key = Used::MakeKey(p);
  write(l_key.first);
  writeContainer(
      *this, l_key.second.first,
      [](WriteBinaryArchive& p_out, nominalSize::Key const& l_size) { p_out.write(l_size); });
  write(l_key.second.second);
  if (Used::FirstWrite(l_key, p)) tw::component::io::writeComponentRecord(*this, *p);
}

template <>
void Access::Read<component::Component*>(ReadBinaryArchive& p_in, component::Component*& p) {
  ReadChunk const l_chunk(p_in);
  Version const& l_version = l_chunk.get_version();
  TW_ASSERT(l_version == Version(1, 4) || l_version == Version(1, 3) || l_version == Version(1, 2));
  // Outside a model read: the catalog's.
  if (!Used::ReadData_()) {
    Used::key_type l_key;
    p_in.read(l_key.first);
    readContainer(p_in, l_key.second.first, [](ReadBinaryArchive& p_from) {
      nominalSize::Key l_size;
      Read(p_from, l_size);
      return l_size;
    });
    Read(p_in, l_key.second.second);
    p = Used::Find(l_key);
    return;
  }
  boost::shared_ptr<Used::ReadData> const l_data = Used::ReadData_();
  ReadReferences& l_references = ReadReferences::Of(l_data);
  // The exact key read into the kept room: a key met before needs no allocation.
  ReadReferences::Key& l_exact = l_references.probe();
  l_exact.a_name = p_in.readText();
  l_exact.a_sizes.clear();
  std::size_t l_count = 0;
  Read(p_in, l_count);
  for (std::size_t l_i = 0; l_i != l_count; ++l_i) {
    l_exact.a_sizes.emplace_back();
    Read(p_in, l_exact.a_sizes.back());
  }
  l_exact.a_text = p_in.readText();
  ReadReferences::Entry& l_entry = l_references.entry();
  if (l_entry.a_resolved) {
    p = l_entry.a_resolved;
    return;
  }
  Used::key_type l_key;
  l_key.first = l_exact.a_name;
  l_key.second.first.assign(l_exact.a_sizes.begin(), l_exact.a_sizes.end());
  l_key.second.second = l_entry.a_aster;
  auto const l_read = l_data->a_read.find(l_key);
  if (l_read != l_data->a_read.end()) {
    p = l_read->second;
    l_references.resolve(l_entry, p);
    return;
  }
  // A first reference without its definition (a part of a model saved alone): the catalog's.
  if (p_in.archive().BytesLeftInChunk() == 0) {
    p = Used::Find(l_key);
    return;
  }
  auto const l_model = boost::make_shared<tw::component::io::Component>();
  tw::component::io::readComponentRecord(*l_model, p_in, l_key.first, l_version);
  component::Component* const l_catalog = Used::Find(l_key);
  if (!l_catalog) {
    p = l_model->makeComponent();
    l_data->addMissing(l_key, l_model);
  } else if (*l_model == l_catalog) {
    p = l_catalog;
  } else {
    l_data->addDifferent(
        l_key, Used::different_type(boost::make_shared<tw::component::io::Component>(*l_catalog),
                                    l_model));
    tw::component::io::dropCatalogVersion(l_catalog);
    p = l_model->makeComponent();
  }
  l_data->a_read.emplace(l_key, p);
  l_references.resolve(l_entry, p);
}

}  // namespace io

namespace tw {
namespace component {
namespace io {

bool resolvedInRead(::component::Component const* p) { return ::io::ReadReferences::Resolved(p); }

}  // namespace io
}  // namespace component
}  // namespace tw

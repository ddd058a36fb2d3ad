/*
 * Ties the component families registered in memory to the catalogue read from file and to the
 * blocks placed in the Rhino document. Components are addressed by a nested key of family name,
 * sizes and aster, the same nesting in which Family stores them, so reading, lookup and pruning
 * share one order. After a read, unread components can be pruned and the shape files of the read
 * ones rewritten. When catalogue and model hold different versions, UpdateModel swaps the placed
 * instances and rejoins their ports. The functions at the end compare frames, remove components
 * and write one component's shape through a temporary exploded instance.
 */
#include "component/io/UsedComponents.h"

#include <cmath>
#include <iterator>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <platform/rhino.h>
#include <settingskit/actualOptions.h>
#include <boost/filesystem/operations.hpp>

#include "CatalogConfiguration.h"
#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "aster/CoordinateSystem.h"
#include "blocksCleanup.h"
#include "commands/CC_ExportMissingShapes.h"
#include "common/core/TW_error.h"
#include "component/Builder.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Model.h"
#include "component/Retired.h"
#include "component/io/Transaction.h"
#include "hostkit/App.h"
#include "hostkit/Doc.h"
#include "hostkit/ScriptCommand.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"
#include "nominalSize/Units.h"
#include "on/Tolerance.h"

namespace io {

namespace {
namespace fs = boost::filesystem;
typedef UsedCatalogData<::component::Component*> Used;
using ::component::Family;
}  // namespace

template <>
std::wstring const& Used::ClassString() {
  static std::wstring const s_text = L"components";
  return s_text;
}
template <>
boost::filesystem::path const& Used::CanonicalPath() {
  static boost::filesystem::path const s_path = "components";
  return s_path;
}
template <>
boost::filesystem::path& Used::Path() {
  return tw::componentsFolder();
}
template <>
CatalogAccessRight const& Used::AccessRight() {
  static CatalogAccessRight const s_right = ReadWrite;
  return s_right;
}

// The key nests as (family name, (sizes, aster)), matching the levels Find walks. A null component
// is refused with UCDkeyError before anything is read from it.
template <>
Used::key_type Used::MakeKey(::component::Component* const& p) {
  if (!p) throw UCDkeyError();
  return key_type(p->get_name(), Family::ItemKey(p->get_nds(), Family::AsterKey(p->get_aster())));
}

// Descends one map level per key part: the family, then its sizes, then the aster. Absent sizes or
// an absent aster give nullptr.
template <>
::component::Component* Used::Find(key_type const& p_key) {
  Family const* const l_family = Family::Get_Instance(p_key.first);
  Family::Items const& l_items = l_family->get_items();
  auto const l_sizes = l_items.find(p_key.second.first);
  if (l_sizes == l_items.end()) return nullptr;
  auto const l_item = l_sizes->second.find(p_key.second.second);
  return l_item == l_sizes->second.end() ? nullptr : l_item->second;
}

// Drops each registered component whose key was not among those read, unless something is still
// made of it. The candidates are collected first and removed afterwards, so no family's item map
// is being walked while removals happen. ReadData_ must be set.
template <>
void Used::KeepOnlyRead() {
  TW_ASSERT(ReadData_());
  std::map<std::wstring, std::map<Family::Nds, std::set<Family::AsterKey>>> l_read;
  for (auto const& l_entry : ReadData_()->a_read)
    l_read[l_entry.first.first][l_entry.first.second.first].insert(l_entry.first.second.second);
  std::list<std::pair<std::wstring, ::component::Component*>> l_unread;
  for (Family* const l_family : Family::InstanceList()) {
    std::wstring const l_name = l_family->get_name();
    auto const l_readFamily = l_read.find(l_name);
    for (auto const& l_sizes : l_family->get_items()) {
      // Staying null means that nothing was read for this family and these sizes, so each item
      // below counts as unread.
      std::set<Family::AsterKey> const* l_readAsters = nullptr;
      if (l_readFamily != l_read.end()) {
        auto const l_readSizes = l_readFamily->second.find(l_sizes.first);
        if (l_readSizes != l_readFamily->second.end()) l_readAsters = &l_readSizes->second;
      }
      for (auto const& l_item : l_sizes.second)
        if (!l_readAsters || !l_readAsters->count(l_item.first))
          l_unread.emplace_back(l_name, l_item.second);
    }
  }
  // A component others are made of goes after them, pass after pass; one that a kept component
  // is made of stays.
  for (bool l_removed = true; l_removed;) {
    // Only a removal sets this again, so a pass that removes nothing ends the loop. With B listed
    // before A, and A made of B, pass one skips B and removes A; pass two removes B, now without
    // clients; pass three finds an empty list and stops.
    l_removed = false;
    for (auto l_it = l_unread.begin(); l_it != l_unread.end();) {
      ::component::Component* const l_component = l_it->second;
      if (l_component->has_client()) {
        ++l_it;
        continue;
      }
      // A map holding just this component, because removeComponents takes the nesting of a
      // family's items.
      Family::Items l_one;
      l_one[l_component->get_nds()].emplace(Family::AsterKey(l_component->get_aster()),
                                            l_component);
      tw::component::io::removeComponents(l_it->first, l_one);
      l_it = l_unread.erase(l_it);
      l_removed = true;
    }
  }
}

template <>
boost::optional<std::wstring> Used::OnBeginReleaseRead(hostkit::Doc&) {
  // The blocks are refreshed before the builder's missing names are read. The text is finished
  // before Clear_Missing, since l_missing may refer to the very set being cleared.
  tw::component::Model::RefreshBlocks();
  std::set<std::wstring> const& l_missing = ::component::Builder::Get_Missing();
  if (l_missing.empty()) return boost::none;
  std::wstring l_message = L"The builder of some automatic components have not been found:";
  for (std::wstring const& l_name : l_missing) l_message += L"\n\t- " + l_name;
  l_message +=
      L".\n\nThese components are no longer "
      L"considered as automatic components.";
  ::component::Builder::Clear_Missing();
  return l_message;
}

// Exports the shape of each component read. A UCDupdateFailure does not stop the loop: its
// description is collected and the user gets a single alert at the end.
template <>
void Used::UpdateCatalog() {
  ItemListMessage l_message(ClassString());
  TW_ASSERT(ReadData_());
  for (auto const& l_entry : ReadData_()->a_read) {
    try {
      tw::component::io::Component::exportShape(tw::component::io::Component(*l_entry.second));
    } catch (UCDupdateFailure const& l_failure) {
      l_message.add(l_failure.a_description);
    }
  }
  if (!l_message.empty()) hostkit::alert(l_message.text().c_str());
}

namespace {

// A placement of a component replaced by the model update: where it was (without the scaling
// from its definition's unit), on which layer, whether it carried piping data, its ports and
// what each was joined to.
struct Placement {
  ON_Xform a_xform;
  int a_layer;
  bool a_piped;
  // Indexed by port number of the old component; null where the port was free.
  std::vector<tw::ConnectionCircle*> a_partners;
  // Null until the new instance is placed, and it stays null for a placement without piping data.
  // Such a placement also has no partners, so the joining loop never reaches for it.
  tw::ComponentUD* a_replacement;
};

}  // namespace

// Replaces the model's version of a component by the catalogue's in the order check, detach and
// delete, retire, import, place, rejoin. A failure of the initial checks leaves the placements
// untouched. A joint that cannot be restored is reported by the same exception, but only after the
// new instances are in place, so a caller must not take the exception to mean an unchanged model.
template <>
void Used::UpdateModel(definition_type const& p_catalogVersion,
                       definition_type const& p_modelVersion, hostkit::Doc& p_doc,
                       std::set<ON_UUID>& p_changedObjects) {
  typedef tw::component::Model Model;
  // Every check before the first change: the catalog's version fits the placed ports, its shape
  // file exists and nothing is made of the model's version.
  UCDupdateFailure const l_failure{p_catalogVersion->description()};
  if (!tw::component::io::sameAsterFrame(different_type(p_catalogVersion, p_modelVersion)))
    throw l_failure;
  if (!fs::exists(Model::FilePath(p_catalogVersion->idString(), p_catalogVersion->a_familyName)))
    throw l_failure;
  ::component::Component* const l_old = p_modelVersion->makeComponent();
  if (l_old->has_client()) throw l_failure;

  // The document's instances of the old version's block.
  std::list<Placement> l_placements;
  // Maps each old port to its placement and index, to recognise partners that are being replaced
  // themselves. The stored Placement pointers stay valid because l_placements is a list, whose
  // elements do not move as it grows.
  std::map<tw::ConnectionCircle*, std::pair<Placement*, std::size_t>> l_ports;
  if (Model::Has_Definition(l_old->get_id(), p_doc)) {
    CRhinoInstanceDefinition const* const l_definition =
        Model::Get_Definition(l_old->get_id(), p_doc);
    // The factor is the working length unit over the definition's unit. For a definition in
    // centimetres and a working unit of millimetres it is 0.1, which cancels a tenfold scaling
    // held in the instance transform.
    ON_Xform l_unscale;
    l_unscale.Scale(ON_3dPoint(0, 0, 0),
                    actualOptions::Units::Get_LengthUnit() /
                        nominalSize::Units::ON_UnitSystem2Length(l_definition->UnitSystem()));
    // The instances are gathered before the loop below, which duplicates and deletes objects as it
    // goes.
    ON_SimpleArray<CRhinoInstanceObject*> l_references;
    l_definition->GetReferences(l_references);
    std::vector<CRhinoObject*> l_objects;
    for (int l_i = 0; l_i < l_references.Count(); ++l_i) l_objects.push_back(l_references[l_i]);
    for (CRhinoObject* l_object : l_objects) {
      tw::ComponentUD* l_ud = tw::ComponentUD::Get(l_object);
      if (l_ud) {
        // From here on l_object is the owner of the duplicated user data, so the transform, the
        // layer and the deletion below concern that object and not the one first listed.
        l_ud = dynamic_cast<tw::ComponentUD*>(l_ud->duplicateAssembly(p_doc, &p_changedObjects));
        TW_ASSERT(l_ud);
        l_object = l_ud->get_owner();
      }
      auto const* const l_instance = dynamic_cast<CRhinoInstanceObject const*>(l_object);
      TW_ASSERT(l_instance);
      l_placements.push_back(Placement{l_instance->InstanceXform() * l_unscale,
                                       l_object->Attributes().m_layer_index,
                                       l_ud != nullptr,
                                       {},
                                       nullptr});
      Placement& l_placement = l_placements.back();
      if (l_ud)
        for (tw::ConnectionCircle* const l_cc : l_ud->get_ccs()) {
          // The size of a_partners before the push is this port's index: the third port is stored
          // with 2 and its partner lands in slot 2. The two statements must keep this order.
          l_ports.emplace(l_cc, std::make_pair(&l_placement, l_placement.a_partners.size()));
          l_placement.a_partners.push_back(l_cc->isLinked() ? l_cc->disconnect(p_doc) : nullptr);
        }
      p_doc.deleteObject(l_object);
    }
  }

  // The deleted placements are kept for undo and name the old version: it is retired, not
  // deleted.
  ::component::retire(l_old);
  tw::blocksCleanup(p_doc);

  ::component::Component* const l_new = p_catalogVersion->makeComponent();
  // The new version's frame onto the old one's.
  ON_Xform const l_frame =
      l_old->get_coordinateSystem().transformFrom(l_new->get_coordinateSystem());
  Model::Import(*l_new, p_doc);
  for (Placement& l_placement : l_placements) {
    // Read from right to left: the new shape is first brought into the old version's frame, then
    // moved to where the old placement stood. This relies on l_old still being readable after its
    // retirement, as l_frame takes its coordinate system.
    CRhinoObject* const l_object = Model::AddInstance(*l_new, p_doc, l_placement.a_xform * l_frame,
                                                      l_placement.a_piped, l_placement.a_layer);
    if (!l_placement.a_piped) continue;
    l_placement.a_replacement = tw::ComponentUD::Get(l_object);
    TW_ASSERT(l_placement.a_replacement);
  }
  // Each port joined to what the old port of the same index was joined to, or to the
  // replacement of that port.
  auto const portOf = [](tw::ComponentUD const* p, std::size_t p_index) {
    // Counts along the ports from the first one, so the index must be below their number; both
    // callers check that beforehand.
    return *std::next(p->get_ccs().begin(), static_cast<long>(p_index));
  };
  // One impossible joint does not stop the others: it is noted here and reported once all
  // placements have been handled.
  bool l_joined = true;
  // A separate loop, because a partner may belong to a placement further down the list, whose
  // replacement must already exist.
  for (Placement const& l_placement : l_placements) {
    for (std::size_t l_i = 0; l_i < l_placement.a_partners.size(); ++l_i) {
      tw::ConnectionCircle* l_other = l_placement.a_partners[l_i];
      if (!l_other) continue;
      // The old partner is only looked up by address, as its object may be deleted by now. If it
      // was port 1 of another replaced placement, l_ports yields that placement and 1, and the
      // joint goes to port 1 of its replacement. A partner not found there belongs to an object
      // that stays and is used directly.
      auto const l_replaced = l_ports.find(l_other);
      if (l_replaced != l_ports.end()) {
        // The new version may have fewer ports than the old one, leaving nothing at this index to
        // join.
        if (l_replaced->second.second >=
            l_replaced->second.first->a_replacement->get_ccs().size()) {
          l_joined = false;
          continue;
        }
        l_other = portOf(l_replaced->second.first->a_replacement, l_replaced->second.second);
      }
      if (l_i >= l_placement.a_replacement->get_ccs().size()) {
        l_joined = false;
        // Later indices would be out of range as well. Surplus ports that were free never get
        // here, since their null partner is skipped above.
        break;
      }
      tw::ConnectionCircle* const l_cc = portOf(l_placement.a_replacement, l_i);
      // Leaves existing links alone, for instance a joint between two replacements already made
      // from its other end.
      if (l_cc->isLinked() || l_other->isLinked()) continue;
      try {
        tw::connectCircles(p_doc, l_cc, l_other, false);
      } catch (tw::ImpossibleConnectionException const&) {
        l_joined = false;
      }
    }
  }
  if (!l_joined) throw l_failure;
}

// Must follow the member specialisations above: the language wants them declared before an
// instantiation that would otherwise use the general versions.
template class UsedCatalogData<::component::Component*>;

}  // namespace io

namespace tw {
namespace component {
namespace io {

namespace fs = boost::filesystem;

// The pair holds the catalogue's version first and the model's second. Both must agree in
// dimension, aster and coordinates, otherwise ports of the new version would not fall where the
// old ones were. The count is compared before the coordinates are indexed.
bool sameAsterFrame(::io::UsedCatalogData<::component::Component*>::different_type const& p) {
  ::component::Component::AsterData const l_catalog = p.first->asterData();
  ::component::Component::AsterData const l_model = p.second->asterData();
  double const l_absTol = on::Tolerance::Absolute();
  if (l_catalog.aster->get_dim() != l_model.aster->get_dim()) return false;
  if (!l_catalog.aster->matches(*l_model.aster, l_absTol, on::Tolerance::Angle())) return false;
  if (l_catalog.coordinates.size() != l_model.coordinates.size()) return false;
  // The negated comparison makes NaN count as a difference, and a gap equal to the tolerance too.
  // With a tolerance of 0.01, 50.0 and 50.005 agree while 50.0 and 50.02 do not.
  for (std::size_t l_i = 0; l_i < l_catalog.coordinates.size(); ++l_i)
    if (!(std::fabs(l_catalog.coordinates[l_i] - l_model.coordinates[l_i]) < l_absTol))
      return false;
  return true;
}

// Only the mapped components are used, not the keys. Each must belong to the named family, which
// is asserted before its removal.
void removeComponents(std::wstring const& p_familyName, ::component::Family::Items const& p_items) {
  for (auto const& l_sizes : p_items)
    for (auto const& l_item : l_sizes.second) {
      ::component::Component* const l_comp = l_item.second;
      ::component::Family const* const l_fam = ::component::Family::Get_Instance(p_familyName);
      TW_ASSERT(l_comp->get_family() == l_fam);
      Model::Remove(l_comp);
    }
}

// Writes the shape file by placing a temporary instance of the block, exploding it and exporting
// the selected pieces. It needs an active document that holds the component's definition; without
// either it throws before touching the document.
void Component::updateShapeFile(Component const& p) {
  CRhinoDoc* const l_host = RhinoApp().ActiveDoc();
  if (!l_host) throw ::io::UCDupdateFailure{p.description()};
  hostkit::Doc l_doc(*l_host);
  if (!Model::Has_Definition(p.a_id, l_doc)) throw ::io::UCDupdateFailure{p.description()};
  CRhinoInstanceDefinition const* const l_definition = Model::Get_Definition(p.a_id, l_doc);
  // Explode and export both work on the selection, so anything the user had selected must be out
  // of it first.
  l_doc.unselectAll();
  // The identity transform keeps the pieces at the block's own coordinates.
  CRhinoInstanceObject* const l_instance =
      l_doc.addInstanceObject(l_definition->Index(), ON_Xform::IdentityTransformation, nullptr);
  l_instance->Select(true);
  try {
    hostkit::App().runScript(L"-_Explode", 1);
  } catch (hostkit::App::ScriptError const&) {
  }
  // The pieces are remembered before the export, so that their deletion does not depend on what is
  // selected afterwards.
  std::list<CRhinoObject*> l_pieces;
  CRhinoObjectIterator l_it(*l_host);
  l_it.EnableSelectedFilter();
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    l_pieces.push_back(l_object);
  auto const deletePieces = [&] {
    for (CRhinoObject* const l_piece : l_pieces) l_doc.deleteObject(l_piece);
  };
  // Each handler deletes the pieces before it throws. A script error alone becomes
  // ExportScriptFailure, on which exportShape queues a retry; the other failures end as
  // UCDupdateFailure.
  try {
    Model::ExportSelection(Model::FilePath(p.idString(), p.a_familyName), l_doc);
  } catch (hostkit::App::ScriptError const& l_error) {
    l_error.alert();
    deletePieces();
    throw ExportScriptFailure{{p.description()}};
  } catch (fs::filesystem_error const& l_error) {
    hostkit::alert(hostkit::fileErrorText(l_error).c_str());
    deletePieces();
    throw ::io::UCDupdateFailure{p.description()};
  } catch (Model::ImportFailed const&) {
    deletePieces();
    throw ::io::UCDupdateFailure{p.description()};
  } catch (FileFailure const& l_failure) {
    hostkit::alert((L"Failed to write component file.\n" + l_failure.text()).c_str());
    deletePieces();
    throw ::io::UCDupdateFailure{p.description()};
  }
  deletePieces();
}

// Where the export script fails, the record is handed to the CC_ExportMissingShapes command, which
// is then registered as required. The exception still goes on to the caller, so queuing does not
// count as success.
void Component::exportShape(Component const& p) {
  try {
    updateShapeFile(p);
  } catch (ExportScriptFailure const&) {
    commands::CC_ExportMissingShapes* const l_command =
        commands::CC_ExportMissingShapes::a_Instance;
    TW_ASSERT(l_command);
    l_command->a_components.push_back(p);
    hostkit::ScriptCommand::Add_RequiredCommand(l_command);
    throw;
  }
}

}  // namespace io
}  // namespace component
}  // namespace tw

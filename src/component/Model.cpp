/*
 * Turns the shape files of components into block definitions of the host document, places
 * instances of them, and exports, moves and removes the files. A shared map from component id to
 * definition index links the two sides: Import fills it, and AddInstance needs the entry to be
 * there. Changes to catalog files run inside an io::Transaction, with callbacks that undo or
 * finish the matching change in memory. The current selection carries objects between host scripts
 * and this code.
 */
#include "component/Model.h"

#include <algorithm>
#include <iterator>
#include <map>

#include <platform/rhino.h>
#include <settingskit/actualOptions.h>
#include <boost/filesystem/operations.hpp>

#include "CatalogConfiguration.h"
#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "PipingObjectIterator.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"
#include "common/io/copy.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Family.h"
#include "component/LayerSpec.h"
#include "component/io/Component.h"
#include "component/io/Transaction.h"
#include "hostkit/App.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "hostkit/alert.h"
#include "info/ComponentInfo.h"
#include "nominalSize/Units.h"

namespace tw {
namespace component {

namespace {
namespace fs = boost::filesystem;

// Holds the index and not a pointer to the definition, which is looked up afresh in the document's
// table on each use. The component is referred to, not owned.
struct Block {
  int a_index;
  ::component::Component const* a_component;
};
// Never destroyed: the host closes its document from an exit handler, after function statics die.
std::map<std::wstring, Block>& blocks() {
  static auto* const s_blocks = new std::map<std::wstring, Block>;
  return *s_blocks;
}

// A quote or a control character would end the path's quotes in the insert script.
bool scriptSafe(std::wstring const& p_text) {
  for (wchar_t const l_c : p_text)
    if (l_c == L'"' || l_c < 0x20 || l_c == 0x7f) return false;
  return true;
}

void deleteIfEmpty(std::wstring const& p_family) {
  // Takes a name because it runs from commit callbacks: a family that is already gone is passed
  // over, where a kept pointer would dangle.
  if (!::component::Family::Has_Instance(p_family)) return;
  ::component::Family* const l_family = ::component::Family::Get_Instance(p_family);
  if (l_family->empty()) ::component::Family::Delete(l_family);
}

std::list<CRhinoObject*> selectedObjects(hostkit::Doc& p_doc) {
  std::list<CRhinoObject*> l_objects;
  CRhinoObjectIterator l_it(p_doc.instanceDefinitionTable().Document());
  // Without this filter the iterator would not be limited to the selected objects.
  l_it.EnableSelectedFilter();
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    l_objects.push_back(l_object);
  // Callers modify and delete the objects, so they get a finished list and do not work inside a
  // running iterator.
  return l_objects;
}
}  // namespace

fs::path Model::FilePath(std::wstring const& p_idString, std::wstring const& p_familyName) {
  // Directories in the id are dropped and the extension is appended as text: id a/1.5 in family F
  // gives F/1.5.3dm below the components folder. Replacing the extension instead would lose the
  // .5.
  return componentsFolder() / p_familyName / (fs::path(p_idString).filename().wstring() + L".3dm");
}

fs::path Model::FilePath(::component::Component const& p) {
  return FilePath(p.idString(), p.get_name());
}

// Despite the question form this also cleans up: an entry whose definition is missing or deleted
// is erased, so that Import inserts the file anew.
bool Model::Has_Definition(std::wstring const& p_id, hostkit::Doc& p_doc) {
  auto const l_it = blocks().find(p_id);
  if (l_it == blocks().end()) return false;
  CRhinoInstanceDefinition const* const l_definition =
      p_doc.instanceDefinitionTable()[l_it->second.a_index];
  if (!l_definition || l_definition->IsDeleted()) {
    blocks().erase(l_it);
    return false;
  }
  return true;
}

CRhinoInstanceDefinition const* Model::Get_Definition(std::wstring const& p_id,
                                                      hostkit::Doc& p_doc) {
  auto const l_it = blocks().find(p_id);
  // Callers must have imported or registered the component before; an unknown id is an error here,
  // not a null result.
  TW_ASSERT(l_it != blocks().end());
  CRhinoInstanceDefinitionTable& l_table = p_doc.instanceDefinitionTable();
  CRhinoInstanceDefinition const* l_return = l_table[l_it->second.a_index];
  TW_ASSERT(l_return);
  // A user may have deleted the block since the import. It is brought back under its old index,
  // and the pointer is fetched again because the table may have changed.
  if (l_return->IsDeleted()) {
    bool const l_status = l_table.UndeleteInstanceDefinition(l_it->second.a_index);
    TW_ASSERT(l_status);
    l_return = l_table[l_it->second.a_index];
    TW_ASSERT(!l_return->IsDeleted());
  }
  return l_return;
}

void Model::InsertFile(::component::Component const& p) {
  // A shape file staged by the running command is read before it is in place.
  fs::path const l_path = canonicalPath(io::Transaction::Current(FilePath(p)));
  // Checked before the path goes between quotes in the script, where such a character would end
  // the argument early.
  if (!scriptSafe(l_path.wstring())) {
    hostkit::alert((L"Import of '" + l_path.wstring() +
                    L"' failed: the path holds a quotation mark or a control character.")
                       .c_str());
    throw ImportFailed();
  }
  if (!fs::exists(l_path)) {
    hostkit::alert((L"Import of '" + l_path.wstring() + L"' failed: file does not exist.").c_str());
    throw ImportFailed();
  }
  // The exclamation mark cancels a running command, the hyphen selects the version without
  // dialogs, and the underscores make the names independent of the host's language. The block is
  // embedded and inserted at the origin; the two closing Enter inputs accept the remaining
  // prompts.
  std::wstring const l_script = L"!-_Insert _File=_Yes _LinkMode=_Embed \"" + l_path.wstring() +
                                L"\" _Block=_Yes 0,0,0 _Enter _Enter";
  try {
    hostkit::App().runScript(l_script, 0);
  } catch (hostkit::App::ScriptError const&) {
    CRhinoDoc* const l_doc = RhinoApp().ActiveDoc();
    if (l_doc) {
      hostkit::Doc l_wrapped(*l_doc);
      // The host can report an error although the insert went through. Selected objects are taken
      // as the sign of that, and Import goes on to check them.
      if (!selectedObjects(l_wrapped).empty()) return;
    }
    hostkit::alert((L"Import of '" + p.idString() + L"' failed.").c_str());
    throw ImportFailed();
  }
}

CRhinoInstanceDefinition const* Model::Import(::component::Component const& p,
                                              hostkit::Doc& p_doc) {
  // A definition still alive in the document is used again, so the file is inserted once for many
  // instances.
  if (Has_Definition(p.get_id(), p_doc)) return Get_Definition(p.get_id(), p_doc);
  InsertFile(p);
  // The insert leaves its result selected, and that selection is the link from the script back to
  // this code.
  std::list<CRhinoObject*> const l_objects = selectedObjects(p_doc);
  hostkit::Layer const l_root = hostkit::Layer::GetPipingRoot(p_doc);
  for (CRhinoObject* const l_object : l_objects) {
    ON_3dmObjectAttributes l_attributes = p_doc.getDefaultObjectAttributes();
    // The attributes start from the document defaults, so what the insert had set is replaced, and
    // the object goes to the piping root layer.
    l_root.setLayer(l_attributes);
    l_object->ModifyAttributes(l_attributes, true, true);
  }
  // The insert has to yield a block instance; an empty selection or another kind of object counts
  // as failure.
  CRhinoInstanceObject const* const l_instance =
      l_objects.empty() ? nullptr : dynamic_cast<CRhinoInstanceObject const*>(l_objects.front());
  if (!l_instance || !l_instance->InstanceDefinition()) {
    // Whatever came in is removed before the exception, so a failed import leaves no stray
    // objects.
    for (CRhinoObject* const l_object : l_objects) p_doc.deleteObject(l_object);
    hostkit::alert(L"Import of the component failed.");
    throw hostkit::CommandException(3);
  }
  bool const l_it = l_objects.size() > 1;
  TW_ASSERT(!l_it);
  CRhinoInstanceDefinition const* const l_definition = l_instance->InstanceDefinition();
  // The index is kept because it outlasts the change below; the definition is fetched by it again
  // at the end.
  int const l_index = l_definition->Index();
  ON_InstanceDefinition l_settings(*l_definition);
  // The family name goes in front, so a block named 12 in family F becomes F-12 and equal file
  // names in two families stay apart.
  l_settings.SetName((p.get_name() + L"-" + l_definition->Name()).c_str());
  // A static definition does not follow its source file, which may later be moved or removed.
  l_settings.m_idef_update_type = ON_InstanceDefinition::static_def;
  p_doc.instanceDefinitionTable().ModifyInstanceDefinition(l_settings, l_index, 0, true);
  TW_ASSERT(l_objects.size() > 0);
  // The instance served to bring in the definition, which stays in the table without it.
  for (CRhinoObject* const l_object : l_objects) p_doc.deleteObject(l_object);
  Register(p, l_index);
  return p_doc.instanceDefinitionTable()[l_index];
}

CRhinoObject* Model::AddInstance(::component::Component const& p, hostkit::Doc& p_doc,
                                 ON_Xform const& p_xform, bool p_withPipingData, int p_layer) {
  // Loaded first so that the layer check below has rules to work with; a failed load ends the
  // command before anything is placed.
  loadLayerSpecs();
  if (!isAllowedOnLayer(p, hostkit::Layer(&p_doc.layers()[p_layer]))) {
    hostkit::alert(L"This component is not allowed on this layer.");
    throw hostkit::CommandException(3);
  }
  CRhinoInstanceDefinition const* const l_definition = Get_Definition(p.get_id(), p_doc);
  // Converts from the unit of the block to that of the model: a block unit of length 0.001 in a
  // model unit of length 1 gives the factor 0.001.
  double const l_scale = nominalSize::Units::ON_UnitSystem2Length(l_definition->UnitSystem()) /
                         actualOptions::Units::Get_LengthUnit();
  ON_Xform l_scaling;
  l_scaling.Scale(ON_3dPoint(0, 0, 0), l_scale);
  // The scaling stands on the right and so acts first; the translation in p_xform is in model
  // units and must not be scaled. Get_Placement relies on this order.
  CRhinoInstanceObject* const l_instance =
      p_doc.addInstanceObject(l_definition->Index(), p_xform * l_scaling, nullptr);
  // A plain instance gets its layer here; with piping data the layer is handed to ComponentUD
  // instead.
  if (!p_withPipingData) {
    ON_3dmObjectAttributes l_attributes = l_instance->Attributes();
    l_attributes.m_layer_index = p_layer;
    bool const l_status = l_instance->ModifyAttributes(l_attributes, true, false);
    TW_ASSERT(l_status);
    return l_instance;
  }
  // The ports follow the placement; they are in the model unit already.
  PipingElementUD::Circles l_circles;
  // The catalog order is kept, since Get_CatalogCircle later matches ports and catalog circles by
  // position.
  for (::component::Component::CirclePtr const& l_circle : p.get_circles()) {
    l_circles.push_back(*l_circle);
    l_circles.back().transform(p_xform);
  }
  info::ComponentData l_data;
  l_data.a_component = const_cast<::component::Component*>(&p);
  try {
    info::ComponentInfo const l_info(l_data);
    new ComponentUD(p_doc, l_info, l_instance, l_circles, p_layer);
  } catch (...) {
    // An instance whose piping data could not be built would look like a component without being
    // one, so it goes too.
    p_doc.deleteObject(l_instance);
    throw;
  }
  return l_instance;
}

void Model::ExportSelection(fs::path const& p_path, hostkit::Doc& p_doc) {
  std::list<CRhinoObject*> const l_objects = selectedObjects(p_doc);
  bool const l_it = !l_objects.empty();
  // The caller must have selected something; an empty export is treated as a programming error.
  TW_ASSERT(l_it);
  if (!scriptSafe(p_path.wstring())) {
    hostkit::alert((L"Export to '" + p_path.wstring() +
                    L"' failed: the path holds a quotation mark or a control character.")
                       .c_str());
    throw ImportFailed();
  }
  hostkit::Layer const l_root = hostkit::Layer::GetPipingRoot(p_doc);
  for (CRhinoObject* const l_object : l_objects) {
    ON_3dmObjectAttributes l_attributes = l_object->Attributes();
    // The exported objects sit on the piping root layer. The change is made to the objects in the
    // document itself and is not reverted afterwards.
    l_root.setLayer(l_attributes);
    l_object->ModifyAttributes(l_attributes, true, false);
  }
  io::Transaction l_transaction;
  // The host writes to a staged path, and the commit puts the result in place. If the script
  // throws, the commit is not reached.
  io::Transaction::Stage(p_path, [](fs::path const& p_staged) {
    hostkit::App().runScript(L"-_Export _GeometryOnly=_No \"" + p_staged.wstring() + L"\" _Enter",
                             1);
  });
  l_transaction.commit();
}

void Model::Export(::component::Component const& p, hostkit::Doc& p_doc, bool p_explode) {
  if (p_explode) {
    try {
      // A selection that cannot be exploded is no reason to stop; it is then exported as it is.
      hostkit::App().runScript(L"-_Explode", 1);
    } catch (hostkit::App::ScriptError const&) {
    }
  }
  ExportSelection(FilePath(p), p_doc);
}

void Model::Remove(::component::Component* p) {
  // clang-format off
  TW_ASSERT(!p->has_client());
  // clang-format on
  ::component::Family* const p_f = p->get_family();
  if (!p_f) {
    // A component outside any family is simply deleted; no file is touched.
    delete p;
    return;
  }
  TW_ASSERT(p_f == p->get_family());
  // Checks that the family still files the component under its present keys, first the nds and
  // then the aster, before anything is staged.
  auto const l_it = p_f->get_items().find(p->get_nds());
  TW_ASSERT(l_it != p_f->get_items().end());
  auto const l_it2 = l_it->second.find(::component::Family::AsterKey(p->get_aster()));
  TW_ASSERT(l_it2 != l_it->second.end());
  io::Transaction l_transaction;
  io::Transaction::Remove(FilePath(*p));
  // Taken out of its family now, deleted once the catalog files no longer name it.
  p_f->erase_item(p);
  // Copied now because the component and the family may be deleted by the time the later callbacks
  // run.
  std::wstring const l_id = p->get_id();
  std::wstring const l_family = p_f->get_name();
  // The first callback undoes: it files the component back under its family. The second finishes:
  // the block entry goes before the component it refers to.
  io::Transaction::Change([p, p_f] { p->set_family(p_f); },
                          [p, l_id] {
                            blocks().erase(l_id);
                            delete p;
                          });
  // Nothing to undo here. The family goes as well if this was its last component.
  io::Transaction::Change(
      nullptr, [l_family] { deleteIfEmpty(l_family); }, true);
  l_transaction.commit();
}

void Model::Move(::component::Component* p, ::component::Family* p_family) {
  ::component::Family* const l_from = p->get_family();
  TW_ASSERT(l_from);
  io::Transaction l_transaction;
  // Taken before the family changes, because the path contains the family name.
  fs::path const l_file = FilePath(*p);
  io::Transaction::Remove(l_file);
  // The component leaves its old family before it joins the new one, as it belongs to one family
  // at a time.
  l_from->erase_item(p);
  try {
    p->set_family(p_family);
  } catch (...) {
    // The new family may refuse the component, for instance as a duplicate. It then returns to the
    // old one, and the staged removal of the file is withdrawn so that a surrounding transaction
    // does not carry it out.
    p->set_family(l_from);
    io::Transaction::Unstage(l_file);
    throw;
  }
  std::wstring const l_id = p->get_id();
  std::wstring const l_old = l_from->get_name();
  io::Transaction::Change(
      [p, l_from, p_family] {
        // Undoing runs the two steps backwards: out of the new family, then back into the old one.
        p_family->erase_item(p);
        p->set_family(l_from);
      },
      [l_id] { blocks().erase(l_id); });
  io::Transaction::Change(
      nullptr, [l_old] { deleteIfEmpty(l_old); }, true);
  l_transaction.commit();
}

// Drops a component from memory alone, without a transaction and without touching its file.
void Model::Discard(::component::Component* p) {
  ::component::Family* const p_f = p->get_family();
  // Done first, because the id is read from the component that is deleted below.
  blocks().erase(p->get_id());
  if (p_f) p_f->erase_item(p);
  delete p;
  // The family pointer was saved above, since the component can no longer be asked for it.
  if (p_f && p_f->empty()) ::component::Family::Delete(p_f);
}

void Model::RemoveFamily(::component::Family* p) {
  // A list of its own, because the family is emptied below while the callbacks still need the
  // components.
  std::list<::component::Component*> const l_components = p->itemList();
  io::Transaction l_transaction;
  for (::component::Component const* const l_component : l_components)
    io::Transaction::Remove(FilePath(*l_component));
  // The components out of the family until the commit; then the family deleted with them.
  for (::component::Component const* const l_component : l_components) p->erase_item(l_component);
  auto const refile = [p, l_components] {
    for (::component::Component* const l_component : l_components) l_component->set_family(p);
  };
  // On commit the components return to the family first, so that deleting the family takes them
  // along. Their block entries are erased before that, while their ids can still be read.
  io::Transaction::Change(refile, [p, refile, l_components] {
    refile();
    for (::component::Component const* const l_component : l_components)
      blocks().erase(l_component->get_id());
    ::component::Family::Delete(p);
  });
  l_transaction.commit();
}

// Reads the stored block list and throws the values away, so that reading can continue behind it;
// the map itself is rebuilt by RefreshBlocks.
void Model::SkipBlocksChunk(::io::ReadBinaryArchive& p_in) {
  ::io::ReadChunk const l_chunk(p_in);
  int const l_minor = l_chunk.get_version().get_minor();
  if (l_chunk.get_version().get_major() != 1 || l_minor < 0 || l_minor > 4) {
    // clang-format off
    TW_ASSERT(l_chunk.get_version() == ::io::Version());
    // clang-format on
  }
  // Minor versions 3 and 4 have no entries to read here.
  if (l_minor > 2) return;
  std::size_t l_count = 0;
  ::io::Access::Read(p_in, l_count);
  for (std::size_t l_i = 0; l_i < l_count; ++l_i) {
    std::wstring l_id;
    int l_index = 0;
    p_in.read(l_id);
    p_in.read(l_index);
    // Version 1.0 stores id and index, 1.1 and 1.2 add the component. It has to be read in full,
    // or the next id would start at the wrong place.
    if (l_minor > 0) io::Component().read(p_in);
  }
}

void Model::RefreshBlocks() {
  // No component data anywhere: no object of the walk would have any.
  if (ComponentUD::Get_LiveCount() == 0) return;
  // Keyed by definition, so a hundred instances of one block lead to one registration; the
  // instance visited last decides the component.
  std::map<CRhinoInstanceDefinition const*, ::component::Component const*> l_used;
  for (PipingObjectIt<ComponentUD> l_it; l_it.get_object(); l_it.next()) {
    ComponentUD* const l_data = l_it.get_ud();
    // Data whose owner is not a block instance gets the object it was found on as owner, as
    // Get_InstanceXform needs one.
    if (!dynamic_cast<CRhinoInstanceObject const*>(l_data->get_owner()))
      l_data->set_owner(l_it.get_object());
    auto const* const l_instance = dynamic_cast<CRhinoInstanceObject const*>(l_it.get_object());
    if (!l_instance || !l_instance->InstanceDefinition() || !l_data->get_component()) continue;
    l_used[l_instance->InstanceDefinition()] = l_data->get_component();
  }
  // Adds or overwrites entries; those of other components stay as they are.
  for (auto const& l_entry : l_used) Register(*l_entry.second, l_entry.first->Index());
}

void Model::InsertDressing(::component::DressedInfo const& p, hostkit::Doc& p_doc) {
  ::component::Component const* const l_component = p.a_mainComponent;
  TW_ASSERT(l_component);
  int const l_layer = p_doc.currentLayerIndex();
  std::list<CRhinoObject*> l_placed;
  // Import comes before AddInstance, which fails on a component without an entry.
  Import(*l_component, p_doc);
  // The main component sits at the origin, because the transformations of the items are relative
  // to it.
  l_placed.push_back(AddInstance(*l_component, p_doc, ON_Xform(1), false, l_layer));
  for (::component::DressedInfo::DressingItem const& l_item : p.a_dressingItems) {
    Import(*l_item.a_component, p_doc);
    l_placed.push_back(
        AddInstance(*l_item.a_component, p_doc, l_item.a_transformation, false, l_layer));
  }
  for (CRhinoObject* const l_object : l_placed) {
    // The placed objects end up selected, which is how selectedObjects and so an export can find
    // them.
    bool const l_status = l_object->Select(true) != 0;
    TW_ASSERT(l_status);
  }
}

::component::DressedInfo* Model::BuildDressedInfo(ComponentUD const& p_main,
                                                  std::set<ComponentUD const*> const& p_others) {
  // Brings the other components into the frame of the main one: with the main one moved by 10
  // along x and another by 13, the item is stored with 3.
  ON_Xform const l_inverse = Get_InstanceXform(p_main).Inverse();
  ::component::DressedInfo::DressingItems l_items;
  std::map<PipingElementUD const*, int> l_index;
  for (ComponentUD const* const l_other : p_others) {
    l_items.emplace_back(l_other->get_component(), l_inverse * Get_InstanceXform(*l_other));
    // The size is read before the insertion, so the numbers start at 0 and follow the order of the
    // items.
    l_index.emplace(l_other, static_cast<int>(l_index.size()));
  }
  // The main component comes after the items: with two others they are 0 and 1, and it is 2.
  l_index.emplace(&p_main, static_cast<int>(p_others.size()));
  std::set<ComponentUD const*> l_all(p_others);
  l_all.insert(&p_main);
  ::component::DressedInfo::Connections l_connections;
  ::component::DressedInfo::CircleRefs l_free;
  auto const portOf = [](ConnectionCircle const* p) {
    // A port is named by its position in the circle list of its element, not by address, so it
    // keeps its meaning outside this document.
    PipingElementUD::CCs const l_ccs = p->get_element()->get_ccs();
    return static_cast<int>(std::distance(l_ccs.begin(), std::find(l_ccs.begin(), l_ccs.end(), p)));
  };
  for (ComponentUD const* const l_element : l_all)
    for (ConnectionCircle const* const l_circle : l_element->get_ccs()) {
      ConnectionCircle const* const l_partner = l_circle->get_linkedCircle();
      auto const l_inside = l_partner ? l_index.find(l_partner->get_element()) : l_index.end();
      // Ports without a partner, and ports linked to an element outside the given set, both count
      // as free.
      if (l_inside == l_index.end()) {
        l_free.emplace_back(l_index.at(l_element), portOf(l_circle));
      } else if (l_circle < l_partner) {
        // A link is met from both of its ends; comparing the addresses lets one of them through,
        // so it is recorded once.
        l_connections.emplace_back(
            ::component::DressedInfo::CircleRef(l_index.at(l_element), portOf(l_circle)),
            ::component::DressedInfo::CircleRef(l_inside->second, portOf(l_partner)));
      }
    }
  // The caller owns the returned object.
  return new ::component::DressedInfo(p_main.get_component(), l_items, l_connections, l_free);
}

ON_Xform Model::Get_InstanceXform(ComponentUD const& p) {
  auto const* const l_obj = dynamic_cast<CRhinoInstanceObject const*>(p.get_owner());
  TW_ASSERT(l_obj);
  return l_obj->InstanceXform();
}

ON_Xform Model::Get_Placement(ComponentUD const& p) {
  ON_Xform l_xform = Get_InstanceXform(p);
  // Get_InstanceXform has already checked that the owner is a block instance.
  auto const* const l_instance = static_cast<CRhinoInstanceObject const*>(p.get_owner());
  if (CRhinoInstanceDefinition const* const l_definition = l_instance->InstanceDefinition()) {
    double const l_scale = nominalSize::Units::ON_UnitSystem2Length(l_definition->UnitSystem()) /
                           actualOptions::Units::Get_LengthUnit();
    ON_Xform l_unscale;
    // Takes out the unit scaling that AddInstance put in: with a factor of 0.001 the instance
    // holds placement times 0.001, and multiplying by 1000 on the right leaves the placement.
    l_unscale.Scale(ON_3dPoint(0, 0, 0), 1.0 / l_scale);
    l_xform = l_xform * l_unscale;
  }
  return l_xform;
}

nominalSize::Circle Model::Get_CatalogCircle(::component::Component const* p,
                                             ConnectionCircle const* p_circle) {
  ComponentUD const* const l_data = dynamic_cast<ComponentUD const*>(p_circle->get_element());
  TW_ASSERT(l_data);
  // clang-format off
  TW_ASSERT(l_data->get_componentId() == p->id());
  // clang-format on
  PipingElementUD::CCs const l_ccs = l_data->get_ccs();
  // clang-format off
  TW_ASSERT(p->get_circles().size() == l_ccs.size());
  // clang-format on
  auto const l_last = l_ccs.end();
  auto const l_it = std::find(l_ccs.begin(), l_last, p_circle);
  TW_ASSERT(l_it != l_last);
  // Port and catalog circle correspond by position, which is why the two counts are compared
  // first.
  return *p->get_circles()[static_cast<std::size_t>(std::distance(l_ccs.begin(), l_it))];
}

void Model::Register(::component::Component const& p, int p_definitionIndex) {
  // Overwrites an earlier entry for the id. The address of the component is kept, so the entry
  // must be erased before the component is deleted.
  blocks()[p.get_id()] = Block{p_definitionIndex, &p};
}

void Model::Clear() { blocks().clear(); }

}  // namespace component
}  // namespace tw

// The layer table.
#include "doc_access.h"
#include "table_search.h"

#include <platform/host/events.h>

using pf::DocAccess;

// Null for a layer that no table holds, and for a top-level layer, whose parent id is nil.
const CRhinoLayer* CRhinoLayer::ParentLayer(bool p_includeDeleted) const {
  if (!a_table || ON_UuidIsNil(m_parent_layer_id)) return nullptr;
  return a_table->LayerFromId(m_parent_layer_id, p_includeDeleted);
}

// Starts the table with one layer, so that there is a layer for the current index to name. It is
// pushed directly: no action is recorded and no event is sent.
CRhinoLayerTable::CRhinoLayerTable(CRhinoDoc& p_doc) : a_doc(p_doc) {
  ON_Layer l_default;
  l_default.SetLayerName(L"Default");
  ON_CreateUuid(l_default.m_layer_id);
  auto l_layer = std::make_unique<CRhinoLayer>(l_default, 0);
  l_layer->a_table = this;
  a_layers.push_back(std::move(l_layer));
}

CRhinoLayerTable::~CRhinoLayerTable() = default;

// An index out of range gives the current layer, so there is always a reference to return. With 3
// layers, index 7 and index -1 both do so. Callers that must tell a bad index apart check the
// range first, as the methods below do. Deleted layers are returned like others.
const CRhinoLayer& CRhinoLayerTable::operator[](int p_index) const {
  if (p_index < 0 || p_index >= LayerCount()) p_index = a_current;
  return *a_layers[static_cast<std::size_t>(p_index)];
}

const CRhinoLayer* CRhinoLayerTable::LayerFromId(const ON_UUID& p_id, bool p_includeDeleted) const {
  int l_index = FindLayer(p_id, !p_includeDeleted);
  return l_index < 0 ? nullptr : a_layers[static_cast<std::size_t>(l_index)].get();
}

int CRhinoLayerTable::FindLayer(const wchar_t* p_name, bool p_ignoreDeleted) const {
  if (!p_name) return -1;
  return pf::findEntry(a_layers, p_ignoreDeleted,
                       [p_name](const CRhinoLayer& p_layer) { return p_layer.m_name == p_name; });
}

// A nil id means "no layer" (a top-level layer has it as parent id), so it is never searched for.
int CRhinoLayerTable::FindLayer(const ON_UUID& p_id, bool p_ignoreDeleted) const {
  if (ON_UuidIsNil(p_id)) return -1;
  return pf::findEntry(a_layers, p_ignoreDeleted,
                       [&p_id](const CRhinoLayer& p_layer) { return p_layer.m_layer_id == p_id; });
}

// Returns the new layer's index, or -1 with the table unchanged. The checks all come before the
// append; the action and the event follow it, so watchers find the layer in place.
int CRhinoLayerTable::AddLayer(const ON_Layer& p_layer, bool) {
  if (!ON_Layer::IsValidLayerName(static_cast<const wchar_t*>(p_layer.m_name))) return -1;
  ON_Layer l_settings = p_layer;
  if (ON_UuidIsNil(l_settings.m_layer_id)) {
    do {
      if (!ON_CreateUuid(l_settings.m_layer_id)) return -1;
    } while (FindLayer(l_settings.m_layer_id, false) >= 0);
  } else if (FindLayer(l_settings.m_layer_id, false) >= 0)
    return -1;
  if (ON_UuidIsNotNil(l_settings.m_parent_layer_id) &&
      FindLayer(l_settings.m_parent_layer_id, false) < 0)
    return -1;
  int l_index = LayerCount();
  int l_added = DocAccess::appendLayer(*this, std::make_unique<CRhinoLayer>(l_settings, l_index));
  DocAccess::record(a_doc, pf::layerAddAction(l_added));
  pf::Events::layerTableEvent(CRhinoEventWatcher::layer_added, *this, l_added, nullptr);
  return l_added;
}

bool CRhinoLayerTable::ModifyLayer(const ON_Layer& p_layer, int p_index, bool) {
  if (p_index < 0 || p_index >= LayerCount() || (*this)[p_index].IsDeleted() ||
      !ON_Layer::IsValidLayerName(static_cast<const wchar_t*>(p_layer.m_name)))
    return false;
  // A copy taken before the change, as both the recorded action and the event need the old
  // settings.
  ON_Layer l_old = DocAccess::layer(*this, p_index);
  ON_Layer l_new = p_layer;
  // The caller's id and index are overridden: child layers refer to this layer by its id, and
  // objects by its index.
  l_new.m_layer_id = l_old.m_layer_id;
  l_new.m_layer_index = p_index;
  if (ON_UuidIsNotNil(l_new.m_parent_layer_id)) {
    // The new parent must exist and must not lie below the layer (no cycles).
    int l_parent = FindLayer(l_new.m_parent_layer_id, false);
    // Climbs from the new parent towards the root, where the nil parent id gives -1. If layer 1
    // lies under layer 0, giving layer 0 the parent 1 climbs 1, then 0, which is p_index, and is
    // refused. The step limit ends the climb should the stored parents already form a loop.
    for (int l_up = l_parent, l_steps = 0; l_up >= 0 && l_steps <= LayerCount(); ++l_steps) {
      if (l_up == p_index) return false;
      l_up = FindLayer((*this)[l_up].m_parent_layer_id, false);
    }
    if (l_parent < 0) return false;
  }
  DocAccess::setLayerSettings(*this, p_index, l_new);
  DocAccess::record(a_doc, pf::layerModifyAction(p_index, l_old, l_new));
  pf::Events::layerTableEvent(CRhinoEventWatcher::layer_modified, *this, p_index, &l_old);
  return true;
}

// Only marks the layer. Its slot stays, so the indices that objects hold for other layers remain
// right and UndeleteLayer can bring it back.
bool CRhinoLayerTable::DeleteLayer(int p_index, bool) {
  if (p_index < 0 || p_index >= LayerCount() || p_index == a_current ||
      (*this)[p_index].IsDeleted())
    return false;
  // One live object on the layer is enough to refuse.
  for (CRhinoObject* l_object : a_doc.LiveObjects())
    if (l_object->Attributes().m_layer_index == p_index) return false;
  DocAccess::setLayerDeleted(*this, p_index, true);
  DocAccess::record(a_doc, pf::layerDeleteAction(p_index, true));
  pf::Events::layerTableEvent(CRhinoEventWatcher::layer_deleted, *this, p_index, nullptr);
  return true;
}

bool CRhinoLayerTable::UndeleteLayer(int p_index) {
  if (p_index < 0 || p_index >= LayerCount() || !(*this)[p_index].IsDeleted()) return false;
  DocAccess::setLayerDeleted(*this, p_index, false);
  DocAccess::record(a_doc, pf::layerDeleteAction(p_index, false));
  pf::Events::layerTableEvent(CRhinoEventWatcher::layer_undeleted, *this, p_index, nullptr);
  return true;
}

const CRhinoLayer& CRhinoLayerTable::CurrentLayer() const {
  return *a_layers[static_cast<std::size_t>(a_current)];
}

bool CRhinoLayerTable::SetCurrentLayerIndex(int p_index, bool) {
  if (p_index < 0 || p_index >= LayerCount() || (*this)[p_index].IsDeleted()) return false;
  // Choosing the current layer again succeeds without an action or an event.
  if (p_index == a_current) return true;
  int l_old = a_current;
  a_current = p_index;
  DocAccess::record(a_doc, pf::layerCurrentAction(l_old, p_index));
  pf::Events::layerTableEvent(CRhinoEventWatcher::current_layer, *this, p_index, nullptr);
  return true;
}

namespace pf {

// Replaces the whole table with the records. Everything is checked before the first layer is
// removed, so a false return leaves the table as it was. Nothing is recorded and no events are
// sent.
bool loadLayers(CRhinoDoc& p_doc, const std::vector<LayerRecord>& p_layers, int p_current) {
  int l_count = static_cast<int>(p_layers.size());
  if (l_count == 0 || p_current < 0 || p_current >= l_count ||
      p_layers[static_cast<std::size_t>(p_current)].deleted)
    return false;
  for (int l_i = 0; l_i < l_count; ++l_i) {
    const ON_Layer& l_layer = p_layers[static_cast<std::size_t>(l_i)].settings;
    if (!ON_Layer::IsValidLayerName(l_layer.m_name.Array()) || ON_UuidIsNil(l_layer.m_layer_id))
      return false;
    // A parent must be another record, deleted or not; a layer naming itself as parent is refused,
    // because its own record is left out of the match.
    bool l_parentFound = ON_UuidIsNil(l_layer.m_parent_layer_id);
    for (int l_j = 0; l_j < l_count; ++l_j) {
      const ON_Layer& l_other = p_layers[static_cast<std::size_t>(l_j)].settings;
      if (l_j != l_i && l_other.m_layer_id == l_layer.m_layer_id) return false;
      if (l_j != l_i && l_other.m_layer_id == l_layer.m_parent_layer_id) l_parentFound = true;
    }
    if (!l_parentFound) return false;
  }
  CRhinoLayerTable& l_table = p_doc.m_layer_table;
  while (l_table.LayerCount() > 0) DocAccess::popLayer(l_table);
  // Appending in order to the emptied table gives record 0 index 0, record 1 index 1 and so on,
  // which keeps p_current valid.
  for (const LayerRecord& l_record : p_layers) {
    int l_index = DocAccess::appendLayer(
        l_table, std::make_unique<CRhinoLayer>(l_record.settings, l_table.LayerCount()));
    DocAccess::setLayerDeleted(l_table, l_index, l_record.deleted);
  }
  DocAccess::setCurrentLayer(l_table, p_current);
  return true;
}

void DocAccess::setLayerSettings(CRhinoLayerTable& p_table, int p_index,
                                 const ON_Layer& p_settings) {
  CRhinoLayer& l_layer = layer(p_table, p_index);
  // Assigns only the ON_Layer part, so the members CRhinoLayer adds, such as a_table and a_index,
  // keep their values.
  static_cast<ON_Layer&>(l_layer) = p_settings;
  l_layer.m_layer_index = p_index;
}

int DocAccess::appendLayer(CRhinoLayerTable& p_table, std::unique_ptr<CRhinoLayer> p_layer) {
  int l_index = p_table.LayerCount();
  p_layer->a_table = &p_table;
  p_layer->a_index = l_index;
  p_layer->m_layer_index = l_index;
  p_table.a_layers.push_back(std::move(p_layer));
  return l_index;
}

// The table must not be empty. The caller takes ownership; loadLayers drops the result, which
// destroys the layer.
std::unique_ptr<CRhinoLayer> DocAccess::popLayer(CRhinoLayerTable& p_table) {
  std::unique_ptr<CRhinoLayer> l_layer = std::move(p_table.a_layers.back());
  p_table.a_layers.pop_back();
  return l_layer;
}

}  // namespace pf

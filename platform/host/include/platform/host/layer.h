#pragma once
// The layer table of a document.
//
// Layers are never removed: a deleted layer keeps its index and can be undeleted. Pointers
// and references to CRhinoLayer entries stay valid while the document lives.
// Every change is journaled (when undo recording is active) and fires LayerTableEvent.
#include <platform/on.h>

#include <memory>
#include <vector>

class CRhinoDoc;
class CRhinoLayerTable;

namespace pf {
struct DocAccess;
}

// A layer of a document: its settings (ON_Layer), its index and deleted state.
class CRhinoLayer : public ON_Layer {
 public:
  CRhinoLayer(const ON_Layer& p_settings, int p_index) : ON_Layer(p_settings), a_index(p_index) {
    m_layer_index = p_index;
  }

  int LayerIndex() const { return a_index; }
  bool IsDeleted() const { return a_deleted; }
  // The parent layer (deleted parents included only when p_includeDeleted); null at the top.
  const CRhinoLayer* ParentLayer(bool p_includeDeleted = false) const;

 private:
  friend class CRhinoLayerTable;
  friend struct pf::DocAccess;
  CRhinoLayerTable* a_table = nullptr;
  int a_index;
  bool a_deleted = false;
};

class CRhinoLayerTable {
 public:
  explicit CRhinoLayerTable(CRhinoDoc& p_doc);
  CRhinoLayerTable(CRhinoLayerTable const&) = delete;
  CRhinoLayerTable& operator=(CRhinoLayerTable const&) = delete;
  ~CRhinoLayerTable();

  CRhinoDoc& Document() const { return a_doc; }

  // Every layer, deleted ones included.
  int LayerCount() const { return static_cast<int>(a_layers.size()); }
  // The layer at the index (the current layer for a bad index).
  const CRhinoLayer& operator[](int p_index) const;
  // The layer of that id; null when absent (or deleted, unless p_includeDeleted).
  const CRhinoLayer* LayerFromId(const ON_UUID& p_id, bool p_includeDeleted = false) const;

  // The first layer with that name (exact, case-sensitive), deleted ones skipped when
  // p_ignoreDeleted; -1 when absent.
  int FindLayer(const wchar_t* p_name, bool p_ignoreDeleted = true) const;
  // By id; -1 when absent.
  int FindLayer(const ON_UUID& p_id, bool p_ignoreDeleted = true) const;

  // Appends a layer (a nil id gets a fresh one; an id already used is refused), fires
  // layer_added. -1 when refused: an empty or invalid name, a duplicate id, a parent id that
  // names no layer. p_reference is accepted and kept for symmetry with the other tables.
  int AddLayer(const ON_Layer& p_layer, bool p_reference = false);
  // Replaces the settings of a layer (index and id kept), fires layer_modified with the old
  // settings. False for a bad index, a deleted layer or an invalid name.
  bool ModifyLayer(const ON_Layer& p_layer, int p_index, bool p_quiet = false);
  // Deletes a layer; false for the current layer, a layer holding live objects, a bad index or
  // one already deleted.
  bool DeleteLayer(int p_index, bool p_quiet = false);
  // False for a bad index or a layer that is not deleted.
  bool UndeleteLayer(int p_index);

  int CurrentLayerIndex() const { return a_current; }
  const CRhinoLayer& CurrentLayer() const;
  // False for a bad index or a deleted layer; fires current_layer when the index changes.
  bool SetCurrentLayerIndex(int p_index, bool p_quiet = false);

 private:
  friend struct pf::DocAccess;

  CRhinoDoc& a_doc;
  std::vector<std::unique_ptr<CRhinoLayer>> a_layers;
  int a_current = 0;
};

#pragma once
// The document's raw edits, shared by the document calls and the journal's actions. None of
// them journals or fires events; the callers do.
#include <platform/host/doc.h>

#include <memory>

namespace pf {

struct DocAccess {
  // Object state.
  // Sets the deleted flag (a deleted object is unselected) and updates the live index.
  static void setDeleted(CRhinoObject& p_object, bool p_deleted);
  // Sets the selection state (0, 1 or 2) and keeps the document's selected list.
  static void setSelected(const CRhinoObject& p_object, int p_state);
  // The first selected slot after p_slot; SlotCount() when there is none.
  static int nextSelectedSlot(const CRhinoDoc& p_doc, int p_slot);
  // Brings the live index up to date for one object.
  static void index(CRhinoDoc& p_doc, CRhinoObject& p_object);
  static void setAttributes(CRhinoObject& p_object, const ON_3dmObjectAttributes& p_attributes);
  // The id and the layer index set, the rest of the attributes as they are.
  static void setIdAndLayer(CRhinoObject& p_object, const ON_UUID& p_id, int p_layer);
  // Takes the geometry (the old one is destroyed).
  static void setGeometry(CRhinoObject& p_object, std::unique_ptr<ON_Geometry> p_geometry) {
    p_object.SetGeometry(p_geometry.release());
  }
  // The given attributes, or the document's defaults when none are given.
  static ON_3dmObjectAttributes attributesOrDefault(const CRhinoDoc& p_doc,
                                                    const ON_3dmObjectAttributes* p_attributes);
  static ON_Geometry* geometry(CRhinoObject& p_object) { return p_object.MutableGeometry(); }
  static int slotOf(const CRhinoObject& p_object) { return p_object.a_slot; }
  static bool inSlot(const CRhinoDoc& p_doc, const CRhinoObject& p_object);
  // A live object of this document (in its slot, not deleted).
  static bool isLive(const CRhinoDoc& p_doc, const CRhinoObject& p_object);

  // The entry of a held id, or null (always for nil).
  static const CRhinoDoc::IdEntry* findId(const CRhinoDoc& p_doc, const ON_UUID& p_id);
  // The entry of a non-nil id, made (with no live object) when the id was not held.
  static CRhinoDoc::IdEntry& holdId(CRhinoDoc& p_doc, const ON_UUID& p_id);
  // Starts loading the id table's entry of p_id into the cache.
  static void prefetchId(const CRhinoDoc& p_doc, const ON_UUID& p_id);
  // Room for p_count more objects in the slots and the indices, so that adding many objects
  // does not grow them step by step.
  static void reserve(CRhinoDoc& p_doc, std::size_t p_count);
  // Takes the object into a new last slot (document, serial, ownership). p_entry: the id
  // table's entry of the object's id when the caller holds it already (no live object).
  static void placeNew(CRhinoDoc& p_doc, CRhinoObject& p_object, bool p_reference, bool p_idef,
                       CRhinoDoc::IdEntry* p_entry = nullptr);
  // p_new takes p_old's slot and is owned by the document.
  static void placeInSlotOf(CRhinoDoc& p_doc, CRhinoObject& p_new, const CRhinoObject& p_old);
  // Whether the slot of an object of the document holds nothing live (its replacement deleted).
  static bool slotFreed(const CRhinoDoc& p_doc, const CRhinoObject& p_object);
  // Puts an object of the document back into its slot.
  static void putBack(CRhinoDoc& p_doc, CRhinoObject& p_object);

  // Journal: appends to the open record while recording is active; always sets the modified
  // flag.
  static void record(CRhinoDoc& p_doc, std::unique_ptr<UndoAction> p_action);
  // The same, the action made by p_make only when it is journaled.
  template <class Make>
  static void recordMade(CRhinoDoc& p_doc, Make&& p_make) {
    if (journaling(p_doc))
      record(p_doc, p_make());
    else
      p_doc.a_modified = true;
  }
  // Actions are journaled now.
  static bool journaling(const CRhinoDoc& p_doc) {
    return p_doc.UndoRecordingIsActive() && !p_doc.a_undoing && !p_doc.a_redoing;
  }

  // Layers.
  static CRhinoLayer& layer(CRhinoLayerTable& p_table, int p_index) {
    return *p_table.a_layers[static_cast<std::size_t>(p_index)];
  }
  static void setLayerDeleted(CRhinoLayerTable& p_table, int p_index, bool p_deleted) {
    p_table.a_layers[static_cast<std::size_t>(p_index)]->a_deleted = p_deleted;
  }
  static void setLayerSettings(CRhinoLayerTable& p_table, int p_index, const ON_Layer& p_settings);
  static void setCurrentLayer(CRhinoLayerTable& p_table, int p_index) {
    p_table.a_current = p_index;
  }
  static int appendLayer(CRhinoLayerTable& p_table, std::unique_ptr<CRhinoLayer> p_layer);
  static std::unique_ptr<CRhinoLayer> popLayer(CRhinoLayerTable& p_table);

  // Definitions.
  static CRhinoInstanceDefinition& definition(CRhinoInstanceDefinitionTable& p_table, int p_index) {
    return *p_table.a_definitions[static_cast<std::size_t>(p_index)];
  }
  static void setDefinitionDeleted(CRhinoInstanceDefinitionTable& p_table, int p_index,
                                   bool p_deleted) {
    definition(p_table, p_index).a_deleted = p_deleted;
  }
  static void setDefinitionSettings(CRhinoInstanceDefinitionTable& p_table, int p_index,
                                    const ON_InstanceDefinition& p_settings);
  static int appendDefinition(CRhinoInstanceDefinitionTable& p_table,
                              std::unique_ptr<CRhinoInstanceDefinition> p_definition);
  static std::unique_ptr<CRhinoInstanceDefinition> popDefinition(
      CRhinoInstanceDefinitionTable& p_table);
  // Makes p_object definition geometry of p_doc (outside the slots).
  static void adoptAsDefinitionObject(CRhinoDoc& p_doc, CRhinoObject& p_object);

  // Units.
  static void setUnits(CRhinoDoc& p_doc, const ON_3dmUnitsAndTolerances& p_units) {
    p_doc.a_properties.a_units = p_units;
  }
};

// Journal actions.
std::unique_ptr<UndoAction> addAction(CRhinoObject& p_object);
std::unique_ptr<UndoAction> deleteAction(CRhinoObject& p_object);
std::unique_ptr<UndoAction> undeleteAction(CRhinoObject& p_object);
std::unique_ptr<UndoAction> replaceAction(CRhinoObject& p_old, CRhinoObject& p_new);
std::unique_ptr<UndoAction> attributesAction(CRhinoObject& p_object,
                                             const ON_3dmObjectAttributes& p_old,
                                             const ON_3dmObjectAttributes& p_new);
std::unique_ptr<UndoAction> layerAddAction(int p_index);
std::unique_ptr<UndoAction> layerModifyAction(int p_index, const ON_Layer& p_old,
                                              const ON_Layer& p_new);
std::unique_ptr<UndoAction> layerDeleteAction(int p_index, bool p_delete);
std::unique_ptr<UndoAction> layerCurrentAction(int p_old, int p_new);
std::unique_ptr<UndoAction> definitionAddAction(int p_index);
std::unique_ptr<UndoAction> definitionModifyAction(int p_index, const ON_InstanceDefinition& p_old,
                                                   const ON_InstanceDefinition& p_new);
std::unique_ptr<UndoAction> definitionDeleteAction(int p_index, bool p_delete);
std::unique_ptr<UndoAction> unitsAction(const ON_3dmUnitsAndTolerances& p_old,
                                        const ON_3dmUnitsAndTolerances& p_new);

}  // namespace pf

#pragma once
// A document: the object table, the layer table, units and tolerances, selection, the modified
// flag and the undo journal.
//
// Objects sit in slots: an added object takes a new last slot; a replacement takes the slot
// (and UUID) of the object it replaces. The document owns every object added to it, live,
// deleted or replaced, until it is destroyed; the journal is destroyed first.
// Changes fire their events (events.h) and, while recording is active, are journaled (undo.h).
#include <platform/host/definitions.h>
#include <platform/host/events.h>
#include <platform/host/layer.h>
#include <platform/host/object.h>
#include <platform/host/undo.h>
#include <platform/on.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CRhinoDoc;
class CRhinoHistory;
class CRhinoCommand;
class CRhinoGetObject;
class CRhinoPageView;
class CRhinoView;

// Units and tolerances of a document.
class CRhinoDocProperties {
 public:
  explicit CRhinoDocProperties(CRhinoDoc& p_doc) : a_doc(p_doc) {}
  CRhinoDocProperties(CRhinoDocProperties const&) = delete;
  CRhinoDocProperties& operator=(CRhinoDocProperties const&) = delete;

  const ON_UnitSystem& ModelUnits() const { return a_units.m_unit_system; }
  const ON_3dmUnitsAndTolerances& ModelUnitsAndTolerances() const { return a_units; }
  double ModelAbsoluteTolerance() const { return a_units.m_absolute_tolerance; }
  double ModelAngleToleranceRadians() const { return a_units.m_angle_tolerance; }
  // The document's SetModelUnitsAndTolerances.
  bool SetModelUnitsAndTolerances(const ON_3dmUnitsAndTolerances& p_units,
                                  bool p_scaleModel = false);

 private:
  friend struct pf::DocAccess;
  CRhinoDoc& a_doc;
  ON_3dmUnitsAndTolerances a_units;
};

class CRhinoDoc {
 public:
  // An empty document: millimetres, absolute tolerance 0.001, angle tolerance 1 degree, one
  // layer "Default" (current), an empty journal with recording enabled, unmodified.
  CRhinoDoc();
  CRhinoDoc(CRhinoDoc const&) = delete;
  CRhinoDoc& operator=(CRhinoDoc const&) = delete;
  // Destroys the journal, then the objects (their user data included). Fires no event: the
  // owner fires OnCloseDocument first.
  ~CRhinoDoc();

  // From 1, per process, in order of creation.
  unsigned int RuntimeSerialNumber() const { return a_serial; }

  // ---- Objects ----

  // Adds an object the caller owns; the document takes it. It gets a new last slot, a
  // serial, and keeps its UUID unless that is nil or held by a live object (then a fresh one).
  // A missing or deleted layer index becomes the current layer. Journaled; fires OnAddObject.
  // False (and the caller keeps the object) for null, an object already in a document, or a
  // deleted one.
  bool AddObject(CRhinoObject* p_object, bool p_reference = false,
                 bool p_instanceDefinition = false);
  // Builders: a new object of the kind with a copy of the geometry, the given attributes or
  // the default ones, added. Null when the geometry is invalid or the add is refused.
  CRhinoPointObject* AddPointObject(const ON_3dPoint& p_point,
                                    const ON_3dmObjectAttributes* p_attributes = nullptr,
                                    CRhinoHistory* p_history = nullptr, bool p_reference = false);
  CRhinoCurveObject* AddCurveObject(const ON_Curve& p_curve,
                                    const ON_3dmObjectAttributes* p_attributes = nullptr,
                                    CRhinoHistory* p_history = nullptr, bool p_reference = false);
  CRhinoCurveObject* AddCurveObject(const ON_Line& p_line,
                                    const ON_3dmObjectAttributes* p_attributes = nullptr,
                                    CRhinoHistory* p_history = nullptr, bool p_reference = false);
  CRhinoCurveObject* AddCurveObject(const ON_Arc& p_arc,
                                    const ON_3dmObjectAttributes* p_attributes = nullptr,
                                    CRhinoHistory* p_history = nullptr, bool p_reference = false);
  CRhinoCurveObject* AddCurveObject(const ON_Circle& p_circle,
                                    const ON_3dmObjectAttributes* p_attributes = nullptr,
                                    CRhinoHistory* p_history = nullptr, bool p_reference = false);
  CRhinoCurveObject* AddCurveObject(const ON_Polyline& p_polyline,
                                    const ON_3dmObjectAttributes* p_attributes = nullptr,
                                    CRhinoHistory* p_history = nullptr, bool p_reference = false);
  CRhinoBrepObject* AddBrepObject(const ON_Brep& p_brep,
                                  const ON_3dmObjectAttributes* p_attributes = nullptr,
                                  CRhinoHistory* p_history = nullptr, bool p_reference = false);
  CRhinoMeshObject* AddMeshObject(const ON_Mesh& p_mesh,
                                  const ON_3dmObjectAttributes* p_attributes = nullptr,
                                  CRhinoHistory* p_history = nullptr, bool p_reference = false);

  // Marks a live object of this document deleted (and unselected). Journaled; fires
  // OnDeleteObject. False for an object not live here, or a locked one unless p_ignoreModes.
  bool DeleteObject(const CRhinoObjRef& p_object, bool p_quiet = false, bool p_ignoreModes = false);
  // Reinstates a deleted object of this document in its slot (its UUID must be free).
  // Journaled; fires OnUnDeleteObject.
  bool UndeleteObject(const CRhinoObject* p_object);
  // The new object (owned by the caller, in no document) takes the old one's UUID and slot;
  // the old one is marked deleted and stays readable. Journaled; fires OnReplaceObject(old,
  // new), OnDeleteObject(old), OnAddObject(new). False (the caller keeps p_new) when the old
  // object is not live here, is locked (unless p_ignoreModes), or p_new is unusable.
  bool ReplaceObject(const CRhinoObjRef& p_old, CRhinoObject* p_new, bool p_ignoreModes = false);
  // Duplicates the object, transforms the copy (geometry, then each user data), then replaces
  // the original (p_deleteOriginal) or adds the copy with a fresh UUID. The resulting object;
  // null when the transform is refused by the geometry or the replace/add is refused.
  CRhinoObject* TransformObject(const CRhinoObjRef& p_object, const ON_Xform& p_xform,
                                bool p_deleteOriginal = true, bool p_ignoreModes = false,
                                bool p_addHistory = false);
  // The object's ModifyAttributes with undo enabled.
  bool ModifyObjectAttributes(const CRhinoObjRef& p_object,
                              const ON_3dmObjectAttributes& p_attributes, bool p_quiet = false);
  // Sets the mode to normal / hidden (an attribute change). False for an object not live here.
  bool ShowObject(const CRhinoObjRef& p_object, bool p_ignoreLayerMode = false);
  bool HideObject(const CRhinoObjRef& p_object, bool p_ignoreLayerMode = false);

  // The live object with that UUID, or null (deleted and replaced objects are not found).
  CRhinoObject* LookupObject(const ON_UUID& p_id) const;
  // The live object with that serial, or null.
  CRhinoObject* LookupObjectByRuntimeSerialNumber(unsigned int p_serial) const;

  // Slots in document order; a slot holds the current occupant (live or deleted) of the place.
  int SlotCount() const { return static_cast<int>(a_slots.size()); }
  CRhinoObject* SlotObject(int p_slot) const;
  // The slot of an object of this document (-1 otherwise). A replaced object keeps reporting
  // the slot it had.
  int ObjectSlot(const CRhinoObject* p_object) const;
  // The live objects, in document order.
  std::vector<CRhinoObject*> LiveObjects() const;

  // Default attributes of new objects: the current layer, everything else default.
  void GetDefaultObjectAttributes(ON_3dmObjectAttributes& p_attributes) const;

  // Selection: unselects every selected object; returns how many were unselected.
  int UnselectAll(bool p_ignorePersistentSelections = false);
  // Selected live objects, in document order.
  std::vector<CRhinoObject*> SelectedObjects() const;

  // ---- Tables ----
  CRhinoLayerTable m_layer_table;
  CRhinoLayerTable& LayerTable() { return m_layer_table; }
  const CRhinoLayerTable& LayerTable() const { return m_layer_table; }

  CRhinoInstanceDefinitionTable m_instance_definition_table;
  CRhinoInstanceDefinitionTable& InstanceDefinitionTable() { return m_instance_definition_table; }
  const CRhinoInstanceDefinitionTable& InstanceDefinitionTable() const {
    return m_instance_definition_table;
  }
  // A new instance of definition p_index placed by p_xform, with the attributes or the default
  // ones; added to the document when p_addToDocument (else the caller owns it). Null for a bad
  // or deleted definition or a refused add.
  CRhinoInstanceObject* CreateInstanceObject(int p_index, const ON_Xform& p_xform,
                                             const ON_3dmObjectAttributes* p_attributes = nullptr,
                                             CRhinoHistory* p_history = nullptr,
                                             bool p_reference = false, bool p_quiet = false,
                                             bool p_addToDocument = true);

  // ---- Units and tolerances ----
  CRhinoDocProperties& Properties() { return a_properties; }
  const CRhinoDocProperties& Properties() const { return a_properties; }
  // Journaled. With p_scaleModel and a different unit, every live object is first transformed
  // in place by the unit scale, in document order. Then OnDocumentPropertiesChanged once.
  // False for an invalid unit system or a negative tolerance.
  bool SetModelUnitsAndTolerances(const ON_3dmUnitsAndTolerances& p_units,
                                  bool p_scaleModel = false);

  // ---- Modified flag ----
  // Journaled actions (and their undo and redo) set it.
  bool Modified() const { return a_modified; }
  void SetModifiedFlag(bool p_modified = true) { a_modified = p_modified; }

  // ---- Undo journal ----
  // Sets the recording switch; returns its previous state. While off nothing is recorded; an
  // open record stays open.
  bool EnableUndoRecording(bool p_enable = true);
  bool UndoRecordingIsEnabled() const { return a_recordingEnabled; }
  // A record is open and the switch is on.
  bool UndoRecordingIsActive() const;
  // Opens a record (UndoEvent begin_recording) and returns its serial; 0, opening nothing,
  // when a record is already open (nested commands share it), while undoing or redoing, or
  // while recording is off.
  unsigned int BeginUndoRecord(const wchar_t* p_description,
                               const CRhinoCommand* p_command = nullptr);
  // Closes the open record (UndoEvent end_recording); an empty one is dropped. True when a
  // record was open. p_serial, when not 0, must be the open record's.
  bool EndUndoRecord(unsigned int p_serial = 0);
  // The open record, or null.
  const CRhinoUndoRecord* CurrentUndoRecord() const { return a_openRecord.get(); }
  // Undoes the last closed record (p_record must be it, or null): UndoEvent begin_undo, the
  // inverses newest first, UndoEvent end_undo; the record moves to the redo list. False when
  // there is none.
  bool Undo(const CRhinoUndoRecord* p_record = nullptr);
  // Replays the last undone record forwards (begin_redo, end_redo). False when none.
  bool Redo();
  // Drops the closed records (UndoEvent purge_record each) and the redo list; the open
  // record stays. Objects they held stay alive with the document.
  void ClearUndoRecords(bool p_purgeDeletedObjects = false);
  void ClearRedoRecords();
  int UndoRecordCount() const { return static_cast<int>(a_undoRecords.size()); }
  int RedoRecordCount() const { return static_cast<int>(a_redoRecords.size()); }
  const CRhinoUndoRecord* LastUndoRecord() const;
  bool IsUndoing() const { return a_undoing; }
  bool IsRedoing() const { return a_redoing; }

  // ---- Views ----
  // Redraws the views: the frame of view.h while drawing is on, then the host's redraw
  // handler when one is set.
  void Redraw();
  // Appends the standard view ("Top") and then the page views in creation order; the count
  // appended.
  int GetViewList(ON_SimpleArray<CRhinoView*>& p_views, bool p_standard = true,
                  bool p_page = true) const;
  // Closes and destroys a page view of this document; false for any other view.
  bool CloseRhinoView(CRhinoView* p_view);
  // The object getter that is running (GetObjects), or null; only the active document has one.
  CRhinoGetObject* InGetObject() const;

 private:
  friend struct pf::DocAccess;

  unsigned int a_serial;
  CRhinoDocProperties a_properties;
  // Every object ever added, in order of serial: serial N is a_objects[N - 1].
  std::vector<std::unique_ptr<CRhinoObject>> a_objects;
  std::vector<CRhinoObject*> a_slots;
  // The ids of every object the document holds or held (live, deleted, replaced, definition
  // geometry), in the order they were first held, each with the live object holding it (null
  // when none): a fresh id is none of them. An entry is never removed. a_idPlaces finds them
  // (doc.cpp).
  struct IdEntry {
    ON_UUID id = ON_nil_uuid;
    CRhinoObject* live = nullptr;
  };
  std::vector<IdEntry> a_ids;
  std::vector<std::uint64_t> a_idPlaces;
  unsigned int a_nextObjectSerial = 1;
  bool a_modified = false;

  bool a_recordingEnabled = true;
  bool a_undoing = false;
  bool a_redoing = false;
  unsigned int a_nextRecordSerial = 1;
  std::unique_ptr<CRhinoUndoRecord> a_openRecord;
  std::vector<std::unique_ptr<CRhinoUndoRecord>> a_undoRecords;
  std::vector<std::unique_ptr<CRhinoUndoRecord>> a_redoRecords;

  friend class CRhinoPageView;
  std::vector<std::unique_ptr<CRhinoPageView>> a_pages;
};

namespace pf {

// The active document, which iterators built without a document walk. The application sets
// it when it creates, opens or closes documents; null when none.
CRhinoDoc* activeDocument();
void setActiveDocument(CRhinoDoc* p_doc);

// One layer as a model file stores it.
struct LayerRecord {
  ON_Layer settings;
  bool deleted = false;
};
// For reading a model file into a new document: replaces the whole layer table verbatim (ids,
// parents, deleted flags, current index), without events or journal. False, and the table
// unchanged, for an empty list, an invalid name, a nil or repeated id, a parent id that names
// no layer of the list, or a current index that is bad or deleted.
bool loadLayers(CRhinoDoc& p_doc, const std::vector<LayerRecord>& p_layers, int p_current);

// What CRhinoDoc::Redraw calls (the host's drawing); unset: nothing.
void setRedrawHandler(std::function<void(CRhinoDoc&)> p_handler);

}  // namespace pf

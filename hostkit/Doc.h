#pragma once
// The wrapper of a host document through which the plug-in changes it.
//
// It records whether anything may have changed the document through it (the changed flag,
// set by every modifying call before the host call, whatever its outcome) and which objects
// were touched (the changed-object list). It lives for one command run or one event and
// owns nothing of the document. Host refusals are assertions (TW_error::TW_Exception); a
// refused replacement is a ModificationFailure.
#include <platform/rhino.h>

#include <cstdint>
#include <list>
#include <string>

namespace hostkit {

class Layer;

class Doc {
 public:
  // A refused modification: the action (0 = replace an object) and the object's id.
  struct ModificationFailure {
    std::int32_t action;
    ON_UUID id;
    // "replace an object (<id>)".
    std::string text() const;
  };

  explicit Doc(CRhinoDoc& p_doc);
  Doc(Doc const&) = delete;
  Doc& operator=(Doc const&) = delete;

  // ---- The changed flag and the changed objects ----
  void init_hasChanged() { a_HasChanged = false; }
  bool hasChanged() const { return a_HasChanged; }
  std::list<CRhinoObject const*> const& get_changedObjects() const { return a_ChangedObjects; }
  // Appends (duplicates kept).
  void add_changedObject(CRhinoObject const* p_object) { a_ChangedObjects.push_back(p_object); }

  // ---- Objects ----
  void add(CRhinoObject* p_object);
  // The new curve object; null when the host refuses it.
  CRhinoObject* addCurveObject(ON_Arc const& p_arc);
  CRhinoObject* addCurveObject(ON_Circle const& p_circle);
  CRhinoObject* addCurveObject(ON_Line const& p_line);
  CRhinoObject* addCurveObject(ON_Curve const& p_curve);
  CRhinoObject* addCurveObject(ON_Polyline const& p_polyline);
  CRhinoPointObject* addPoint(ON_3dPoint const& p_point);
  // A new top-level layer; its index.
  int addLayer(wchar_t const* p_name);
  int addInstanceDefinition(ON_wString const& p_name,
                            ON_SimpleArray<CRhinoObject const*> const& p_objects);
  CRhinoInstanceObject* addInstanceObject(int p_definition, ON_Xform const& p_xform,
                                          ON_3dmObjectAttributes const* p_attributes);
  void deleteObject(CRhinoObject const* p_object);
  // Reinstates an object deleted from this document.
  void undeleteObject(CRhinoObject const* p_object);
  // Throws ModificationFailure when the host refuses.
  void replace(CRhinoObject const* p_old, CRhinoObject* p_new);
  // The transformed object as the host returns it (null when refused).
  CRhinoObject* transform(CRhinoObject const* p_object, ON_Xform const& p_xform,
                          bool p_deleteOriginal);
  bool show(CRhinoObject const* p_object);
  CRhinoObject* lookup(ON_UUID const& p_id) const;
  void unselectAll() const;
  // The object getter that is running, or null.
  CRhinoGetObject* inGetObject() const;
  ON_3dmObjectAttributes getDefaultObjectAttributes() const;

  // ---- Units ----
  ON_UnitSystem const& modelUnits() const;
  // Replaces the unit system, keeping the tolerances; objects are not scaled.
  void set_unit(ON_UnitSystem const& p_units);

  // ---- Layers and definitions ----
  CRhinoLayerTable& layers();
  CRhinoLayerTable const& layers() const;
  Layer layer(int p_index) const;
  Layer currentLayer() const;
  int currentLayerIndex() const;
  int findLayer(wchar_t const* p_name) const;
  CRhinoInstanceDefinitionTable& instanceDefinitionTable();
  CRhinoInstanceDefinitionTable const& instanceDefinitionTable() const;
  CRhinoInstanceDefinition const* instanceDefinition(int p_index) const;
  int findInstanceDefinition(ON_wString const& p_name) const;

  // ---- Views ----
  // The document's page views (layouts), the most recently created last.
  std::list<CRhinoPageView*> getPageViews();
  void closeView(CRhinoView* p_view);

  // ---- Drawing and undo ----
  // Sets the host's drawing switch and returns its previous state; without a view nothing
  // changes and the result is p_on.
  bool enableDrawing(bool p_on);
  // Redraws even while drawing is off, leaving the switch as it found it.
  void redraw();
  // Returns whether recording was active, then sets the switch.
  bool enableUndoRecording(bool p_on);
  void clearUndoRecords();
  // Rolls back the command being recorded, then re-enables recording and clears the records.
  void undo();

 private:
  CRhinoDoc const& get_impl() const { return a_Impl; }
  CRhinoDoc& get_impl() {
    a_HasChanged = true;
    return a_Impl;
  }

  CRhinoDoc& a_Impl;
  bool a_HasChanged;
  std::list<CRhinoObject const*> a_ChangedObjects;
};

// Drawing turned off for a scope; at its end the former state is given back, and the document
// redrawn when asked.
class DrawingOff {
 public:
  explicit DrawingOff(Doc& p_doc, bool p_redrawAfter = false)
      : a_doc(p_doc), a_former(p_doc.enableDrawing(false)), a_redrawAfter(p_redrawAfter) {}
  ~DrawingOff() {
    a_doc.enableDrawing(a_former);
    if (a_redrawAfter) a_doc.redraw();
  }
  DrawingOff(DrawingOff const&) = delete;
  DrawingOff& operator=(DrawingOff const&) = delete;

 private:
  Doc& a_doc;
  bool a_former;
  bool a_redrawAfter;
};

}  // namespace hostkit

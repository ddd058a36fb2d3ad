/*
 * Forwards a command's reads and edits to one host document. Calls that must succeed assert the
 * host's answer, replace throws a ModificationFailure that Command::Impl::run handles by type, and
 * other calls hand the answer back for the caller to test. Most of them reach the document through
 * get_impl(), while clearing the selection and drawing use a_Impl directly. undo() is the one long
 * sequence: it closes the open undo record, reverts it if it holds this command's changes, and
 * then empties the undo history.
 */
#include "hostkit/Doc.h"

#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "hostkit/HostUi.h"
#include "hostkit/Layer.h"

#include <platform/host/view.h>

namespace hostkit {

std::string Doc::ModificationFailure::text() const {
  std::string l_text;
  // Only action 0 has words; a new code needs its own here, or the text is just the id in
  // parentheses. A failed replacement without an old object reads "replace an object
  // (00000000-0000-0000-0000-000000000000)".
  if (action == 0) l_text = "replace an object";
  ON_wString l_id;
  ON_UuidToString(id, l_id);
  return l_text + " (" + narrow(std::wstring(l_id.Array())) + ")";
}

Doc::Doc(CRhinoDoc& p_doc) : a_Impl(p_doc), a_HasChanged(false) {}

void Doc::add(CRhinoObject* p_object) {
  bool const l_status = get_impl().AddObject(p_object, false, false);
  TW_ASSERT(l_status);
}

// Unlike addPoint, the addCurveObject overloads do not assert the result, so the caller has to
// test it for null.
CRhinoObject* Doc::addCurveObject(ON_Arc const& p_arc) {
  return get_impl().AddCurveObject(p_arc, nullptr, nullptr, false);
}
CRhinoObject* Doc::addCurveObject(ON_Circle const& p_circle) {
  return get_impl().AddCurveObject(p_circle, nullptr, nullptr, false);
}
CRhinoObject* Doc::addCurveObject(ON_Line const& p_line) {
  return get_impl().AddCurveObject(p_line, nullptr, nullptr, false);
}
CRhinoObject* Doc::addCurveObject(ON_Curve const& p_curve) {
  return get_impl().AddCurveObject(p_curve, nullptr, nullptr, false);
}
CRhinoObject* Doc::addCurveObject(ON_Polyline const& p_polyline) {
  return get_impl().AddCurveObject(p_polyline, nullptr, nullptr, false);
}

CRhinoPointObject* Doc::addPoint(ON_3dPoint const& p_point) {
  CRhinoPointObject* const l_return = get_impl().AddPointObject(p_point, nullptr, nullptr, false);
  TW_ASSERT(l_return);
  return l_return;
}

int Doc::addLayer(wchar_t const* p_name) {
  ON_Layer l_layer;
  bool const l_status = l_layer.SetLayerName(p_name);
  TW_ASSERT(l_status);
  int const l_return = get_impl().LayerTable().AddLayer(l_layer, false);
  // Layer indices start at 0, so the test is against -1 and a result of 0 is a success.
  TW_ASSERT(l_return != -1);
  return l_return;
}

int Doc::addInstanceDefinition(ON_wString const& p_name,
                               ON_SimpleArray<CRhinoObject const*> const& p_objects) {
  ON_InstanceDefinition l_definition;
  l_definition.SetName(p_name.Array());
  int const l_return = get_impl().InstanceDefinitionTable().AddInstanceDefinition(
      l_definition, p_objects, false, false);
  TW_ASSERT(l_return >= 0);
  return l_return;
}

CRhinoInstanceObject* Doc::addInstanceObject(int p_definition, ON_Xform const& p_xform,
                                             ON_3dmObjectAttributes const* p_attributes) {
  CRhinoInstanceObject* const l_return = get_impl().CreateInstanceObject(
      p_definition, p_xform, p_attributes, nullptr, false, false, true);
  TW_ASSERT(l_return);
  return l_return;
}

void Doc::deleteObject(CRhinoObject const* p_object) {
  bool const l_status = get_impl().DeleteObject(CRhinoObjRef(p_object), false, true);
  TW_ASSERT(l_status);
}

void Doc::undeleteObject(CRhinoObject const* p_object) {
  bool const l_status = get_impl().UndeleteObject(p_object);
  TW_ASSERT(l_status);
}

void Doc::replace(CRhinoObject const* p_old, CRhinoObject* p_new) {
  if (!get_impl().ReplaceObject(CRhinoObjRef(p_old), p_new, true))
    throw ModificationFailure{0, p_old ? p_old->Attributes().m_uuid : ON_nil_uuid};
}

CRhinoObject* Doc::transform(CRhinoObject const* p_object, ON_Xform const& p_xform,
                             bool p_deleteOriginal) {
  // Only the input is asserted. The host's result goes back as it is, so the caller must be ready
  // for null.
  TW_ASSERT(p_object);
  return get_impl().TransformObject(CRhinoObjRef(p_object), p_xform, p_deleteOriginal, true, false);
}

bool Doc::show(CRhinoObject const* p_object) {
  return get_impl().ShowObject(CRhinoObjRef(p_object), true);
}

CRhinoObject* Doc::lookup(ON_UUID const& p_id) const { return get_impl().LookupObject(p_id); }

void Doc::unselectAll() const { a_Impl.UnselectAll(false); }

CRhinoGetObject* Doc::inGetObject() const { return get_impl().InGetObject(); }

ON_3dmObjectAttributes Doc::getDefaultObjectAttributes() const {
  ON_3dmObjectAttributes l_attributes;
  get_impl().GetDefaultObjectAttributes(l_attributes);
  return l_attributes;
}

ON_UnitSystem const& Doc::modelUnits() const { return get_impl().Properties().ModelUnits(); }

void Doc::set_unit(ON_UnitSystem const& p_units) {
  // Starts from the present settings so that only the unit system differs: a tolerance of 0.01 is
  // handed back to the host as 0.01, whatever the new unit.
  ON_3dmUnitsAndTolerances l_units = get_impl().Properties().ModelUnitsAndTolerances();
  l_units.m_unit_system = p_units;
  get_impl().SetModelUnitsAndTolerances(l_units, false);
}

CRhinoLayerTable& Doc::layers() { return get_impl().LayerTable(); }
CRhinoLayerTable const& Doc::layers() const { return get_impl().LayerTable(); }

Layer Doc::layer(int p_index) const { return Layer(&get_impl().LayerTable()[p_index]); }
Layer Doc::currentLayer() const { return Layer(&get_impl().LayerTable().CurrentLayer()); }
int Doc::currentLayerIndex() const { return get_impl().LayerTable().CurrentLayerIndex(); }
int Doc::findLayer(wchar_t const* p_name) const {
  return get_impl().LayerTable().FindLayer(p_name, true);
}

CRhinoInstanceDefinitionTable& Doc::instanceDefinitionTable() {
  return get_impl().InstanceDefinitionTable();
}
CRhinoInstanceDefinitionTable const& Doc::instanceDefinitionTable() const {
  return get_impl().InstanceDefinitionTable();
}

CRhinoInstanceDefinition const* Doc::instanceDefinition(int p_index) const {
  // Stops the -1 that findInstanceDefinition gives for an unknown name before it is used as an
  // index. The upper end is not checked here.
  TW_ASSERT(p_index >= 0);
  return get_impl().InstanceDefinitionTable()[p_index];
}

int Doc::findInstanceDefinition(ON_wString const& p_name) const {
  return get_impl().InstanceDefinitionTable().FindInstanceDefinition(p_name.Array(), true);
}

std::list<CRhinoPageView*> Doc::getPageViews() {
  ON_SimpleArray<CRhinoView*> l_views;
  // The flags leave out standard views and ask for page views, which the assertion on the cast
  // below relies on.
  get_impl().GetViewList(l_views, false, true);
  std::list<CRhinoPageView*> l_return;
  for (int l_i = 0; l_i < l_views.Count(); ++l_i) {
    CRhinoPageView* const l = dynamic_cast<CRhinoPageView*>(l_views[l_i]);
    TW_ASSERT(l);
    l_return.push_back(l);
  }
  return l_return;
}

void Doc::closeView(CRhinoView* p_view) {
  bool const l_status = get_impl().CloseRhinoView(p_view);
  TW_ASSERT(l_status);
}

bool Doc::enableDrawing(bool p_on) {
  // Without views there is nothing to switch, and the answer is p_on, as if that state had already
  // been set. A caller that restores the previous state, such as redraw(), then finds nothing to
  // restore.
  if (!detail::hasViews(a_Impl)) return p_on;
  return CRhinoView::EnableDrawing(p_on);
}

void Doc::redraw() {
  // Drawing has to be on for the redraw to show. If it was off, the call returns false and the
  // last line turns it off again; if it was on, it stays on.
  bool const l_previous = enableDrawing(true);
  a_Impl.Redraw();
  if (!l_previous) enableDrawing(false);
}

bool Doc::enableUndoRecording(bool p_on) {
  // Read before the switch, which may change it: the result is the state from before the call.
  bool const l_active = get_impl().UndoRecordingIsActive();
  get_impl().EnableUndoRecording(p_on);
  return l_active;
}

void Doc::clearUndoRecords() { get_impl().ClearUndoRecords(false); }

void Doc::undo() {
  CRhinoUndoRecord const* const l_open = get_impl().CurrentUndoRecord();
  // Taken before EndUndoRecord, because the record is no longer the current one afterwards. If
  // record 12 is open and has changes, the last record after closing is 12 and is undone; if 12
  // was empty, the last one may be 11, which is left alone. With no open record the serial is 0.
  unsigned int const l_serial = l_open ? l_open->SerialNumber() : 0;
  // An empty record is not kept: the last one then belongs to an earlier command.
  if (get_impl().EndUndoRecord() && get_impl().LastUndoRecord() &&
      get_impl().LastUndoRecord()->SerialNumber() == l_serial) {
    TW_ASSERT(get_impl().UndoRecordingIsEnabled());
    // Recording is off while the undo runs, so that the reverting changes do not form a record of
    // their own.
    get_impl().EnableUndoRecording(false);
    TW_ASSERT(!get_impl().UndoRecordingIsEnabled());
    TW_ASSERT(!get_impl().UndoRecordingIsActive());
    bool const l_status = get_impl().Undo(get_impl().LastUndoRecord());
    TW_ASSERT(l_status);
  }
  // Reached whether or not anything was undone. Recording ends up enabled even if it was disabled
  // before the call, and clearing also drops the records of earlier commands, so the user cannot
  // undo those any more.
  get_impl().EnableUndoRecording(true);
  get_impl().ClearUndoRecords(false);
}

}  // namespace hostkit

/*
 * Turns a document into the model archive format and puts the result on disk. ModelFile::write
 * picks the layers, definitions and objects that go in, renumbers the layers, then emits chunks in
 * a fixed order: properties, layers, definitions, objects, views, plug-in records, end. The
 * helpers pass a success flag back up, while a WriteRefusal abandons the write with a message.
 * ModelFile::save runs write on a temporary file beside the target and renames it over the target
 * once the earlier steps have succeeded, so a failed write leaves the old file as it was.
 */
#include <platform/host/modelfile.h>

#include "host_state.h"
#include "modelfile_parts.h"

#include <platform/host/doc.h>
#include <platform/host/events.h>
#include <platform/host/object.h>
#include <platform/host/plugin.h>
#include <platform/host/view.h>
#include <platform/host/viewport.h>
#include <platform/on/string.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace pf {

using namespace modelfile;

namespace {

bool writeCurve(ON_BinaryArchive& p_ar, const ON_Curve& p_curve);

// Puts an integer tag, 1 to 5, before the data, because the layout that follows differs by curve
// class. A new class needs a new tag; changing an existing number would change the meaning of
// files already written.
bool writeCurve(ON_BinaryArchive& p_ar, const ON_Curve& p_curve) {
  if (auto* l_line = ON_LineCurve::Cast(&p_curve))
    return p_ar.WriteInt(1) && p_ar.WriteLine(l_line->m_line) && p_ar.WriteInterval(l_line->m_t);
  if (auto* l_arc = ON_ArcCurve::Cast(&p_curve))
    return p_ar.WriteInt(2) && p_ar.WriteArc(l_arc->m_arc) && p_ar.WriteInterval(l_arc->m_t);
  if (auto* l_pline = ON_PolylineCurve::Cast(&p_curve))
    return p_ar.WriteInt(3) && p_ar.WriteArray(l_pline->m_pline);
  // Both array lengths are written as they stand in memory, not derived from the order and the
  // point count, so the arrays can be read back without a formula.
  if (auto* l_nurbs = ON_NurbsCurve::Cast(&p_curve)) {
    bool l_ok = p_ar.WriteInt(4) && p_ar.WriteInt(l_nurbs->m_order) &&
                p_ar.WriteInt(l_nurbs->m_cv_count) && p_ar.WriteBool(l_nurbs->m_is_rat) &&
                p_ar.WriteSize(l_nurbs->m_cv.size()) &&
                p_ar.WriteDouble(l_nurbs->m_cv.size(), l_nurbs->m_cv.data()) &&
                p_ar.WriteSize(l_nurbs->m_knot.size()) &&
                p_ar.WriteDouble(l_nurbs->m_knot.size(), l_nurbs->m_knot.data());
    return l_ok;
  }
  // Segments go through writeCurve again, so each carries its own tag and a polycurve may nest. A
  // line followed by an arc gives 5, 2, then 1 with the line data, then 2 with the arc data.
  if (auto* l_poly = ON_PolyCurve::Cast(&p_curve)) {
    bool l_ok = p_ar.WriteInt(5) && p_ar.WriteInt(l_poly->Count());
    for (int i = 0; l_ok && i < l_poly->Count(); ++i)
      l_ok = writeCurve(p_ar, *l_poly->SegmentCurve(i));
    return l_ok;
  }
  // A curve class without a layout fails here before its tag is written. kindOf does not catch
  // this case, since it accepts whatever casts to ON_Curve.
  return false;
}

// Returns 0 both for null and for a class the format has no kind for; writeObject turns either
// into a refusal. The first cast that succeeds decides.
int kindOf(const ON_Geometry* p_geometry) {
  if (!p_geometry) return 0;
  if (ON_Point::Cast(p_geometry)) return Format::point;
  if (ON_Curve::Cast(p_geometry)) return Format::curve;
  if (ON_Brep::Cast(p_geometry)) return Format::brep;
  if (ON_Mesh::Cast(p_geometry)) return Format::mesh;
  if (ON_InstanceRef::Cast(p_geometry)) return Format::instance;
  if (ON_TextDot::Cast(p_geometry)) return Format::dot;
  if (ON_TextEntity2::Cast(p_geometry)) return Format::text;
  if (ON_Leader2::Cast(p_geometry)) return Format::leader;
  return 0;
}

// p_kind must be what kindOf returned for this same geometry: the cast results are dereferenced
// without a null test.
bool writeGeometry(ON_BinaryArchive& p_ar, int p_kind, const ON_Geometry& p_geometry) {
  switch (p_kind) {
    case Format::point:
      return p_ar.WritePoint(ON_Point::Cast(&p_geometry)->point);
    case Format::curve:
      return writeCurve(p_ar, *ON_Curve::Cast(&p_geometry));
    case Format::brep: {
      const ON_Brep& l_brep = *ON_Brep::Cast(&p_geometry);
      bool l_ok = p_ar.WriteSize(l_brep.m_faces.size());
      // The fields of a face are written whatever its kind, so the polygon is the one part whose
      // length varies, and its size goes before its points. After a failure the loops still run,
      // but l_ok keeps them from writing more.
      for (const ON_Brep::Face& l_face : l_brep.m_faces) {
        l_ok = l_ok && p_ar.WriteInt(static_cast<int>(l_face.kind)) &&
               p_ar.WritePlane(l_face.plane) && p_ar.WriteSize(l_face.polygon.size());
        for (const ON_3dPoint& l_point : l_face.polygon) l_ok = l_ok && p_ar.WritePoint(l_point);
        l_ok = l_ok && p_ar.WriteDouble(l_face.outerRadius) &&
               p_ar.WriteDouble(l_face.innerRadius) && p_ar.WriteLine(l_face.axisSegment) &&
               p_ar.WriteDouble(l_face.radius) && p_ar.WritePoint(l_face.centre) &&
               p_ar.WriteVector(l_face.axis) && p_ar.WriteVector(l_face.start) &&
               p_ar.WriteDouble(l_face.sweep) && p_ar.WriteDouble(l_face.majorRadius) &&
               p_ar.WriteDouble(l_face.minorRadius);
      }
      return l_ok;
    }
    case Format::mesh:
      return p_ar.WriteArray(ON_Mesh::Cast(&p_geometry)->m_V);
    case Format::instance: {
      const ON_InstanceRef& l_ref = *ON_InstanceRef::Cast(&p_geometry);
      return p_ar.WriteUuid(l_ref.m_instance_definition_uuid) && p_ar.WriteXform(l_ref.m_xform) &&
             p_ar.WriteBoundingBox(l_ref.m_bbox);
    }
    case Format::dot: {
      const ON_TextDot& l_dot = *ON_TextDot::Cast(&p_geometry);
      return p_ar.WritePoint(l_dot.m_point) && p_ar.WriteString(l_dot.m_text);
    }
    case Format::text: {
      const ON_TextEntity2& l_text = *ON_TextEntity2::Cast(&p_geometry);
      return p_ar.WritePlane(l_text.m_plane) && p_ar.WriteString(l_text.m_text) &&
             p_ar.WriteDouble(l_text.m_height);
    }
    case Format::leader: {
      const ON_Leader2& l_leader = *ON_Leader2::Cast(&p_geometry);
      // The point count goes first, and the text follows the points. A failed point ends the loop
      // and also skips the text.
      bool l_ok = p_ar.WritePlane(l_leader.m_plane) && p_ar.WriteInt(l_leader.m_points.Count());
      for (int i = 0; l_ok && i < l_leader.m_points.Count(); ++i)
        l_ok = p_ar.WritePoint(l_leader.m_points[i]);
      return l_ok && p_ar.WriteString(l_leader.m_text);
    }
    default:
      return false;
  }
}

// p_layer is the layer's number in the file, not m_layer_index, which counts in the document's
// table. The caller does the translation through its layer map.
bool writeAttributes(ON_BinaryArchive& p_ar, const ON_3dmObjectAttributes& p_a, int p_layer) {
  bool l_ok = p_ar.BeginWrite3dmChunk(Format::Attributes, 1, 0) && p_ar.WriteUuid(p_a.m_uuid) &&
              p_ar.WriteString(p_a.m_name) && p_ar.WriteInt(p_layer) &&
              p_ar.WriteInt(p_a.m_linetype_index) && p_ar.WriteInt(p_a.m_material_index) &&
              p_ar.WriteInt(static_cast<int>(p_a.Mode())) && p_ar.WriteBool(p_a.m_bVisible) &&
              p_ar.WriteInt(static_cast<unsigned int>(p_a.m_color)) &&
              p_ar.WriteInt(static_cast<unsigned int>(p_a.m_plot_color)) &&
              p_ar.WriteDouble(p_a.m_plot_weight_mm) &&
              p_ar.WriteInt(static_cast<int>(p_a.ColorSource())) &&
              p_ar.WriteInt(static_cast<int>(p_a.LinetypeSource())) &&
              p_ar.WriteInt(static_cast<int>(p_a.MaterialSource())) &&
              p_ar.WriteInt(static_cast<int>(p_a.PlotColorSource())) &&
              p_ar.WriteInt(static_cast<int>(p_a.PlotWeightSource())) &&
              p_ar.WriteArray(p_a.m_group);
  // User strings are copied out first because their count has to precede the key and value pairs.
  ON_ClassArray<ON_UserString> l_strings;
  p_a.GetUserStrings(l_strings);
  l_ok = l_ok && p_ar.WriteInt(l_strings.Count());
  for (int i = 0; l_ok && i < l_strings.Count(); ++i)
    l_ok = p_ar.WriteString(l_strings[i].m_key) && p_ar.WriteString(l_strings[i].m_string_value);
  // EndWrite3dmChunk stands on the left so that it runs even when l_ok is false. With the operands
  // swapped, a failure would leave the chunk open.
  return p_ar.EndWrite3dmChunk() && l_ok;
}

// Thrown by the writer when plug-in code refuses (a user data Write), or when an object holds a
// number that is not finite: no infinity or NaN is ever written.
struct WriteRefusal {
  // Becomes the reason of the ModelFileError that ModelFile::write throws in place of this type.
  std::string reason;
};

// Looks at the first error alone, so a bad number met after some other failure is not reported as
// such.
bool nonFinite(const ON_BinaryArchive& p_ar) {
  return p_ar.FirstError() && p_ar.FirstError()->reason == ON_BinaryArchive::NonFiniteReason;
}

// What the objects of one save share: the user data of the object being written, the room of
// their bytes, and whether the class met last is unknown user data (most objects carry data of
// one class, whose ancestry is then walked once).
struct ObjectScratch {
  // Cleared for each object but kept between them, so its storage is reused.
  std::vector<const ON_UserData*> data;
  WriteRoom room;
  // Null until the first lookup; a null class id is not taken as a match for it.
  const ON_ClassId* lastClass = nullptr;
  bool lastUnknown = false;

  // Returns p_data as unknown user data, or null when it is of another class. The static_cast
  // holds because lastUnknown was worked out for the same class id. With a thousand items of one
  // class in a row, the dynamic cast runs once and the other 999 calls compare pointers.
  const ON_UnknownUserData* unknown(const ON_UserData* p_data) {
    const ON_ClassId* const l_class = p_data->ClassId();
    if (!l_class || l_class != lastClass) {
      lastClass = l_class;
      lastUnknown = ON_UnknownUserData::Cast(p_data) != nullptr;
    }
    return lastUnknown ? static_cast<const ON_UnknownUserData*>(p_data) : nullptr;
  }
};

// Writes one object chunk: kind, attributes, geometry chunk, user data count, then the user data.
// Archive failures come back as false; content that must not be written throws WriteRefusal, which
// ends the whole write and not just this object. Definition members and document objects both pass
// through here.
bool writeObject(ON_BinaryArchive& p_ar, const CRhinoObject& p_object,
                 const std::map<int, int>& p_layerMap, bool p_geometryOnly,
                 ObjectScratch& p_scratch) {
  const ON_Geometry* l_geometry = p_object.Geometry();
  const int l_kind = kindOf(l_geometry);
  if (!l_kind)
    throw WriteRefusal{"object " + uuidText(p_object.ModelObjectId()) +
                       " has no geometry to write"};
  // Translates the table index to the file's layer number. An index that is not in the map, such
  // as one outside the layer table, falls back to layer 0 of the file.
  auto l_layer = p_layerMap.find(p_object.Attributes().m_layer_index);
  bool l_ok = p_ar.BeginWrite3dmChunk(Format::Object, 1, 0) && p_ar.WriteInt(l_kind) &&
              writeAttributes(p_ar, p_object.Attributes(),
                              l_layer == p_layerMap.end() ? 0 : l_layer->second);
  l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::Geometry, 1, 0);
  l_ok = l_ok && writeGeometry(p_ar, l_kind, *l_geometry);
  // Tested while the object is still known, so the message can name it. Since l_ok also carries
  // the result of writeAttributes, a bad number in the attributes, such as the plot weight, is
  // reported here too.
  if (!l_ok && nonFinite(p_ar))
    throw WriteRefusal{"object " + uuidText(p_object.ModelObjectId()) +
                       " holds a number that is not finite"};
  l_ok = p_ar.EndWrite3dmChunk() && l_ok;
  std::vector<const ON_UserData*>& l_data = p_scratch.data;
  l_data.clear();
  // Gathered before writing because the count comes first in the file. Items whose Archive() is
  // false are left out, and with p_geometryOnly the list stays empty and a count of 0 is written.
  if (!p_geometryOnly)
    for (const ON_UserData* l_ud = l_geometry->FirstUserData(); l_ud; l_ud = l_ud->Next())
      if (l_ud->Archive()) l_data.push_back(l_ud);
  l_ok = l_ok && p_ar.WriteInt(static_cast<int>(l_data.size()));
  for (const ON_UserData* l_ud : l_data) {
    const ON_UnknownUserData* l_unknown = p_scratch.unknown(l_ud);
    // Unknown user data is stored under the id of the class it stands in for, not the id of the
    // placeholder class. A program that does know the class can then find its data again.
    const ON_UUID l_class = l_unknown ? l_unknown->m_unknownclass_uuid : l_ud->ClassId()->Uuid();
    // Plug-in code writes to a buffer and not to p_ar, so a Write that fails halfway puts nothing
    // in the model archive, and the byte count is known before the bytes go out.
    MemoryArchive l_buffer(p_scratch.room);
    l_buffer.SetFiniteOnly(true);
    bool l_written = false;
    guarded("Write ", l_ud->ClassId()->ClassName(), [&] { l_written = l_ud->Write(l_buffer); });
    // Refused even when Write did not look at the result of the failed call.
    if (nonFinite(l_buffer))
      throw WriteRefusal{std::string("user data ") + l_ud->ClassId()->ClassName() + " " +
                         uuidText(l_ud->m_userdata_uuid) + " of object " +
                         uuidText(p_object.ModelObjectId()) + " holds a number that is not finite"};
    // A chunk left open counts as a failure even when Write returned true, as the bytes would then
    // hold an unfinished chunk.
    if (!l_written || l_buffer.ChunkDepth() != 0)
      throw WriteRefusal{std::string("user data ") + l_ud->ClassId()->ClassName() + " " +
                         uuidText(l_ud->m_userdata_uuid) + " of object " +
                         uuidText(p_object.ModelObjectId()) + " failed to write"};
    const std::vector<unsigned char>& l_bytes = l_buffer.rawBytes();
    l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::UserData, 1, 0) && p_ar.WriteUuid(l_class) &&
           p_ar.WriteUuid(l_ud->m_userdata_uuid) && p_ar.WriteUuid(l_ud->m_application_uuid) &&
           p_ar.WriteInt(l_ud->m_userdata_copycount) && p_ar.WriteXform(l_ud->m_userdata_xform) &&
           p_ar.BeginWrite3dmChunk(Format::UserDataBytes, 1, 0) &&
           p_ar.WriteByte(l_bytes.size(), l_bytes.data());
    // Two chunks are open at this point: the first call closes the bytes, the second the user data
    // record around them.
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
  }
  return p_ar.EndWrite3dmChunk() && l_ok;
}

// The parent is passed in and not taken from p_layer, so the caller can give the nil id when the
// parent is not among the layers written.
bool writeLayer(ON_BinaryArchive& p_ar, const CRhinoLayer& p_layer, const ON_UUID& p_parent) {
  return p_ar.WriteUuid(p_layer.m_layer_id) && p_ar.WriteUuid(p_parent) &&
         p_ar.WriteString(p_layer.m_name) && p_ar.WriteInt(p_layer.m_linetype_index) &&
         p_ar.WriteInt(static_cast<unsigned int>(p_layer.m_color)) &&
         p_ar.WriteInt(static_cast<unsigned int>(p_layer.m_plot_color)) &&
         p_ar.WriteBool(p_layer.m_bVisible) && p_ar.WriteBool(p_layer.m_bLocked) &&
         p_ar.WriteBool(p_layer.IsDeleted());
}

// The definitions an object set needs, recursively (indices into the table).
void collectDefinitions(const CRhinoDoc& p_doc, const CRhinoObject& p_object, std::set<int>& p_out,
                        std::set<int>& p_layers) {
  // Recorded before the test for an instance, so the layers of plain objects are collected too,
  // including those of objects inside definitions.
  p_layers.insert(p_object.Attributes().m_layer_index);
  auto* l_ref = ON_InstanceRef::Cast(p_object.Geometry());
  if (!l_ref) return;
  const CRhinoInstanceDefinitionTable& l_table = p_doc.InstanceDefinitionTable();
  int l_index = l_table.FindInstanceDefinition(l_ref->m_instance_definition_uuid, false);
  // insert reports false for a definition already met, which stops the descent. Two instances of
  // one definition cost a single walk, and definitions that refer to each other cannot recurse
  // forever.
  if (l_index < 0 || !p_out.insert(l_index).second) return;
  const CRhinoInstanceDefinition* l_def = l_table[l_index];
  for (int i = 0; i < l_def->ObjectCount(); ++i)
    collectDefinitions(p_doc, *l_def->Object(i), p_out, p_layers);
}

}  // namespace

namespace {

// The page views of a save (an export or clipboard image holds none): count; per page: name,
// width and height (mm), detail count; per detail: its two page corners, target, camera
// direction, camera up, scale.
bool writePages(ON_BinaryArchive& p_ar, const CRhinoDoc& p_doc, bool p_selected) {
  ON_SimpleArray<CRhinoView*> l_views;
  // For a selection the list stays empty, so the count written below is 0 and the loop does not
  // run.
  if (!p_selected) p_doc.GetViewList(l_views, false, true);
  bool l_ok = p_ar.WriteInt(l_views.Count());
  for (int l_i = 0; l_ok && l_i < l_views.Count(); ++l_i) {
    // The cast is unchecked. It relies on GetViewList having been asked for page views without
    // model views.
    auto* l_page = static_cast<CRhinoPageView*>(l_views[l_i]);
    const CRhinoViewport& l_main = l_page->MainViewport();
    ON_SimpleArray<CRhinoDetailViewObject*> l_details;
    l_page->GetDetailViewObjects(l_details);
    l_ok = p_ar.WriteString(l_main.Name()) && p_ar.WriteDouble(l_main.PageSettings().m_width_mm) &&
           p_ar.WriteDouble(l_main.PageSettings().m_height_mm) && p_ar.WriteInt(l_details.Count());
    for (int l_d = 0; l_ok && l_d < l_details.Count(); ++l_d) {
      const CRhinoDetailViewObject& l_detail = *l_details[l_d];
      const ON_Viewport& l_vp = l_detail.Viewport().VP();
      l_ok = p_ar.WritePoint(l_detail.Corner0()) && p_ar.WritePoint(l_detail.Corner1()) &&
             p_ar.WritePoint(l_vp.TargetPoint()) && p_ar.WriteVector(l_vp.CameraDirection()) &&
             p_ar.WriteVector(l_vp.CameraUp()) && p_ar.WriteDouble(l_vp.Scale());
    }
  }
  return l_ok;
}

}  // namespace

// First decides what goes in, then writes it chunk by chunk. Returns false when the archive fails
// and throws ModelFileError when content is refused; in both cases the begin and end save events
// are paired. The archive is not closed here, that is left to the caller.
bool ModelFile::write(CRhinoDoc& p_doc, ON_BinaryArchive& p_ar,
                      const CRhinoFileWriteOptions& p_options, const wchar_t* p_eventPath,
                      bool p_geometryOnly) {
  const bool l_selected = p_options.SelectedObjectFilter();
  Events::beginSaveDocument(p_doc, p_eventPath, l_selected);
  std::vector<CRhinoObject*> l_objects = l_selected ? p_doc.SelectedObjects() : p_doc.LiveObjects();
  const CRhinoLayerTable& l_layers = p_doc.LayerTable();
  const CRhinoInstanceDefinitionTable& l_defs = p_doc.InstanceDefinitionTable();

  // What goes in: every layer and definition for a save; for the selection, what it needs.
  std::set<int> l_defSet;
  std::set<int> l_layerSet;
  if (l_selected) {
    for (CRhinoObject* l_object : l_objects)
      collectDefinitions(p_doc, *l_object, l_defSet, l_layerSet);
    // Parents of the layers used.
    std::set<int> l_more = l_layerSet;
    // Climbs from each layer used to its root, so the file does not lose the tree above a selected
    // object. If layer 7 lies under 4 and 4 under 1, an object on 7 brings in 1, 4 and 7. An index
    // outside the table adds no parents and is dropped by the filter below.
    for (int l_index : l_layerSet)
      for (const CRhinoLayer* l_parent = l_index >= 0 && l_index < l_layers.LayerCount()
                                             ? l_layers[l_index].ParentLayer(true)
                                             : nullptr;
           l_parent; l_parent = l_parent->ParentLayer(true))
        l_more.insert(l_parent->LayerIndex());
    l_layerSet.clear();
    for (int l_index : l_more)
      if (l_index >= 0 && l_index < l_layers.LayerCount()) l_layerSet.insert(l_index);
    // With nothing selected the current layer goes in, so that layer number 0, the fallback used
    // for objects and for the current layer, has an entry.
    if (l_layerSet.empty()) l_layerSet.insert(l_layers.CurrentLayerIndex());
  } else {
    // Deleted layers and definitions are included, with their deleted flag written. No index is
    // skipped, so in a full save the layer numbers in the file equal those of the table.
    for (int i = 0; i < l_layers.LayerCount(); ++i) l_layerSet.insert(i);
    for (int i = 0; i < l_defs.InstanceDefinitionCount(); ++i) l_defSet.insert(i);
  }
  std::map<int, int> l_layerMap;
  // Numbers the layers from 0 in ascending table order. The size is taken before the insertion, so
  // the set 2, 5, 9 maps to 0, 1, 2, and an object on table layer 5 is written with layer 1.
  for (int l_index : l_layerSet) l_layerMap.emplace(l_index, static_cast<int>(l_layerMap.size()));

  bool l_ok = false;
  ObjectScratch l_scratch;
  try {
    p_ar.SetChunkHeaderCheck(true);
    // Makes the archive fail on infinity and NaN, which nonFinite later recognises by the error's
    // reason. The buffers handed to plug-in code need the same setting of their own.
    p_ar.SetFiniteOnly(true);
    l_ok = p_ar.WriteByte(8, Format::Magic) && p_ar.WriteInt(Format::Number);
    // Properties.
    const ON_3dmUnitsAndTolerances& l_units = p_doc.Properties().ModelUnitsAndTolerances();
    l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::Properties, 1, 0) &&
           p_ar.WriteUnitSystem(l_units.m_unit_system) &&
           p_ar.WriteDouble(l_units.m_absolute_tolerance) &&
           p_ar.WriteDouble(l_units.m_angle_tolerance) &&
           p_ar.WriteDouble(l_units.m_relative_tolerance);
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    // Layers.
    l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::Layers, 1, 0) &&
           p_ar.WriteInt(static_cast<int>(l_layerMap.size()));
    // Runs in ascending table index, the same order in which the numbers were given out, so a
    // layer's position in this chunk is its number in the file.
    for (auto const& [l_index, l_new] : l_layerMap) {
      const CRhinoLayer& l_layer = l_layers[l_index];
      const CRhinoLayer* l_parent = l_layer.ParentLayer(true);
      // Parents are linked by id, not by number, so a child may come before its parent.
      ON_UUID l_parentId =
          l_parent && l_layerMap.count(l_parent->LayerIndex()) ? l_parent->m_layer_id : ON_nil_uuid;
      l_ok = l_ok && writeLayer(p_ar, l_layer, l_parentId);
    }
    auto l_current = l_layerMap.find(l_layers.CurrentLayerIndex());
    l_ok = l_ok && p_ar.WriteInt(l_current == l_layerMap.end() ? 0 : l_current->second);
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    // Definitions.
    l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::Definitions, 1, 0) &&
           p_ar.WriteInt(static_cast<int>(l_defSet.size()));
    // Definitions need no renumbering as layers do, because an instance stores the id of its
    // definition and not a table index.
    for (int l_index : l_defSet) {
      const CRhinoInstanceDefinition& l_def = *l_defs[l_index];
      l_ok = l_ok && p_ar.WriteUuid(l_def.m_uuid) && p_ar.WriteString(l_def.m_name) &&
             p_ar.WriteString(l_def.m_description) && p_ar.WriteUnitSystem(l_def.m_us) &&
             p_ar.WriteInt(static_cast<int>(l_def.m_idef_update_type)) &&
             p_ar.WriteString(l_def.m_source_archive) && p_ar.WriteBool(l_def.IsDeleted()) &&
             p_ar.WriteInt(l_def.ObjectCount());
      for (int i = 0; l_ok && i < l_def.ObjectCount(); ++i)
        l_ok = writeObject(p_ar, *l_def.Object(i), l_layerMap, p_geometryOnly, l_scratch);
    }
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    // Objects.
    l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::Objects, 1, 0) &&
           p_ar.WriteInt(static_cast<int>(l_objects.size()));
    for (std::size_t i = 0; l_ok && i < l_objects.size(); ++i)
      l_ok = writeObject(p_ar, *l_objects[i], l_layerMap, p_geometryOnly, l_scratch);
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    // Views.
    l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::Views, 1, 0) &&
           p_ar.WritePlane(activeViewport().ConstructionPlane());
    l_ok = l_ok && writePages(p_ar, p_doc, l_selected);
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    // Plug-in records: the loaded plug-ins in load order, then those kept from the file read.
    std::vector<ModelImage::PlugInRecord> l_records;
    if (!p_geometryOnly) {
      for (CRhinoPlugIn* l_plugIn : loadedPlugIns()) {
        const std::string l_name = wideToUtf8(l_plugIn->PlugInName());
        bool l_call = false;
        guardedCall("CallWriteDocument " + l_name,
                    [&] { l_call = l_plugIn->CallWriteDocument(p_options); });
        // A plug-in that declines adds no record, so one kept from the file read, if there is one
        // with its id, is still written below.
        if (!l_call) continue;
        ModelImage::PlugInRecord l_record;
        l_record.id = l_plugIn->PlugInID();
        l_record.name = l_plugIn->PlugInName();
        MemoryArchive l_buffer;
        l_buffer.SetFiniteOnly(true);
        int l_result = 0;
        guardedCall("WriteDocument " + l_name,
                    [&] { l_result = l_plugIn->WriteDocument(p_doc, l_buffer, p_options); });
        // A number that is not finite ends the whole write, whereas other failures of
        // WriteDocument cost just this plug-in's data.
        if (nonFinite(l_buffer))
          throw WriteRefusal{"the record of plug-in " + l_name +
                             " holds a number that is not finite"};
        // As with user data, a chunk left open counts as failure. The record is then still added
        // with its id, name and no bytes.
        if (l_result && l_buffer.ChunkDepth() == 0)
          l_record.bytes = l_buffer.rawBytes();
        else
          note("WriteDocument of " + l_name + " failed: its record is empty");
        l_records.push_back(std::move(l_record));
      }
      // A kept record gives way when this write has already produced one with the same id, even an
      // empty one. The test is against the records, not against the list of loaded plug-ins.
      for (auto const& l_kept : keptRecords(p_doc)) {
        bool l_loaded = false;
        for (auto const& l_record : l_records) l_loaded = l_loaded || l_record.id == l_kept.id;
        if (!l_loaded) l_records.push_back(l_kept);
      }
    }
    l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::PlugIns, 1, 0) &&
           p_ar.WriteInt(static_cast<int>(l_records.size()));
    for (auto const& l_record : l_records)
      l_ok = l_ok && p_ar.WriteUuid(l_record.id) && p_ar.WriteString(l_record.name) &&
             p_ar.WriteSize(l_record.bytes.size()) &&
             p_ar.WriteByte(l_record.bytes.size(), l_record.bytes.data());
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::End, 1, 0);
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
  } catch (WriteRefusal const& l_refusal) {
    while (p_ar.ChunkDepth() > 0) p_ar.EndWrite3dmChunk();
    Events::endSaveDocument(p_doc, p_eventPath, l_selected);
    throw ModelFileError(wideToUtf8(p_eventPath ? p_eventPath : L""), l_refusal.reason,
                         p_ar.CurrentPosition());
  }
  Events::endSaveDocument(p_doc, p_eventPath, l_selected);
  return l_ok;
}

namespace {

// The file a save replaces: p_path, or the file its symbolic links lead to.
std::filesystem::path saveTarget(const std::string& p_path) {
  std::filesystem::path l_path(p_path);
  std::error_code l_error;
  for (int l_links = 0; l_links < 40 && std::filesystem::is_symlink(l_path, l_error); ++l_links) {
    const std::filesystem::path l_next = std::filesystem::read_symlink(l_path, l_error);
    if (l_error) break;
    l_path = l_next.is_absolute() ? l_next : l_path.parent_path() / l_next;
  }
  return l_path;
}

// Why the target cannot be replaced ("" when it can), and its permission bits when it exists.
std::string refusal(const std::filesystem::path& p_target, const std::string& p_path,
                    std::optional<mode_t>& p_mode) {
  struct stat l_status;
  if (::stat(p_target.c_str(), &l_status) != 0)
    return errno == ENOENT ? std::string() : systemFailure("cannot save " + p_path, errno);
  if (!S_ISREG(l_status.st_mode)) return "cannot save " + p_path + ": not a regular file";
  // A rename needs write access to the directory, not to the file, so without this test a
  // read-only file would be replaced. The mode bits are tested as well because access succeeds for
  // root even when no write bit is set.
  if ((l_status.st_mode & 0222) == 0 || ::access(p_target.c_str(), W_OK) != 0)
    return "cannot save " + p_path + ": the file is read-only";
  // Drops the file type and keeps the permission bits: 0100644 becomes 0644.
  p_mode = l_status.st_mode & 07777;
  return std::string();
}

}  // namespace

// Writes to the target's name plus .tmp in the same directory, so the final rename stays within
// one directory. The order matters: write, close, copy the permissions, rename. Failures are not
// thrown from the handled steps but logged with a reason, and false is returned.
bool ModelFile::save(CRhinoDoc& p_doc, const std::string& p_path,
                     const CRhinoFileWriteOptions& p_options, const FaultPlan& p_plan,
                     bool p_geometryOnly) {
  const std::filesystem::path l_target = saveTarget(p_path);
  const std::string l_tmp = l_target.string() + ".tmp";
  std::optional<mode_t> l_mode;
  std::string l_reason = refusal(l_target, p_path, l_mode);
  bool l_ok = false;
  bool l_created = false;
  if (l_reason.empty()) {
    {
      std::error_code l_error;
      const std::filesystem::path l_parent = l_target.parent_path();
      // The error is not looked at here: if the directory is still missing, opening the temporary
      // file fails and supplies the reason. A bare file name has no parent to create.
      if (!l_parent.empty()) std::filesystem::create_directories(l_parent, l_error);
    }
    // Cleared so that a value left by an earlier call is not reported as the cause of a failed
    // open.
    errno = 0;
    FileArchive l_archive(l_tmp, ON::archive_mode::write, p_plan, p_path);
    if (!l_archive.IsOpen()) {
      l_reason = systemFailure("cannot save " + p_path, errno);
    } else {
      l_created = true;
      try {
        // The events get the path the caller gave, not the temporary name or the resolved link.
        // The wide string is a temporary that lives until the call returns, so its pointer must
        // not be kept beyond that.
        l_ok = write(p_doc, l_archive, p_options, utf8ToWide(p_path).c_str(), p_geometryOnly);
        // Close runs even after a failed write, and its own result counts, since an error may show
        // up only when the file is closed.
        l_ok = l_archive.Close() && l_ok;
        if (!l_ok)
          l_reason = l_archive.FirstError()
                         ? l_archive.FirstError()->text()
                         : "write failed at offset " + std::to_string(l_archive.CurrentPosition());
      } catch (ModelFileError const& l_error) {
        l_archive.Close();
        l_reason = l_error.what();
      }
    }
  }
  // Done before the rename, so the new file never appears under the target's name with other
  // permissions than the old one had. A file that did not exist before keeps the mode it was
  // created with.
  if (l_ok && l_mode && ::chmod(l_tmp.c_str(), *l_mode) != 0) {
    l_ok = false;
    l_reason = systemFailure("cannot save " + p_path, errno);
  }
  std::error_code l_error;
  if (l_ok) {
    std::filesystem::rename(l_tmp, l_target, l_error);
    if (l_error) {
      l_ok = false;
      l_reason = "cannot save " + p_path + ": " + l_error.message();
    }
  }
  // l_created keeps this from deleting a .tmp file that this call did not manage to open. The
  // outcome of the removal is ignored, as l_reason already holds the failure that matters.
  if (!l_ok && l_created) std::filesystem::remove(l_tmp, l_error);
  if (l_ok)
    HostState::get().record("write " + p_path + " ok", Session::RecordKind::Message);
  else
    HostState::get().message("write " + p_path + " refused " + pf::quoted(l_reason), l_reason);
  return l_ok;
}

}  // namespace pf

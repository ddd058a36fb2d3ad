#include <platform/host/modelfile.h>

#include "doc_access.h"
#include "host_state.h"

#include <platform/host/doc.h>
#include <platform/host/events.h>
#include <platform/host/object.h>
#include <platform/host/plugin.h>
#include <platform/host/viewport.h>
#include <platform/on/string.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace pf {

ModelFileError::ModelFileError(std::string p_file, std::string p_reason, std::uint64_t p_offset)
    : std::runtime_error(p_reason + " at offset " + std::to_string(p_offset)),
      a_file(std::move(p_file)),
      a_reason(std::move(p_reason)),
      a_offset(p_offset) {}

namespace {

using Format = ModelFormat;

std::string hex(unsigned int p_value) {
  char l_text[16];
  std::snprintf(l_text, sizeof l_text, "0x%08X", p_value);
  return l_text;
}

std::string uuidText(const ON_UUID& p_id) {
  char l_text[40];
  ON_UuidToString(p_id, l_text);
  return std::string("{") + l_text + "}";
}

void note(std::string const& p_text) {
  HostState::get().record("note " + pf::quoted(p_text), Session::RecordKind::Message);
}

// Per-document state kept beside the documents, by document serial.
struct DocExtras {
  std::string path;
  std::vector<ModelImage::PlugInRecord> kept;
};
std::map<unsigned int, DocExtras>& extras() {
  static auto* s_map = new std::map<unsigned int, DocExtras>;
  return *s_map;
}

// ---- Writing ----

bool writeCurve(ON_BinaryArchive& p_ar, const ON_Curve& p_curve);

bool writeCurve(ON_BinaryArchive& p_ar, const ON_Curve& p_curve) {
  if (auto* l_line = ON_LineCurve::Cast(&p_curve))
    return p_ar.WriteInt(1) && p_ar.WriteLine(l_line->m_line) && p_ar.WriteInterval(l_line->m_t);
  if (auto* l_arc = ON_ArcCurve::Cast(&p_curve))
    return p_ar.WriteInt(2) && p_ar.WriteArc(l_arc->m_arc) && p_ar.WriteInterval(l_arc->m_t);
  if (auto* l_pline = ON_PolylineCurve::Cast(&p_curve))
    return p_ar.WriteInt(3) && p_ar.WriteArray(l_pline->m_pline);
  if (auto* l_nurbs = ON_NurbsCurve::Cast(&p_curve)) {
    bool l_ok = p_ar.WriteInt(4) && p_ar.WriteInt(l_nurbs->m_order) &&
                p_ar.WriteInt(l_nurbs->m_cv_count) && p_ar.WriteBool(l_nurbs->m_is_rat) &&
                p_ar.WriteSize(l_nurbs->m_cv.size()) &&
                p_ar.WriteDouble(l_nurbs->m_cv.size(), l_nurbs->m_cv.data()) &&
                p_ar.WriteSize(l_nurbs->m_knot.size()) &&
                p_ar.WriteDouble(l_nurbs->m_knot.size(), l_nurbs->m_knot.data());
    return l_ok;
  }
  if (auto* l_poly = ON_PolyCurve::Cast(&p_curve)) {
    bool l_ok = p_ar.WriteInt(5) && p_ar.WriteInt(l_poly->Count());
    for (int i = 0; l_ok && i < l_poly->Count(); ++i)
      l_ok = writeCurve(p_ar, *l_poly->SegmentCurve(i));
    return l_ok;
  }
  return false;
}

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

bool writeGeometry(ON_BinaryArchive& p_ar, int p_kind, const ON_Geometry& p_geometry) {
  switch (p_kind) {
    case Format::point:
      return p_ar.WritePoint(ON_Point::Cast(&p_geometry)->point);
    case Format::curve:
      return writeCurve(p_ar, *ON_Curve::Cast(&p_geometry));
    case Format::brep: {
      const ON_Brep& l_brep = *ON_Brep::Cast(&p_geometry);
      bool l_ok = p_ar.WriteSize(l_brep.m_faces.size());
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
      bool l_ok = p_ar.WritePlane(l_leader.m_plane) && p_ar.WriteInt(l_leader.m_points.Count());
      for (int i = 0; l_ok && i < l_leader.m_points.Count(); ++i)
        l_ok = p_ar.WritePoint(l_leader.m_points[i]);
      return l_ok && p_ar.WriteString(l_leader.m_text);
    }
    default:
      return false;
  }
}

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
  ON_ClassArray<ON_UserString> l_strings;
  p_a.GetUserStrings(l_strings);
  l_ok = l_ok && p_ar.WriteInt(l_strings.Count());
  for (int i = 0; l_ok && i < l_strings.Count(); ++i)
    l_ok = p_ar.WriteString(l_strings[i].m_key) && p_ar.WriteString(l_strings[i].m_string_value);
  return p_ar.EndWrite3dmChunk() && l_ok;
}

// Thrown by the writer when plug-in code refuses (a user data Write).
struct WriteRefusal {
  std::string reason;
};

bool writeObject(ON_BinaryArchive& p_ar, const CRhinoObject& p_object,
                 const std::map<int, int>& p_layerMap, bool p_geometryOnly) {
  const ON_Geometry* l_geometry = p_object.Geometry();
  const int l_kind = kindOf(l_geometry);
  if (!l_kind)
    throw WriteRefusal{"object " + uuidText(p_object.ModelObjectId()) +
                       " has no geometry to write"};
  auto l_layer = p_layerMap.find(p_object.Attributes().m_layer_index);
  bool l_ok = p_ar.BeginWrite3dmChunk(Format::Object, 1, 0) && p_ar.WriteInt(l_kind) &&
              writeAttributes(p_ar, p_object.Attributes(),
                              l_layer == p_layerMap.end() ? 0 : l_layer->second);
  l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::Geometry, 1, 0);
  l_ok = l_ok && writeGeometry(p_ar, l_kind, *l_geometry);
  l_ok = p_ar.EndWrite3dmChunk() && l_ok;
  std::vector<const ON_UserData*> l_data;
  if (!p_geometryOnly)
    for (const ON_UserData* l_ud = l_geometry->FirstUserData(); l_ud; l_ud = l_ud->Next())
      if (l_ud->Archive()) l_data.push_back(l_ud);
  l_ok = l_ok && p_ar.WriteInt(static_cast<int>(l_data.size()));
  for (const ON_UserData* l_ud : l_data) {
    const ON_UnknownUserData* l_unknown = ON_UnknownUserData::Cast(l_ud);
    const ON_UUID l_class = l_unknown ? l_unknown->m_unknownclass_uuid : l_ud->ClassId()->Uuid();
    MemoryArchive l_buffer;
    bool l_written = false;
    guardedCall(std::string("Write ") + l_ud->ClassId()->ClassName(),
                [&] { l_written = l_ud->Write(l_buffer); });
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
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
  }
  return p_ar.EndWrite3dmChunk() && l_ok;
}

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
  p_layers.insert(p_object.Attributes().m_layer_index);
  auto* l_ref = ON_InstanceRef::Cast(p_object.Geometry());
  if (!l_ref) return;
  const CRhinoInstanceDefinitionTable& l_table = p_doc.InstanceDefinitionTable();
  int l_index = l_table.FindInstanceDefinition(l_ref->m_instance_definition_uuid, false);
  if (l_index < 0 || !p_out.insert(l_index).second) return;
  const CRhinoInstanceDefinition* l_def = l_table[l_index];
  for (int i = 0; i < l_def->ObjectCount(); ++i)
    collectDefinitions(p_doc, *l_def->Object(i), p_out, p_layers);
}

}  // namespace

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
    for (int l_index : l_layerSet)
      for (const CRhinoLayer* l_parent = l_index >= 0 && l_index < l_layers.LayerCount()
                                             ? l_layers[l_index].ParentLayer(true)
                                             : nullptr;
           l_parent; l_parent = l_parent->ParentLayer(true))
        l_more.insert(l_parent->LayerIndex());
    l_layerSet.clear();
    for (int l_index : l_more)
      if (l_index >= 0 && l_index < l_layers.LayerCount()) l_layerSet.insert(l_index);
    if (l_layerSet.empty()) l_layerSet.insert(l_layers.CurrentLayerIndex());
  } else {
    for (int i = 0; i < l_layers.LayerCount(); ++i) l_layerSet.insert(i);
    for (int i = 0; i < l_defs.InstanceDefinitionCount(); ++i) l_defSet.insert(i);
  }
  std::map<int, int> l_layerMap;
  for (int l_index : l_layerSet) l_layerMap.emplace(l_index, static_cast<int>(l_layerMap.size()));

  bool l_ok = false;
  try {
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
    for (auto const& [l_index, l_new] : l_layerMap) {
      const CRhinoLayer& l_layer = l_layers[l_index];
      const CRhinoLayer* l_parent = l_layer.ParentLayer(true);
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
    for (int l_index : l_defSet) {
      const CRhinoInstanceDefinition& l_def = *l_defs[l_index];
      l_ok = l_ok && p_ar.WriteUuid(l_def.m_uuid) && p_ar.WriteString(l_def.m_name) &&
             p_ar.WriteString(l_def.m_description) && p_ar.WriteUnitSystem(l_def.m_us) &&
             p_ar.WriteInt(static_cast<int>(l_def.m_idef_update_type)) &&
             p_ar.WriteString(l_def.m_source_archive) && p_ar.WriteBool(l_def.IsDeleted()) &&
             p_ar.WriteInt(l_def.ObjectCount());
      for (int i = 0; l_ok && i < l_def.ObjectCount(); ++i)
        l_ok = writeObject(p_ar, *l_def.Object(i), l_layerMap, p_geometryOnly);
    }
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    // Objects.
    l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::Objects, 1, 0) &&
           p_ar.WriteInt(static_cast<int>(l_objects.size()));
    for (std::size_t i = 0; l_ok && i < l_objects.size(); ++i)
      l_ok = writeObject(p_ar, *l_objects[i], l_layerMap, p_geometryOnly);
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    // Views.
    l_ok = l_ok && p_ar.BeginWrite3dmChunk(Format::Views, 1, 0) &&
           p_ar.WritePlane(activeViewport().ConstructionPlane()) && p_ar.WriteInt(0);
    l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    // Plug-in records: the loaded plug-ins in load order, then those kept from the file read.
    std::vector<ModelImage::PlugInRecord> l_records;
    if (!p_geometryOnly) {
      for (CRhinoPlugIn* l_plugIn : loadedPlugIns()) {
        const std::string l_name = wideToUtf8(l_plugIn->PlugInName());
        bool l_call = false;
        guardedCall("CallWriteDocument " + l_name,
                    [&] { l_call = l_plugIn->CallWriteDocument(p_options); });
        if (!l_call) continue;
        ModelImage::PlugInRecord l_record;
        l_record.id = l_plugIn->PlugInID();
        l_record.name = l_plugIn->PlugInName();
        MemoryArchive l_buffer;
        int l_result = 0;
        guardedCall("WriteDocument " + l_name,
                    [&] { l_result = l_plugIn->WriteDocument(p_doc, l_buffer, p_options); });
        if (l_result && l_buffer.ChunkDepth() == 0)
          l_record.bytes = l_buffer.rawBytes();
        else
          note("WriteDocument of " + l_name + " failed: its record is empty");
        l_records.push_back(std::move(l_record));
      }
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

bool ModelFile::save(CRhinoDoc& p_doc, const std::string& p_path,
                     const CRhinoFileWriteOptions& p_options, const FaultPlan& p_plan,
                     bool p_geometryOnly) {
  const std::string l_tmp = p_path + ".tmp";
  std::string l_reason;
  {
    std::error_code l_error;
    const std::filesystem::path l_parent = std::filesystem::path(p_path).parent_path();
    if (!l_parent.empty()) std::filesystem::create_directories(l_parent, l_error);
  }
  bool l_ok = false;
  {
    FileArchive l_archive(l_tmp, ON::archive_mode::write, p_plan);
    if (!l_archive.IsOpen())
      l_reason = "cannot create " + l_tmp + " at offset 0";
    else {
      try {
        l_ok = write(p_doc, l_archive, p_options, utf8ToWide(p_path).c_str(), p_geometryOnly);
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
  std::error_code l_error;
  if (l_ok) {
    std::filesystem::rename(l_tmp, p_path, l_error);
    if (l_error) {
      l_ok = false;
      l_reason = "cannot rename " + l_tmp + ": " + l_error.message() + " at offset 0";
    }
  }
  if (!l_ok) std::filesystem::remove(l_tmp, l_error);
  HostState::get().record("write " + p_path + (l_ok ? " ok" : " refused " + pf::quoted(l_reason)),
                          Session::RecordKind::Message);
  return l_ok;
}

// ---- Parsing ----

namespace {

class Reader {
 public:
  Reader(ON_BinaryArchive& p_ar, std::string p_file) : a_ar(p_ar), a_file(std::move(p_file)) {}

  [[noreturn]] void fail(std::string const& p_reason, std::uint64_t p_offset) {
    throw ModelFileError(a_file, p_reason, p_offset);
  }
  [[noreturn]] void failArchive(std::string const& p_what) {
    if (auto const& l_error = a_ar.FirstError()) fail(l_error->reason, l_error->offset);
    fail(p_what, a_ar.CurrentPosition());
  }
  void check(bool p_ok, const char* p_what) {
    if (!p_ok) failArchive(std::string("cannot read ") + p_what);
  }
  int i() {
    int l_v = 0;
    check(a_ar.ReadInt(&l_v), "a number");
    return l_v;
  }
  unsigned int u() {
    unsigned int l_v = 0;
    check(a_ar.ReadInt(&l_v), "a number");
    return l_v;
  }
  // A count, checked against the bytes left (each element takes at least p_min bytes).
  std::size_t count(std::size_t p_min) {
    const std::uint64_t l_at = a_ar.CurrentPosition();
    int l_v = i();
    if (l_v < 0 || static_cast<std::uint64_t>(l_v) * p_min > a_ar.BytesLeftInChunk())
      fail("bad count " + std::to_string(l_v), l_at);
    return static_cast<std::size_t>(l_v);
  }
  double d() {
    double l_v = 0;
    check(a_ar.ReadDouble(&l_v), "a double");
    return l_v;
  }
  bool b() {
    bool l_v = false;
    check(a_ar.ReadBool(&l_v), "a bool");
    return l_v;
  }
  ON_UUID id() {
    ON_UUID l_v = ON_nil_uuid;
    check(a_ar.ReadUuid(l_v), "a UUID");
    return l_v;
  }
  ON_wString ws() {
    ON_wString l_v;
    check(a_ar.ReadString(l_v), "a string");
    return l_v;
  }
  template <class T>
  T value(bool (ON_BinaryArchive::*p_read)(T&), const char* p_what) {
    T l_v;
    check((a_ar.*p_read)(l_v), p_what);
    return l_v;
  }
  ON_3dPoint point() { return value<ON_3dPoint>(&ON_BinaryArchive::ReadPoint, "a point"); }
  ON_3dVector vector() { return value<ON_3dVector>(&ON_BinaryArchive::ReadVector, "a vector"); }
  ON_Plane plane() { return value<ON_Plane>(&ON_BinaryArchive::ReadPlane, "a plane"); }
  ON_Line line() { return value<ON_Line>(&ON_BinaryArchive::ReadLine, "a line"); }
  ON_Xform xform() { return value<ON_Xform>(&ON_BinaryArchive::ReadXform, "a transform"); }
  ON_Interval interval() {
    return value<ON_Interval>(&ON_BinaryArchive::ReadInterval, "an interval");
  }
  ON_UnitSystem units() {
    return value<ON_UnitSystem>(&ON_BinaryArchive::ReadUnitSystem, "a unit system");
  }
  std::vector<unsigned char> bytes(std::size_t p_count) {
    std::vector<unsigned char> l_v(p_count);
    check(a_ar.ReadByte(p_count, l_v.data()), "bytes");
    return l_v;
  }

  // Opens the next chunk, which must have the typecode (0: any; the typecode is returned).
  unsigned int begin(unsigned int p_expected) {
    const std::uint64_t l_at = a_ar.CurrentPosition();
    unsigned int l_type = 0;
    int l_major = 0;
    int l_minor = 0;
    check(a_ar.BeginRead3dmChunk(&l_type, &l_major, &l_minor), "a chunk");
    if (p_expected && l_type != p_expected)
      fail("chunk " + hex(l_type) + " where " + hex(p_expected) + " was expected", l_at);
    if (l_major > 1)
      fail("chunk " + hex(l_type) + " version " + std::to_string(l_major) + "." +
               std::to_string(l_minor) + " is newer than 1",
           l_at);
    return l_type;
  }
  void end() { check(a_ar.EndRead3dmChunk(), "the end of a chunk"); }
  std::uint64_t left() const { return a_ar.BytesLeftInChunk(); }
  ON_BinaryArchive& archive() { return a_ar; }

 private:
  ON_BinaryArchive& a_ar;
  std::string a_file;
};

std::unique_ptr<ON_Curve> readCurve(Reader& p_r, int p_depth) {
  const std::uint64_t l_at = p_r.archive().CurrentPosition();
  const int l_type = p_r.i();
  switch (l_type) {
    case 1: {
      auto l_curve = std::make_unique<ON_LineCurve>();
      l_curve->m_line = p_r.line();
      l_curve->m_t = p_r.interval();
      return l_curve;
    }
    case 2: {
      auto l_curve = std::make_unique<ON_ArcCurve>();
      p_r.check(p_r.archive().ReadArc(l_curve->m_arc), "an arc");
      l_curve->m_t = p_r.interval();
      return l_curve;
    }
    case 3: {
      auto l_curve = std::make_unique<ON_PolylineCurve>();
      p_r.check(p_r.archive().ReadArray(l_curve->m_pline), "points");
      return l_curve;
    }
    case 4: {
      auto l_curve = std::make_unique<ON_NurbsCurve>();
      l_curve->m_order = p_r.i();
      l_curve->m_cv_count = p_r.i();
      l_curve->m_is_rat = p_r.b();
      l_curve->m_cv.resize(p_r.count(8));
      p_r.check(p_r.archive().ReadDouble(l_curve->m_cv.size(), l_curve->m_cv.data()),
                "control points");
      l_curve->m_knot.resize(p_r.count(8));
      p_r.check(p_r.archive().ReadDouble(l_curve->m_knot.size(), l_curve->m_knot.data()), "knots");
      return l_curve;
    }
    case 5: {
      if (p_depth > 32) p_r.fail("curves nested too deep", l_at);
      auto l_curve = std::make_unique<ON_PolyCurve>();
      const std::size_t l_count = p_r.count(4);
      for (std::size_t i = 0; i < l_count; ++i)
        l_curve->Append(readCurve(p_r, p_depth + 1).release());
      return l_curve;
    }
    default:
      p_r.fail("unknown curve type " + std::to_string(l_type), l_at);
  }
}

std::shared_ptr<ON_Geometry> readGeometry(Reader& p_r, int p_kind, std::uint64_t p_at) {
  switch (p_kind) {
    case Format::point:
      return std::make_shared<ON_Point>(p_r.point());
    case Format::curve:
      return std::shared_ptr<ON_Geometry>(readCurve(p_r, 0).release());
    case Format::brep: {
      auto l_brep = std::make_shared<ON_Brep>();
      const std::size_t l_count = p_r.count(4);
      for (std::size_t f = 0; f < l_count; ++f) {
        ON_Brep::Face l_face;
        const std::uint64_t l_faceAt = p_r.archive().CurrentPosition();
        const int l_faceKind = p_r.i();
        if (l_faceKind < 1 || l_faceKind > 3)
          p_r.fail("unknown face kind " + std::to_string(l_faceKind), l_faceAt);
        l_face.kind = static_cast<ON_Brep::FaceKind>(l_faceKind);
        l_face.plane = p_r.plane();
        const std::size_t l_points = p_r.count(24);
        for (std::size_t i = 0; i < l_points; ++i) l_face.polygon.push_back(p_r.point());
        l_face.outerRadius = p_r.d();
        l_face.innerRadius = p_r.d();
        l_face.axisSegment = p_r.line();
        l_face.radius = p_r.d();
        l_face.centre = p_r.point();
        l_face.axis = p_r.vector();
        l_face.start = p_r.vector();
        l_face.sweep = p_r.d();
        l_face.majorRadius = p_r.d();
        l_face.minorRadius = p_r.d();
        l_brep->AddFace(l_face);
      }
      return l_brep;
    }
    case Format::mesh: {
      auto l_mesh = std::make_shared<ON_Mesh>();
      p_r.check(p_r.archive().ReadArray(l_mesh->m_V), "vertices");
      return l_mesh;
    }
    case Format::instance: {
      auto l_ref = std::make_shared<ON_InstanceRef>();
      l_ref->m_instance_definition_uuid = p_r.id();
      l_ref->m_xform = p_r.xform();
      p_r.check(p_r.archive().ReadBoundingBox(l_ref->m_bbox), "a box");
      return l_ref;
    }
    case Format::dot: {
      auto l_dot = std::make_shared<ON_TextDot>();
      l_dot->m_point = p_r.point();
      l_dot->m_text = p_r.ws();
      return l_dot;
    }
    case Format::text: {
      auto l_text = std::make_shared<ON_TextEntity2>();
      l_text->m_plane = p_r.plane();
      l_text->m_text = p_r.ws();
      l_text->m_height = p_r.d();
      return l_text;
    }
    case Format::leader: {
      auto l_leader = std::make_shared<ON_Leader2>();
      l_leader->m_plane = p_r.plane();
      const std::size_t l_count = p_r.count(16);
      for (std::size_t i = 0; i < l_count; ++i) {
        ON_2dPoint l_point;
        p_r.check(p_r.archive().ReadPoint(l_point), "a point");
        l_leader->m_points.Append(l_point);
      }
      l_leader->m_text = p_r.ws();
      return l_leader;
    }
    default:
      p_r.fail("unknown object kind " + std::to_string(p_kind), p_at);
  }
}

void readAttributes(Reader& p_r, ON_3dmObjectAttributes& p_a) {
  p_r.begin(Format::Attributes);
  p_a.m_uuid = p_r.id();
  p_a.m_name = p_r.ws();
  p_a.m_layer_index = p_r.i();
  p_a.m_linetype_index = p_r.i();
  p_a.m_material_index = p_r.i();
  p_a.SetMode(static_cast<ON_ObjectKinds::object_mode>(p_r.i()));
  p_a.m_bVisible = p_r.b();
  p_a.m_color = ON_Color(p_r.u());
  p_a.m_plot_color = ON_Color(p_r.u());
  p_a.m_plot_weight_mm = p_r.d();
  p_a.SetColorSource(static_cast<ON_ObjectKinds::object_color_source>(p_r.i()));
  p_a.SetLinetypeSource(static_cast<ON_ObjectKinds::object_linetype_source>(p_r.i()));
  p_a.SetMaterialSource(static_cast<ON_ObjectKinds::object_material_source>(p_r.i()));
  p_a.SetPlotColorSource(static_cast<ON_ObjectKinds::plot_color_source>(p_r.i()));
  p_a.SetPlotWeightSource(static_cast<ON_ObjectKinds::plot_weight_source>(p_r.i()));
  p_r.check(p_r.archive().ReadArray(p_a.m_group), "groups");
  const std::size_t l_strings = p_r.count(8);
  for (std::size_t i = 0; i < l_strings; ++i) {
    ON_wString l_key = p_r.ws();
    ON_wString l_value = p_r.ws();
    p_a.SetUserString(l_key, l_value);
  }
  p_r.end();
}

ModelImage::ObjectRecord readObject(Reader& p_r) {
  ModelImage::ObjectRecord l_record;
  p_r.begin(Format::Object);
  const std::uint64_t l_kindAt = p_r.archive().CurrentPosition();
  l_record.kind = p_r.i();
  if (l_record.kind < Format::point || l_record.kind > Format::leader)
    p_r.fail("unknown object kind " + std::to_string(l_record.kind), l_kindAt);
  readAttributes(p_r, l_record.attributes);
  p_r.begin(Format::Geometry);
  l_record.geometry = readGeometry(p_r, l_record.kind, l_kindAt);
  p_r.end();
  const std::size_t l_count = p_r.count(4);
  for (std::size_t i = 0; i < l_count; ++i) {
    ModelImage::UserDataRecord l_ud;
    p_r.begin(Format::UserData);
    l_ud.classId = p_r.id();
    l_ud.userDataId = p_r.id();
    l_ud.applicationId = p_r.id();
    l_ud.copyCount = p_r.i();
    l_ud.xform = p_r.xform();
    p_r.begin(Format::UserDataBytes);
    l_ud.bytes = p_r.bytes(static_cast<std::size_t>(p_r.left()));
    p_r.end();
    p_r.end();
    l_record.userData.push_back(std::move(l_ud));
  }
  p_r.end();
  return l_record;
}

ON_Layer readLayer(Reader& p_r, bool& p_deleted) {
  ON_Layer l_layer;
  l_layer.m_layer_id = p_r.id();
  l_layer.m_parent_layer_id = p_r.id();
  l_layer.m_name = p_r.ws();
  l_layer.m_linetype_index = p_r.i();
  l_layer.m_color = ON_Color(p_r.u());
  l_layer.m_plot_color = ON_Color(p_r.u());
  l_layer.m_bVisible = p_r.b();
  l_layer.m_bLocked = p_r.b();
  p_deleted = p_r.b();
  return l_layer;
}

}  // namespace

ModelImage ModelFile::parse(const std::vector<unsigned char>& p_bytes, const std::string& p_name) {
  MemoryArchive l_archive(p_bytes.data(), p_bytes.size());
  Reader l_r(l_archive, p_name);
  char l_magic[8] = {};
  if (!l_archive.ReadByte(8, l_magic) || std::memcmp(l_magic, Format::Magic, 8) != 0)
    l_r.fail("not a model file (no TWHMODEL mark)", 0);
  const unsigned int l_number = l_r.u();
  if (l_number > Format::Number)
    l_r.fail(
        "format " + std::to_string(l_number) + " is newer than " + std::to_string(Format::Number),
        8);

  ModelImage l_image;
  bool l_end = false;
  bool l_sawLayers = false;
  while (!l_end) {
    if (l_archive.AtEnd())
      l_r.fail("truncated: the end chunk is missing", l_archive.CurrentPosition());
    const unsigned int l_type = l_r.begin(0);
    switch (l_type) {
      case Format::Properties:
        l_image.units.m_unit_system = l_r.units();
        l_image.units.m_absolute_tolerance = l_r.d();
        l_image.units.m_angle_tolerance = l_r.d();
        l_image.units.m_relative_tolerance = l_r.d();
        break;
      case Format::Layers: {
        l_sawLayers = true;
        const std::size_t l_count = l_r.count(16);
        for (std::size_t i = 0; i < l_count; ++i) {
          ModelImage::Layer l_layer;
          l_layer.settings = readLayer(l_r, l_layer.deleted);
          l_image.layers.push_back(l_layer);
        }
        const std::uint64_t l_at = l_archive.CurrentPosition();
        l_image.currentLayer = l_r.i();
        if (l_image.currentLayer < 0 || l_image.currentLayer >= static_cast<int>(l_count))
          l_r.fail("bad current layer " + std::to_string(l_image.currentLayer), l_at);
        break;
      }
      case Format::Definitions: {
        const std::size_t l_count = l_r.count(16);
        for (std::size_t i = 0; i < l_count; ++i) {
          ModelImage::Definition l_def;
          l_def.settings.m_uuid = l_r.id();
          l_def.settings.m_name = l_r.ws();
          l_def.settings.m_description = l_r.ws();
          l_def.settings.m_us = l_r.units();
          l_def.settings.m_idef_update_type =
              static_cast<ON_InstanceDefinition::IDEF_UPDATE_TYPE>(l_r.i());
          l_def.settings.m_source_archive = l_r.ws();
          l_def.deleted = l_r.b();
          const std::size_t l_objects = l_r.count(4);
          for (std::size_t k = 0; k < l_objects; ++k) l_def.objects.push_back(readObject(l_r));
          l_image.definitions.push_back(std::move(l_def));
        }
        break;
      }
      case Format::Objects: {
        const std::size_t l_count = l_r.count(4);
        l_image.objects.reserve(l_count);
        for (std::size_t i = 0; i < l_count; ++i) l_image.objects.push_back(readObject(l_r));
        break;
      }
      case Format::Views:
        l_image.constructionPlane = l_r.plane();
        l_r.i();  // pages: none are kept yet
        break;
      case Format::PlugIns: {
        const std::size_t l_count = l_r.count(24);
        for (std::size_t i = 0; i < l_count; ++i) {
          ModelImage::PlugInRecord l_record;
          l_record.id = l_r.id();
          l_record.name = l_r.ws();
          const std::size_t l_size = l_r.count(1);
          l_record.bytes = l_r.bytes(l_size);
          l_image.plugIns.push_back(std::move(l_record));
        }
        break;
      }
      case Format::End:
        l_end = true;
        break;
      default:
        break;  // unknown chunks are skipped
    }
    l_r.end();
  }
  if (!l_sawLayers || l_image.layers.empty()) {
    ModelImage::Layer l_default;
    l_default.settings.m_name = L"Default";
    l_image.layers.push_back(l_default);
    l_image.currentLayer = 0;
  }
  // Layer indices of the objects must name a file layer.
  auto l_checkLayers = [&](const std::vector<ModelImage::ObjectRecord>& p_objects) {
    for (auto const& l_object : p_objects)
      if (l_object.attributes.m_layer_index < 0 ||
          l_object.attributes.m_layer_index >= static_cast<int>(l_image.layers.size()))
        l_r.fail("object " + uuidText(l_object.attributes.m_uuid) + " names layer " +
                     std::to_string(l_object.attributes.m_layer_index) + " which the file lacks",
                 0);
  };
  l_checkLayers(l_image.objects);
  for (auto const& l_def : l_image.definitions) l_checkLayers(l_def.objects);
  return l_image;
}

ModelImage ModelFile::parseFile(const std::string& p_path) {
  std::ifstream l_in(p_path, std::ios::binary);
  if (!l_in) throw ModelFileError(p_path, "cannot open the file", 0);
  l_in.seekg(0, std::ios::end);
  const std::streamoff l_size = l_in.tellg();
  l_in.seekg(0, std::ios::beg);
  std::vector<unsigned char> l_bytes(l_size > 0 ? static_cast<std::size_t>(l_size) : 0);
  if (!l_bytes.empty() && !l_in.read(reinterpret_cast<char*>(l_bytes.data()),
                                     static_cast<std::streamsize>(l_bytes.size())))
    throw ModelFileError(p_path, "cannot read the file", static_cast<std::uint64_t>(l_in.gcount()));
  return parse(l_bytes, p_path);
}

// ---- Replay ----

namespace {

// A user data built from its record; null (with a note) when its Read failed.
ON_UserData* buildUserData(const ModelImage::UserDataRecord& p_record, const ON_UUID& p_objectId) {
  const ON_ClassId* l_class = ON_ClassId::ClassId(p_record.classId);
  ON_Object* l_object = l_class ? l_class->Create() : nullptr;
  ON_UserData* l_data = ON_UserData::Cast(l_object);
  if (!l_data || ON_UnknownUserData::Cast(l_data)) {
    delete l_object;
    auto* l_unknown = new ON_UnknownUserData;
    l_unknown->m_unknownclass_uuid = p_record.classId;
    l_unknown->m_buffer = p_record.bytes;
    l_data = l_unknown;
  } else {
    MemoryArchive l_archive(p_record.bytes.data(), p_record.bytes.size());
    bool l_read = false;
    guardedCall(std::string("Read ") + l_class->ClassName(),
                [&] { l_read = l_data->Read(l_archive); });
    if (!l_read || l_archive.ChunkDepth() != 0) {
      std::string l_why = l_archive.FirstError() ? l_archive.FirstError()->text() : "Read failed";
      note(std::string("user data ") + l_class->ClassName() + " " + uuidText(p_record.userDataId) +
           " of object " + uuidText(p_objectId) + " dropped: " + l_why);
      delete l_data;
      return nullptr;
    }
  }
  l_data->m_userdata_uuid = p_record.userDataId;
  l_data->m_application_uuid = p_record.applicationId;
  l_data->m_userdata_copycount = p_record.copyCount;
  l_data->m_userdata_xform = p_record.xform;
  return l_data;
}

// A new object (in no document) of the record, with its user data.
std::unique_ptr<CRhinoObject> buildObject(const ModelImage::ObjectRecord& p_record,
                                          const CRhinoDoc& p_doc) {
  const ON_3dmObjectAttributes& l_a = p_record.attributes;
  std::unique_ptr<CRhinoObject> l_object;
  const ON_Geometry& l_g = *p_record.geometry;
  switch (p_record.kind) {
    case Format::point: {
      auto l_point = std::make_unique<CRhinoPointObject>(l_a);
      l_point->SetPoint(ON_Point::Cast(&l_g)->point);
      l_object = std::move(l_point);
      break;
    }
    case Format::curve: {
      auto l_curve = std::make_unique<CRhinoCurveObject>(l_a);
      l_curve->SetCurve(static_cast<ON_Curve*>(l_g.Duplicate()));
      l_object = std::move(l_curve);
      break;
    }
    case Format::brep: {
      auto l_brep = std::make_unique<CRhinoBrepObject>(l_a);
      l_brep->SetBrep(static_cast<ON_Brep*>(l_g.Duplicate()));
      l_object = std::move(l_brep);
      break;
    }
    case Format::mesh: {
      auto l_mesh = std::make_unique<CRhinoMeshObject>(l_a);
      l_mesh->SetMesh(static_cast<ON_Mesh*>(l_g.Duplicate()));
      l_object = std::move(l_mesh);
      break;
    }
    case Format::instance: {
      auto l_instance = std::make_unique<CRhinoInstanceObject>(l_a);
      const ON_InstanceRef& l_ref = *ON_InstanceRef::Cast(&l_g);
      // The box as the document places it: the definition's, transformed.
      const CRhinoInstanceDefinitionTable& l_table = p_doc.InstanceDefinitionTable();
      const int l_index = l_table.FindInstanceDefinition(l_ref.m_instance_definition_uuid, false);
      l_instance->SetInstanceRef(l_ref.m_instance_definition_uuid, l_ref.m_xform,
                                 l_index >= 0 ? l_table[l_index]->BoundingBox() : ON_BoundingBox());
      l_object = std::move(l_instance);
      break;
    }
    case Format::dot: {
      auto l_dot = std::make_unique<CRhinoTextDot>(l_a);
      l_dot->SetPoint(ON_TextDot::Cast(&l_g)->m_point);
      l_dot->SetTextString(ON_TextDot::Cast(&l_g)->m_text);
      l_object = std::move(l_dot);
      break;
    }
    case Format::text: {
      auto l_text = std::make_unique<CRhinoText>(l_a);
      l_text->SetTextEntity(*ON_TextEntity2::Cast(&l_g));
      l_object = std::move(l_text);
      break;
    }
    case Format::leader: {
      auto l_leader = std::make_unique<CRhinoAnnotationLeader>(l_a);
      l_leader->SetLeader(*ON_Leader2::Cast(&l_g));
      l_object = std::move(l_leader);
      break;
    }
    default:
      return nullptr;
  }
  for (auto const& l_record : p_record.userData)
    if (ON_UserData* l_data = buildUserData(l_record, l_a.m_uuid))
      if (!l_object->AttachGeometryUserData(l_data)) {
        note("user data " + uuidText(l_record.userDataId) + " of object " + uuidText(l_a.m_uuid) +
             " dropped: its id is held twice");
        delete l_data;
      }
  return l_object;
}

// "parent::child" names of the file's layers.
std::wstring filePath(const std::vector<ModelImage::Layer>& p_layers, std::size_t p_index) {
  std::wstring l_path = p_layers[p_index].settings.m_name.Std();
  ON_UUID l_parent = p_layers[p_index].settings.m_parent_layer_id;
  for (int l_guard = 0; !ON_UuidIsNil(l_parent) && l_guard < 256; ++l_guard) {
    auto l_it = std::find_if(p_layers.begin(), p_layers.end(), [&](auto const& p_layer) {
      return p_layer.settings.m_layer_id == l_parent;
    });
    if (l_it == p_layers.end()) break;
    l_path = l_it->settings.m_name.Std() + L"::" + l_path;
    l_parent = l_it->settings.m_parent_layer_id;
  }
  return l_path;
}

std::wstring docPath(const CRhinoLayerTable& p_table, int p_index) {
  std::wstring l_path = p_table[p_index].m_name.Std();
  int l_guard = 0;
  for (const CRhinoLayer* l_parent = p_table[p_index].ParentLayer(true); l_parent && l_guard < 256;
       l_parent = l_parent->ParentLayer(true), ++l_guard)
    l_path = l_parent->m_name.Std() + L"::" + l_path;
  return l_path;
}

}  // namespace

std::vector<CRhinoObject*> ModelFile::replay(ModelImage& p_image, CRhinoDoc& p_doc,
                                             const CRhinoFileReadOptions& p_options,
                                             const wchar_t* p_eventPath) {
  const bool l_merge = !p_options.OpenMode();
  CRhinoLayerTable& l_layers = p_doc.LayerTable();
  std::vector<int> l_layerMap(p_image.layers.size(), 0);
  if (!l_merge) {
    // A new document takes the file's settings before begin-open, without events.
    DocAccess::setUnits(p_doc, p_image.units);
    for (std::size_t i = 0; i < p_image.layers.size(); ++i) {
      if (i == 0)
        DocAccess::setLayerSettings(l_layers, 0, p_image.layers[0].settings);
      else
        DocAccess::appendLayer(l_layers, std::make_unique<CRhinoLayer>(p_image.layers[i].settings,
                                                                       static_cast<int>(i)));
      DocAccess::setLayerDeleted(l_layers, static_cast<int>(i), p_image.layers[i].deleted);
      l_layerMap[i] = static_cast<int>(i);
    }
    DocAccess::setCurrentLayer(l_layers, p_image.currentLayer);
    activeViewport().SetConstructionPlane(p_image.constructionPlane);
  } else {
    // Layers match by full path; the others are added (journaled, with their events).
    for (std::size_t i = 0; i < p_image.layers.size(); ++i) {
      if (p_image.layers[i].deleted) {
        // Objects never sit on a deleted layer; a merge does not bring deleted layers in.
        l_layerMap[i] = l_layers.CurrentLayerIndex();
        continue;
      }
      const std::wstring l_path = filePath(p_image.layers, i);
      int l_found = -1;
      for (int k = 0; k < l_layers.LayerCount() && l_found < 0; ++k)
        if (!l_layers[k].IsDeleted() && docPath(l_layers, k) == l_path) l_found = k;
      if (l_found < 0) {
        ON_Layer l_settings = p_image.layers[i].settings;
        const ON_UUID l_parentFile = l_settings.m_parent_layer_id;
        l_settings.m_parent_layer_id = ON_nil_uuid;
        for (std::size_t k = 0; k < i; ++k)
          if (p_image.layers[k].settings.m_layer_id == l_parentFile)
            l_settings.m_parent_layer_id = l_layers[l_layerMap[k]].m_layer_id;
        if (l_layers.FindLayer(l_settings.m_layer_id, false) >= 0)
          l_settings.m_layer_id = ON_nil_uuid;
        l_found = l_layers.AddLayer(l_settings);
        if (l_found < 0) l_found = l_layers.CurrentLayerIndex();
      }
      l_layerMap[i] = l_found;
    }
  }
  auto l_place = [&](ModelImage::ObjectRecord& p_record) {
    p_record.attributes.m_layer_index =
        l_layerMap[static_cast<std::size_t>(p_record.attributes.m_layer_index)];
  };

  // Definitions: by name when merging; their ids as the document has them.
  std::map<ON_UUID, ON_UUID> l_defIds;
  CRhinoInstanceDefinitionTable& l_defs = p_doc.InstanceDefinitionTable();
  for (auto& l_def : p_image.definitions) {
    if (l_merge) {
      int l_existing = l_defs.FindInstanceDefinition(l_def.settings.m_name, true);
      if (l_existing >= 0) {
        l_defIds[l_def.settings.m_uuid] = l_defs[l_existing]->m_uuid;
        continue;
      }
    }
    std::vector<std::unique_ptr<CRhinoObject>> l_objects;
    for (auto& l_record : l_def.objects) {
      l_place(l_record);
      if (auto l_object = buildObject(l_record, p_doc)) l_objects.push_back(std::move(l_object));
    }
    ON_InstanceDefinition l_settings = l_def.settings;
    if (l_defs.FindInstanceDefinition(l_settings.m_uuid, false) >= 0)
      l_settings.m_uuid = ON_nil_uuid;
    int l_index = l_defs.AddInstanceDefinition(l_settings, std::move(l_objects));
    if (l_index < 0) {
      note("definition " + wideToUtf8(l_def.settings.m_name.Std()) + " could not be added");
      continue;
    }
    l_defIds[l_def.settings.m_uuid] = l_defs[l_index]->m_uuid;
    if (l_def.deleted) l_defs.DeleteInstanceDefinition(l_index, false, true);
  }
  Events::beginOpenDocument(p_doc, p_eventPath, l_merge, false);
  std::vector<CRhinoObject*> l_added;
  const bool l_paste = p_options.PasteMode();
  const double l_scale =
      l_paste ? ON_UnitScale(p_image.units.m_unit_system, p_doc.Properties().ModelUnits()) : 1.0;
  for (auto& l_record : p_image.objects) {
    if (l_record.kind == Format::instance) {
      auto* l_ref = ON_InstanceRef::Cast(l_record.geometry.get());
      auto l_it = l_defIds.find(l_ref->m_instance_definition_uuid);
      if (l_it == l_defIds.end()) {
        note("instance " + uuidText(l_record.attributes.m_uuid) + " dropped: its definition " +
             uuidText(l_ref->m_instance_definition_uuid) + " is missing");
        continue;
      }
      l_ref->m_instance_definition_uuid = l_it->second;
    }
    l_place(l_record);
    if (l_paste) l_record.attributes.m_uuid = ON_nil_uuid;
    std::unique_ptr<CRhinoObject> l_object = buildObject(l_record, p_doc);
    if (!l_object) continue;
    CRhinoObject* l_raw = l_object.get();
    if (!p_doc.AddObject(l_raw)) {
      note("object " + uuidText(l_record.attributes.m_uuid) + " could not be added");
      continue;
    }
    l_object.release();
    l_added.push_back(l_raw);
  }
  if (l_paste && l_scale != 1.0) {
    for (CRhinoObject*& l_object : l_added)
      if (CRhinoObject* l_moved = p_doc.TransformObject(l_object, ON_Xform(l_scale), true, true))
        l_object = l_moved;
  }
  if (l_paste)
    for (CRhinoObject* l_object : l_added) l_object->Select(true, true, true, true);

  // Plug-in records.
  DocExtras& l_extras = extras()[p_doc.RuntimeSerialNumber()];
  for (auto& l_record : p_image.plugIns) {
    CRhinoPlugIn* l_plugIn = nullptr;
    for (CRhinoPlugIn* l_loaded : loadedPlugIns())
      if (l_loaded->PlugInID() == l_record.id) l_plugIn = l_loaded;
    if (!l_plugIn) {
      bool l_have = false;
      for (auto const& l_kept : l_extras.kept) l_have = l_have || l_kept.id == l_record.id;
      if (!l_have) l_extras.kept.push_back(l_record);
      continue;
    }
    MemoryArchive l_archive(l_record.bytes.data(), l_record.bytes.size());
    int l_result = 0;
    const std::string l_name = wideToUtf8(l_plugIn->PlugInName());
    guardedCall("ReadDocument " + l_name,
                [&] { l_result = l_plugIn->ReadDocument(p_doc, l_archive, p_options); });
    if (!l_result) note("ReadDocument of " + l_name + " failed");
  }
  Events::endOpenDocument(p_doc, p_eventPath, l_merge, false);
  if (!l_merge) {
    p_doc.ClearUndoRecords(true);
    p_doc.SetModifiedFlag(false);
  }
  return l_added;
}

const std::vector<ModelImage::PlugInRecord>& ModelFile::keptRecords(const CRhinoDoc& p_doc) {
  return extras()[p_doc.RuntimeSerialNumber()].kept;
}

std::string ModelFile::documentPath(const CRhinoDoc& p_doc) {
  auto l_it = extras().find(p_doc.RuntimeSerialNumber());
  return l_it == extras().end() ? std::string() : l_it->second.path;
}

void ModelFile::setDocumentPath(const CRhinoDoc& p_doc, const std::string& p_path) {
  extras()[p_doc.RuntimeSerialNumber()].path = p_path;
}

std::vector<unsigned char>& ModelFile::clipboard() {
  static auto* s_bytes = new std::vector<unsigned char>;
  return *s_bytes;
}

}  // namespace pf

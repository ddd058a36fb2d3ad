// Canonical text of a document.
#include <platform/testing/snapshot.h>

#include <platform/host/view.h>
#include <platform/host/viewport.h>

#include <charconv>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace pf::testing {
namespace {

// Escapes quotes, backslashes and control characters, so a text with a line break still takes one
// line of the snapshot and its end can be told from the next field. A tab, for example, becomes
// \x09.
std::string quoted(const ON_wString& p_text) {
  std::string l_utf8 = pf::wideToUtf8(std::wstring(p_text.Array()));
  std::string l_out = "\"";
  // The bytes must be read as unsigned. Where char is signed, the bytes of a non-ASCII UTF-8
  // character would be negative, pass the test for values below 0x20 and be escaped; this way they
  // are copied unchanged.
  for (unsigned char l_c : l_utf8) {
    if (l_c == '"' || l_c == '\\')
      l_out += '\\', l_out += static_cast<char>(l_c);
    else if (l_c == '\n')
      l_out += "\\n";
    else if (l_c < 0x20) {
      // The longest result is four characters, such as \x1f, and the terminating null.
      char l_buffer[8];
      std::snprintf(l_buffer, sizeof l_buffer, "\\x%02x", l_c);
      l_out += l_buffer;
    } else
      l_out += static_cast<char>(l_c);
  }
  return l_out + "\"";
}

std::string uuid(const ON_UUID& p_id) {
  char l_text[40];
  return ON_UuidToString(p_id, l_text);
}

// Two lower-case digits per byte, high half first, with no separator: the bytes 10 and 255 give
// "0aff".
std::string hex(const std::vector<unsigned char>& p_bytes) {
  static const char* l_digits = "0123456789abcdef";
  std::string l_out;
  for (unsigned char l_b : p_bytes) {
    l_out += l_digits[l_b >> 4];
    l_out += l_digits[l_b & 15];
  }
  return l_out;
}

std::string point(const ON_3dPoint& p_p) {
  return "(" + DocumentSnapshot::number(p_p.x) + "," + DocumentSnapshot::number(p_p.y) + "," +
         DocumentSnapshot::number(p_p.z) + ")";
}

std::string vector(const ON_3dVector& p_v) { return point(ON_3dPoint(p_v.x, p_v.y, p_v.z)); }

std::string plane(const ON_Plane& p_plane) {
  return "plane[" + point(p_plane.origin) + " x" + vector(p_plane.xaxis) + " y" +
         vector(p_plane.yaxis) + " z" + vector(p_plane.zaxis) + "]";
}

// Sixteen numbers row by row, with a space before each except the first.
std::string xform(const ON_Xform& p_xform) {
  std::string l_out = "[";
  for (int l_i = 0; l_i < 4; ++l_i)
    for (int l_j = 0; l_j < 4; ++l_j)
      l_out += (l_i || l_j ? " " : "") + DocumentSnapshot::number(p_xform.m_xform[l_i][l_j]);
  return l_out + "]";
}

std::string interval(const ON_Interval& p_interval) {
  return "[" + DocumentSnapshot::number(p_interval[0]) + "," +
         DocumentSnapshot::number(p_interval[1]) + "]";
}

// The strings come in the order GetUserStrings returns them and are not sorted, so a change of
// order changes the text. Each starts with a space, which lets the caller append the result
// directly; with no strings it is empty.
std::string userStrings(const ON_Object& p_object) {
  ON_ClassArray<ON_UserString> l_strings;
  p_object.GetUserStrings(l_strings);
  std::string l_out;
  for (int l_i = 0; l_i < l_strings.Count(); ++l_i)
    l_out += " " + quoted(l_strings[l_i].m_key) + "=" + quoted(l_strings[l_i].m_string_value);
  return l_out;
}

// Writes one line for each item of user data, in list order. Besides the identifiers it has the
// item serialise itself and prints the bytes, so a change in the content shows up although this
// code knows nothing of the item's fields.
std::string userData(const ON_Object& p_object, const std::string& p_indent) {
  std::string l_out;
  for (ON_UserData* l_data = p_object.FirstUserData(); l_data; l_data = l_data->Next()) {
    // An item without class information is still listed, with "?" for its class name and class id.
    const ON_ClassId* l_class = l_data->ClassId();
    l_out += p_indent + "userdata class=" + (l_class ? l_class->ClassName() : "?") +
             " classid=" + (l_class ? uuid(l_class->Uuid()) : std::string("?")) +
             " id=" + uuid(l_data->m_userdata_uuid) + " app=" + uuid(l_data->m_application_uuid) +
             " copycount=" + std::to_string(l_data->m_userdata_copycount) +
             " xform=" + xform(l_data->m_userdata_xform);
    // A new archive for each item, so the bytes printed on a line belong to that item alone.
    pf::MemoryArchive l_archive;
    bool l_written = l_data->Write(l_archive);
    // The bytes are printed after a failed Write too, so "write=false" is followed by whatever
    // reached the archive before it gave up.
    l_out += std::string(" write=") + (l_written ? "ok" : "false") +
             " bytes=" + hex(l_archive.bytes()) + "\n";
  }
  return l_out;
}

const char* faceKind(ON_Brep::FaceKind p_kind) {
  switch (p_kind) {
    case ON_Brep::FaceKind::plane_region:
      return "plane";
    case ON_Brep::FaceKind::cylinder:
      return "cylinder";
    case ON_Brep::FaceKind::torus:
      return "torus";
  }
  return "?";
}

// Cast returns null when the curve is of another class, so the tests are tried in turn until one
// fits. The text holds the defining data and not sampled points: the same shape stored as a line
// and as a NURBS curve gives two different texts.
std::string curveText(const ON_Curve& p_curve) {
  if (const ON_LineCurve* l_line = ON_LineCurve::Cast(&p_curve))
    return "line " + point(l_line->m_line.from) + " " + point(l_line->m_line.to) +
           " t=" + interval(l_line->m_t);
  if (const ON_ArcCurve* l_arc = ON_ArcCurve::Cast(&p_curve))
    return "arc " + plane(l_arc->m_arc.plane) +
           " r=" + DocumentSnapshot::number(l_arc->m_arc.radius) +
           " angles=" + interval(l_arc->m_arc.m_angle) + " t=" + interval(l_arc->m_t);
  if (const ON_PolylineCurve* l_pline = ON_PolylineCurve::Cast(&p_curve)) {
    std::string l_out = "polyline";
    for (int l_i = 0; l_i < l_pline->m_pline.Count(); ++l_i)
      l_out += " " + point(l_pline->m_pline[l_i]);
    return l_out;
  }
  if (const ON_NurbsCurve* l_nurbs = ON_NurbsCurve::Cast(&p_curve)) {
    // Control values are written as one flat run of numbers, with no grouping into points; the
    // word "knots" marks where they end.
    std::string l_out = "nurbs order=" + std::to_string(l_nurbs->m_order) + " cvs";
    for (double l_v : l_nurbs->m_cv) l_out += " " + DocumentSnapshot::number(l_v);
    l_out += " knots";
    for (double l_k : l_nurbs->m_knot) l_out += " " + DocumentSnapshot::number(l_k);
    return l_out;
  }
  // Segments are described by calling this function again, so nested polycurves work. The braces
  // keep the levels apart, as in "polycurve {line ...; polycurve {...}}".
  if (const ON_PolyCurve* l_poly = ON_PolyCurve::Cast(&p_curve)) {
    std::string l_out = "polycurve {";
    for (int l_i = 0; l_i < l_poly->Count(); ++l_i)
      l_out += (l_i ? "; " : "") + curveText(*l_poly->SegmentCurve(l_i));
    return l_out + "}";
  }
  // A class without a branch above gives its name and no shape. A new curve class needs its own
  // branch before changes to its shape appear in snapshots.
  return std::string("curve ") + p_curve.ClassId()->ClassName();
}

}  // namespace

// std::to_chars without a precision gives the shortest text that reads back as the same double,
// whatever the locale: 0.1 gives "0.1", 1.0 gives "1" and 0.0001 gives "1e-04". A stream's default
// six digits would write both 0.1234567 and 0.1234568 as 0.123457 and hide the difference.
std::string DocumentSnapshot::number(double p_value) {
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
  // the error code need not be read. to_chars writes no terminating null, hence the string built
  // from the end pointer.
  char l_buffer[64];
  auto l_result = std::to_chars(l_buffer, l_buffer + sizeof l_buffer, p_value);
  return std::string(l_buffer, l_result.ptr);
}

// A property that comes with a source is written as value/source, so linetype index 3 with source
// 1 reads "linetype=3/1". A change of the source alone is therefore visible even when the value
// stays the same. Colour and its source are the exception, with a field for each.
std::string DocumentSnapshot::attributesText(const ON_3dmObjectAttributes& p_a) {
  std::ostringstream l_out;
  l_out << "id=" << uuid(p_a.m_uuid) << " name=" << quoted(p_a.m_name)
        << " layer=" << p_a.m_layer_index << " mode=" << p_a.Mode() << " visible=" << p_a.m_bVisible
        << " color=" << static_cast<unsigned int>(p_a.m_color)
        << " colorsource=" << p_a.ColorSource() << " linetype=" << p_a.m_linetype_index << "/"
        << p_a.LinetypeSource() << " material=" << p_a.m_material_index << "/"
        << p_a.MaterialSource() << " plotcolor=" << static_cast<unsigned int>(p_a.m_plot_color)
        << "/" << p_a.PlotColorSource() << " plotweight=" << number(p_a.m_plot_weight_mm) << "/"
        << p_a.PlotWeightSource() << " groups=[";
  // Groups keep their stored order: 4 and 7 give "groups=[4,7]", and an object in no group gives
  // "groups=[]".
  for (int l_i = 0; l_i < p_a.GroupCount(); ++l_i) l_out << (l_i ? "," : "") << p_a.m_group[l_i];
  l_out << "]" << userStrings(p_a);
  return l_out.str();
}

std::string DocumentSnapshot::layerText(const ON_Layer& p_layer) {
  std::ostringstream l_out;
  l_out << "index=" << p_layer.m_layer_index << " id=" << uuid(p_layer.m_layer_id)
        << " parent=" << uuid(p_layer.m_parent_layer_id) << " name=" << quoted(p_layer.m_name)
        << " color=" << static_cast<unsigned int>(p_layer.m_color)
        << " plotcolor=" << static_cast<unsigned int>(p_layer.m_plot_color)
        << " linetype=" << p_layer.m_linetype_index << " visible=" << p_layer.m_bVisible
        << " locked=" << p_layer.m_bLocked << userStrings(p_layer);
  return l_out.str();
}

// Returns "none" for null, so objects without geometry can be passed in. Curves go on to
// curveText; the other classes are tried in turn, and a class with no branch gives its name alone.
// The result has no newline at its end, which objectText relies on when it adds user strings to
// the same line.
std::string DocumentSnapshot::geometryText(const ON_Geometry* p_geometry) {
  if (!p_geometry) return "none";
  if (const ON_Point* l_point = ON_Point::Cast(p_geometry)) return "point " + point(l_point->point);
  if (const ON_Curve* l_curve = ON_Curve::Cast(p_geometry)) return curveText(*l_curve);
  if (const ON_Brep* l_brep = ON_Brep::Cast(p_geometry)) {
    std::string l_out = "brep";
    for (const ON_Brep::Face& l_f : l_brep->m_faces) {
      l_out += std::string(" {") + faceKind(l_f.kind);
      // Prints just the fields that go with the kind of the face. Values left in the fields of
      // another kind do not reach the text and cannot make two equal faces differ.
      switch (l_f.kind) {
        case ON_Brep::FaceKind::plane_region:
          l_out += " " + plane(l_f.plane);
          for (const ON_3dPoint& l_p : l_f.polygon) l_out += " " + point(l_p);
          // Written for a polygon face as well as a round one, so both radii appear in the text of
          // each plane face.
          l_out += " outer=" + number(l_f.outerRadius) + " inner=" + number(l_f.innerRadius);
          break;
        case ON_Brep::FaceKind::cylinder:
          l_out += " " + point(l_f.axisSegment.from) + " " + point(l_f.axisSegment.to) +
                   " r=" + number(l_f.radius);
          break;
        case ON_Brep::FaceKind::torus:
          l_out += " c=" + point(l_f.centre) + " axis=" + vector(l_f.axis) +
                   " start=" + vector(l_f.start) + " sweep=" + number(l_f.sweep) +
                   " R=" + number(l_f.majorRadius) + " r=" + number(l_f.minorRadius);
          break;
      }
      l_out += "}";
    }
    return l_out;
  }
  if (const ON_Mesh* l_mesh = ON_Mesh::Cast(p_geometry)) {
    std::string l_out = "mesh";
    for (int l_i = 0; l_i < l_mesh->m_V.Count(); ++l_i) l_out += " " + point(l_mesh->m_V[l_i]);
    return l_out;
  }
  if (const ON_TextDot* l_dot = ON_TextDot::Cast(p_geometry))
    return "dot " + point(l_dot->m_point) + " " + quoted(l_dot->m_text);
  if (const ON_TextEntity2* l_text = ON_TextEntity2::Cast(p_geometry))
    return "text " + plane(l_text->m_plane) + " h=" + number(l_text->m_height) + " " +
           quoted(l_text->m_text);
  if (const ON_Leader2* l_leader = ON_Leader2::Cast(p_geometry)) {
    std::string l_out = "leader " + plane(l_leader->m_plane);
    for (int l_i = 0; l_i < l_leader->m_points.Count(); ++l_i)
      l_out +=
          " (" + number(l_leader->m_points[l_i].x) + "," + number(l_leader->m_points[l_i].y) + ")";
    return l_out + " " + quoted(l_leader->m_text);
  }
  if (const ON_InstanceRef* l_ref = ON_InstanceRef::Cast(p_geometry))
    return "instance def=" + uuid(l_ref->m_instance_definition_uuid) +
           " xform=" + xform(l_ref->m_xform);
  return std::string("geometry ") + p_geometry->ClassId()->ClassName();
}

// Builds a block of at least two lines: class and attributes, then the geometry with its user
// strings, then a line for each item of user data. The block ends with a newline in both branches
// below, so callers must not add one.
std::string DocumentSnapshot::objectText(const CRhinoObject& p_object) {
  std::string l_out = std::string(p_object.ClassId()->ClassName()) + " " +
                      attributesText(p_object.Attributes()) + "\n";
  l_out += "    geometry " + geometryText(p_object.Geometry());
  // User strings of the geometry are kept apart from those of the attributes, which attributesText
  // has already put on the first line. Without geometry the second line is just "geometry none".
  if (p_object.Geometry())
    l_out += userStrings(*p_object.Geometry()) + "\n" + userData(*p_object.Geometry(), "    ");
  else
    l_out += "\n";
  return l_out;
}

DocumentSnapshot::DocumentSnapshot(const CRhinoDoc& p_doc) : DocumentSnapshot(p_doc, Options()) {}

// The whole text is built here and stored in a_text, so a snapshot does not follow later changes
// to the document. One taken before an operation can be compared with one taken after it.
DocumentSnapshot::DocumentSnapshot(const CRhinoDoc& p_doc, Options p_options) {
  std::ostringstream l_out;
  const ON_3dmUnitsAndTolerances& l_units = p_doc.Properties().ModelUnitsAndTolerances();
  l_out << "units " << static_cast<unsigned int>(l_units.m_unit_system.m_unit_system)
        << " scale=" << number(l_units.m_unit_system.m_custom_unit_scale)
        << " name=" << quoted(l_units.m_unit_system.m_custom_unit_name)
        << " absolute=" << number(l_units.m_absolute_tolerance)
        << " angle=" << number(l_units.m_angle_tolerance)
        << " relative=" << number(l_units.m_relative_tolerance) << "\n";
  const CRhinoLayerTable& l_layers = p_doc.m_layer_table;
  l_out << "layers current=" << l_layers.CurrentLayerIndex() << "\n";
  for (int l_i = 0; l_i < l_layers.LayerCount(); ++l_i) {
    const CRhinoLayer& l_layer = l_layers[l_i];
    // The index is part of layerText, so a skipped layer leaves a visible gap in the numbers and
    // the layers after it keep theirs.
    if (l_layer.IsDeleted() && !p_options.deletedLayers) continue;
    l_out << "  layer " << layerText(l_layer) << (l_layer.IsDeleted() ? " deleted" : "") << "\n";
  }
  const CRhinoInstanceDefinitionTable& l_definitions = p_doc.m_instance_definition_table;
  l_out << "definitions\n";
  for (int l_i = 0; l_i < l_definitions.InstanceDefinitionCount(); ++l_i) {
    // Deleted definitions are listed with the mark " deleted" whatever the options say;
    // deletedLayers affects layers alone.
    const CRhinoInstanceDefinition& l_def = *l_definitions[l_i];
    l_out << "  definition " << l_i << " id=" << uuid(l_def.m_uuid)
          << " name=" << quoted(l_def.m_name) << " description=" << quoted(l_def.m_description)
          << " units=" << static_cast<unsigned int>(l_def.m_us.m_unit_system)
          << " update=" << l_def.m_idef_update_type << " source=" << quoted(l_def.m_source_archive)
          << (l_def.IsDeleted() ? " deleted" : "") << userStrings(l_def) << "\n";
    // Members of a definition are written with the same text as document objects, but without a
    // slot, serial number or selection state.
    for (int l_o = 0; l_o < l_def.ObjectCount(); ++l_o)
      l_out << "    " << objectText(*l_def.Object(l_o));
  }
  l_out << "objects\n";
  for (int l_slot = 0; l_slot < p_doc.SlotCount(); ++l_slot) {
    const CRhinoObject* l_object = p_doc.SlotObject(l_slot);
    // Slots that are empty or hold a deleted object are skipped, but the others keep their
    // numbers: if slot 1 of three is deleted, the lines are "slot 0" and "slot 2".
    if (!l_object || l_object->IsDeleted()) continue;
    l_out << "  slot " << l_slot << " #" << l_object->RuntimeSerialNumber();
    // Left out unless asked for, so that selecting an object does not make two snapshots differ.
    if (p_options.selection) l_out << " selected=" << l_object->IsSelected();
    l_out << " " << objectText(*l_object);
  }
  // Pages only when there are any, so documents without layouts read as before.
  ON_SimpleArray<CRhinoView*> l_pages;
  if (p_doc.GetViewList(l_pages, false, true) > 0) l_out << "pages\n";
  for (int l_i = 0; l_i < l_pages.Count(); ++l_i) {
    // The cast is unchecked. It relies on the flags given to GetViewList, which ask for page views
    // and leave out model views.
    const auto* l_page = static_cast<const CRhinoPageView*>(l_pages[l_i]);
    const ON_3dmPageSettings& l_size = l_page->MainViewport().PageSettings();
    l_out << "  page " << quoted(l_page->MainViewport().Name()) << " " << number(l_size.m_width_mm)
          << "x" << number(l_size.m_height_mm) << "\n";
    ON_SimpleArray<CRhinoDetailViewObject*> l_details;
    l_page->GetDetailViewObjects(l_details);
    for (int l_d = 0; l_d < l_details.Count(); ++l_d) {
      const CRhinoDetailViewObject& l_detail = *l_details[l_d];
      const ON_Viewport& l_vp = l_detail.Viewport().VP();
      // The two corners are written as x and y on the page, without z. The camera follows, so both
      // a moved frame and a changed view inside it alter the line.
      l_out << "    detail " << number(l_detail.Corner0().x) << "," << number(l_detail.Corner0().y)
            << " " << number(l_detail.Corner1().x) << "," << number(l_detail.Corner1().y)
            << " target " << point(l_vp.TargetPoint()) << " direction "
            << vector(l_vp.CameraDirection()) << " up " << vector(l_vp.CameraUp()) << " scale "
            << number(l_vp.Scale()) << "\n";
    }
  }
  a_text = l_out.str();
}

std::ostream& operator<<(std::ostream& p_stream, const DocumentSnapshot& p_snapshot) {
  return p_stream << p_snapshot.text();
}

}  // namespace pf::testing

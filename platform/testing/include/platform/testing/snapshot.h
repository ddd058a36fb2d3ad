#pragma once
// A canonical text of a document, for comparing documents in tests: units and tolerances, the
// layer table, the block definitions with their objects, then every live object in document order
// (slot, serial, kind, attributes with user strings, geometry, and each geometry user data with its
// ids, copy count, transform and the bytes its Write writes). Numbers are written in their shortest
// round-trip form, so two snapshots are equal exactly when the documents hold the same values.
#include <platform/host/doc.h>
#include <platform/host/events.h>

#include <iosfwd>
#include <string>

namespace pf::testing {

class DocumentSnapshot {
 public:
  struct Options {
    // Also write each object's selection state.
    bool selection = false;
    // Also write the deleted layers.
    bool deletedLayers = true;
  };

  explicit DocumentSnapshot(const CRhinoDoc& p_doc);
  DocumentSnapshot(const CRhinoDoc& p_doc, Options p_options);

  const std::string& text() const { return a_text; }

  bool operator==(const DocumentSnapshot& p_other) const { return a_text == p_other.a_text; }
  bool operator!=(const DocumentSnapshot& p_other) const { return a_text != p_other.a_text; }

  // Texts of single items, for other listings.
  static std::string objectText(const CRhinoObject& p_object);
  static std::string geometryText(const ON_Geometry* p_geometry);
  static std::string attributesText(const ON_3dmObjectAttributes& p_attributes);
  static std::string layerText(const ON_Layer& p_layer);
  // Shortest round-trip form of a double.
  static std::string number(double p_value);

 private:
  std::string a_text;
};

std::ostream& operator<<(std::ostream& p_stream, const DocumentSnapshot& p_snapshot);

}  // namespace pf::testing

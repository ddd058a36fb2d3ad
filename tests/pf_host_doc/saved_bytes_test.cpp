// The bytes of a saved model: a document of every kind of object, layer, definition, user
// string and user data, made from fixed seeds, is written to memory and saved to a file, and
// both must hold exactly the bytes of data/saved-model.3dm, which this writer saved when the
// record was taken. Opening the record and saving it again gives the same bytes.
#include <platform/host/modelfile.h>
#include <platform/rhino.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// A user data of a seeded size: numbers, a text and, for some, a chunk of its own.
class SavedData : public ON_UserData {
  ON_OBJECT_DECLARE(SavedData);

 public:
  bool Archive() const override { return true; }
  // The count goes first so that Read can size the array before it fills it, and the flag goes
  // before the chunk so that Read knows whether a chunk follows. The two methods must keep the
  // same order.
  bool Write(ON_BinaryArchive& p_ar) const override {
    bool l_ok = p_ar.WriteInt(static_cast<int>(a_numbers.size())) &&
                p_ar.WriteDouble(a_numbers.size(), a_numbers.data()) && p_ar.WriteString(a_text) &&
                p_ar.WriteBool(a_chunk);
    if (a_chunk) {
      l_ok = l_ok && p_ar.BeginWrite3dmChunk(ON_BinaryArchive::AnonymousChunk, 1, 2) &&
             p_ar.WriteInt(a_value);
      // The chunk is closed before l_ok is tested, so a failed WriteInt still ends it and the
      // failure is kept in the result.
      l_ok = p_ar.EndWrite3dmChunk() && l_ok;
    }
    return l_ok;
  }
  bool Read(ON_BinaryArchive& p_ar) override {
    int l_count = 0;
    // A negative count is refused here because the cast to std::size_t below would turn it into a
    // huge size.
    if (!p_ar.ReadInt(&l_count) || l_count < 0) return false;
    a_numbers.resize(static_cast<std::size_t>(l_count));
    bool l_ok = p_ar.ReadDouble(a_numbers.size(), a_numbers.data()) && p_ar.ReadString(a_text) &&
                p_ar.ReadBool(&a_chunk);
    if (l_ok && a_chunk) {
      int l_major = 0, l_minor = 0;
      l_ok = p_ar.BeginRead3dmChunk(ON_BinaryArchive::AnonymousChunk, &l_major, &l_minor) &&
             p_ar.ReadInt(&a_value);
      l_ok = p_ar.EndRead3dmChunk() && l_ok;
    }
    return l_ok;
  }

  std::vector<double> a_numbers;
  ON_wString a_text;
  bool a_chunk = false;
  int a_value = 0;
};

ON_OBJECT_IMPLEMENT(SavedData, ON_UserData, "8E3B51C2-47A0-4D6F-9C18-2B7E0F5A93D4");

// One seeded generator feeds all the helpers, so the model depends on the order and number of
// draws. An added, removed or moved draw changes the objects made after it, and the bytes then no
// longer match the record.
class SavedBytes : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code l_error;
    // The error_code overload does not throw, so a test that stopped before saving the file still
    // tears down normally.
    std::filesystem::remove(a_path, l_error);
  }

  double coordinate() { return std::uniform_real_distribution<double>(-500.0, 500.0)(a_random); }
  ON_3dPoint point() { return ON_3dPoint(coordinate(), coordinate(), coordinate()); }
  // Gives 0 to p_n - 1, both included, so p_n must be at least 1.
  int below(int p_n) { return std::uniform_int_distribution<int>(0, p_n - 1)(a_random); }

  // The object takes over the data once it is attached. The id depends on p_n % 3, so the whole
  // model shares three user-data ids.
  void attachData(CRhinoObject* p_object, int p_n) {
    auto* l_data = new SavedData;
    l_data->m_userdata_uuid = ON_UUID{
        0x7D2E0000u + static_cast<unsigned>(p_n % 3), 0x31, 0x42, {1, 1, 2, 3, 5, 8, 13, 21}};
    l_data->m_userdata_copycount = 1;
    // Mostly small, now and then past a kilobyte.
    const int l_count = below(10) == 0 ? 150 + below(200) : below(12);
    // The count is 0 to 11, or 150 to 349 about one time in ten; 150 doubles already take 1200
    // bytes. A count of zero covers the empty array.
    for (int l_i = 0; l_i < l_count; ++l_i) l_data->a_numbers.push_back(coordinate());
    l_data->a_text = ON_wString(std::wstring(static_cast<std::size_t>(below(20)), L'\u00e9'));
    l_data->a_chunk = below(2) == 0;
    // Set for all data but written only with the chunk. Data without one comes back from a file
    // with 0 here, which does not alter the bytes when it is saved again.
    l_data->a_value = p_n;
    ASSERT_TRUE(p_object->AttachGeometryUserData(l_data));
  }

  // Each optional part costs one draw to decide and further draws only when it is taken. a_layers
  // must not be empty, since below needs a positive range; populate puts layer 0 in first.
  ON_3dmObjectAttributes attributes(int p_n) {
    ON_3dmObjectAttributes l_a;
    l_a.m_layer_index =
        a_layers[static_cast<std::size_t>(below(static_cast<int>(a_layers.size())))];
    if (below(3) == 0) l_a.m_name = ON_wString(L"object " + std::to_wstring(p_n));
    if (below(4) == 0)
      l_a.SetUserString(L"tag", ON_wString(L"value \u20ac " + std::to_wstring(below(1000))));
    if (below(8) == 0) l_a.AddToGroup(below(5));
    if (below(6) == 0) {
      l_a.SetColorSource(ON::color_from_object);
      l_a.m_color = ON_Color(below(256), below(256), below(256));
    }
    return l_a;
  }

  // One object of a kind chosen by the seed; nullptr when the kind is an instance and no
  // definition exists yet.
  CRhinoObject* addObject(CRhinoDoc& p_doc, int p_n) {
    // Attributes are drawn before the kind, so a call that ends in nullptr has still used up
    // draws.
    const ON_3dmObjectAttributes l_a = attributes(p_n);
    switch (below(11)) {
      case 0:
        return p_doc.AddPointObject(point(), &l_a);
      case 1:
        return p_doc.AddCurveObject(ON_Line(point(), point()), &l_a);
      case 2:
        // The radius is 1 to 40 and the angle 0.5 to 4.5 radians, which stays under a full turn.
        return p_doc.AddCurveObject(ON_Arc(point(), 1.0 + below(40), 0.5 + below(5)), &l_a);
      case 3:
        return p_doc.AddCurveObject(ON_Circle(point(), 1.0 + below(40)), &l_a);
      case 4: {
        ON_Polyline l_pline;
        // The bound is drawn again at each check, so the loop ends at the first draw that is too
        // low, with 2 to 21 points. Moving the bound into a variable would change the number of
        // draws and so the rest of the model.
        for (int l_i = 0; l_i < 2 + below(20); ++l_i) l_pline.Append(point());
        return p_doc.AddCurveObject(l_pline, &l_a);
      }
      case 5: {
        const ON_NurbsCurve l_nurbs =
            ON_NurbsCurve::FromArc(ON_Arc(ON_Circle(point(), 2.0 + below(9)), 1.0 + below(4)));
        return p_doc.AddCurveObject(l_nurbs, &l_a);
      }
      case 6: {
        ON_PolyCurve l_poly;
        ON_3dPoint l_at = point();
        for (int l_i = 0; l_i < 1 + below(5); ++l_i) {
          const ON_3dPoint l_next = point();
          // Each segment starts where the last one ended, which keeps the polycurve continuous.
          // The polycurve owns the appended curves and deletes them.
          l_poly.Append(new ON_LineCurve(l_at, l_next));
          l_at = l_next;
        }
        return p_doc.AddCurveObject(l_poly, &l_a);
      }
      case 7: {
        const ON_3dPoint l_from = point();
        return p_doc.AddBrepObject(
            ON_Brep::Tube(l_from, l_from + ON_3dVector(0, 0, 10.0 + below(90)), 2, 3), &l_a);
      }
      case 8: {
        ON_Mesh l_mesh;
        // As with the polyline, the bound is redrawn at each check; the mesh gets 3 to 32
        // vertices.
        for (int l_i = 0; l_i < 3 + below(30); ++l_i) l_mesh.m_V.Append(point());
        return p_doc.AddMeshObject(l_mesh, &l_a);
      }
      case 9: {
        if (below(2) == 0) {
          auto* l_dot = new CRhinoTextDot(l_a);
          l_dot->SetPoint(point());
          l_dot->SetTextString(ON_wString(L"dot " + std::to_wstring(p_n)));
          return p_doc.AddObject(l_dot) ? l_dot : nullptr;
        }
        auto* l_text = new CRhinoText(l_a);
        ON_TextEntity2 l_entity;
        l_entity.SetTextValue(ON_wString(L"label " + std::to_wstring(p_n)));
        l_entity.m_height = 1.0 + below(5);
        l_text->SetTextEntity(l_entity);
        return p_doc.AddObject(l_text) ? l_text : nullptr;
      }
      // Reached for 10 alone, then split evenly between a leader and an instance.
      default: {
        if (below(2) == 0) {
          auto* l_leader = new CRhinoAnnotationLeader(l_a);
          ON_Leader2 l_geometry;
          l_geometry.SetPlane(ON_Plane(point(), ON_3dVector(0, 0, 1)));
          for (int l_i = 0; l_i < 2 + below(4); ++l_i)
            l_geometry.AppendPoint2d(ON_2dPoint(coordinate(), coordinate()));
          l_geometry.SetTextValue(L"leader");
          l_leader->SetLeader(l_geometry);
          return p_doc.AddObject(l_leader) ? l_leader : nullptr;
        }
        // This must come before below(a_definitions), which needs at least one definition to
        // choose from.
        if (a_definitions == 0) return nullptr;
        ON_Xform l_move;
        l_move.Translation(coordinate(), coordinate(), coordinate());
        return p_doc.CreateInstanceObject(below(a_definitions), l_move, &l_a);
      }
    }
  }

  // The document: nested layers, three definitions (one holding an instance of another),
  // 700 objects, a third with user data, in millimetres.
  void populate(CRhinoDoc& p_doc) {
    a_layers.push_back(0);
    for (int l_i = 0; l_i < 6; ++l_i) {
      ON_Layer l_layer;
      l_layer.SetLayerName(ON_wString(L"Layer " + std::to_wstring(l_i)));
      // Layers 0 and 1 stay at the top. Since a_layers[0] is the default layer, l_i / 2 gives 1
      // for layers 2 and 3, which go under Layer 0, and 2 for layers 4 and 5, which go under Layer
      // 1.
      if (l_i >= 2) l_layer.SetParentLayerId(p_doc.LayerTable()[a_layers[l_i / 2]].Id());
      l_layer.SetColor(ON_Color(below(256), below(256), below(256)));
      l_layer.SetVisible(l_i != 4);
      const int l_index = p_doc.LayerTable().AddLayer(l_layer);
      ASSERT_GE(l_index, 0);
      a_layers.push_back(l_index);
    }
    for (int l_def = 0; l_def < 3; ++l_def) {
      ON_SimpleArray<const CRhinoObject*> l_members;
      for (int l_i = 0; l_i < 4; ++l_i) {
        // Numbers from 10000 to 10023 keep the members' names apart from those of the 700 objects
        // below.
        CRhinoObject* l_object = addObject(p_doc, 10000 + l_def * 10 + l_i);
        if (!l_object) continue;
        if (below(2) == 0) attachData(l_object, l_def * 10 + l_i);
        l_members.Append(l_object);
      }
      ON_InstanceDefinition l_definition;
      l_definition.SetName(ON_wString(L"Block " + std::to_wstring(l_def)));
      // The index must equal l_def because addObject picks definitions by an index from 0 to
      // a_definitions - 1. The counter grows only after the add, so a member can be an instance of
      // an earlier definition but not of its own.
      ASSERT_EQ(p_doc.InstanceDefinitionTable().AddInstanceDefinition(l_definition, l_members),
                l_def);
      ++a_definitions;
    }
    for (int l_n = 0; l_n < 700; ++l_n) {
      CRhinoObject* l_object = addObject(p_doc, l_n);
      if (l_object && below(3) == 0) attachData(l_object, l_n);
    }
    ON_3dmUnitsAndTolerances l_units = p_doc.Properties().ModelUnitsAndTolerances();
    l_units.m_unit_system.SetUnitSystem(ON::millimeters);
    l_units.m_absolute_tolerance = 0.01;
    // With false the coordinates stay as drawn and only the settings change.
    ASSERT_TRUE(p_doc.SetModelUnitsAndTolerances(l_units, false));
  }

  static std::vector<unsigned char> written(CRhinoDoc& p_doc) {
    pf::MemoryArchive l_archive;
    // The name differs from the path given to save, yet the test wants equal bytes from both, so
    // the name must not reach the output.
    EXPECT_TRUE(pf::ModelFile::write(p_doc, l_archive, CRhinoFileWriteOptions(), L"memory"));
    return l_archive.bytes();
  }

  static std::vector<unsigned char> fileBytes(const std::filesystem::path& p_path) {
    std::ifstream l_in(p_path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives an empty vector.
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(l_in)),
                                      std::istreambuf_iterator<char>());
  }

  std::mt19937 a_random{20261215};
  std::vector<int> a_layers;
  int a_definitions = 0;
  // The process id keeps test processes running at the same time from sharing a file.
  std::filesystem::path a_path = std::filesystem::temp_directory_path() /
                                 ("pf_host_saved_bytes_" + std::to_string(::getpid()) + ".3dm");
};

TEST_F(SavedBytes, AreTheBytesOfTheRecordInMemoryAndInAFileAndAfterOpenAndSave) {
  // Seeded before the document exists, so that the ids made for its contents repeat from run to
  // run.
  pf::setUuidSeed(77);
  CRhinoDoc l_doc;
  l_doc.EnableUndoRecording(false);
  populate(l_doc);
  const std::vector<unsigned char> l_bytes = written(l_doc);
  ASSERT_TRUE(pf::ModelFile::save(l_doc, a_path.string(), CRhinoFileWriteOptions()));
  EXPECT_TRUE(fileBytes(a_path) == l_bytes) << "the saved file differs from the bytes written";

  const char* const l_source = std::getenv("TW_SOURCE_DIR");
  // Checked before the path is built, because a path must not be made from a null pointer.
  ASSERT_TRUE(l_source);
  const std::filesystem::path l_record =
      std::filesystem::path(l_source) / "tests/pf_host_doc/data/saved-model.3dm";
  const std::vector<unsigned char> l_expected = fileBytes(l_record);
  // A mismatch is reported without ending the test, so the open-and-save check below still runs.
  // It works on the record, not on this run's bytes. The .actual.3dm copy has its own path, which
  // TearDown leaves in place for comparison.
  if (l_expected != l_bytes) {
    const std::filesystem::path l_got = a_path.string() + ".actual.3dm";
    std::ofstream(l_got, std::ios::binary)
        .write(reinterpret_cast<const char*>(l_bytes.data()),
               static_cast<std::streamsize>(l_bytes.size()));
    ADD_FAILURE() << "the bytes differ from " << l_record << "; this run's are in " << l_got;
  }

  pf::ModelImage l_image = pf::ModelFile::parse(l_expected, "saved-model.3dm");
  CRhinoDoc l_opened;
  l_opened.EnableUndoRecording(false);
  // Starts false, so the check below passes only if replay reports a complete load.
  bool l_complete = false;
  pf::ModelFile::replay(l_image, l_opened, CRhinoFileReadOptions(CRhinoFileReadOptions::open_mode),
                        L"saved-model.3dm", &l_complete);
  EXPECT_TRUE(l_complete);
  EXPECT_TRUE(written(l_opened) == l_expected) << "open and save changed the bytes";
}

}  // namespace

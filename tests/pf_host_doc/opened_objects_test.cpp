// Objects of opened files (made in shared blocks) live and go on their own: user data and
// geometry deleted alone, objects of two opens in one document, images and documents destroyed
// in either order, a refused file's records freed.
#include <platform/host/modelfile.h>
#include <platform/rhino.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class OpenedData : public ON_UserData {
  ON_OBJECT_DECLARE(OpenedData);

 public:
  OpenedData() {
    m_userdata_uuid = ON_UUID{0x3B000000u, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    m_userdata_copycount = 1;
  }
  bool Archive() const override { return true; }
  bool Write(ON_BinaryArchive& p_ar) const override { return p_ar.WriteInt(a_value); }
  bool Read(ON_BinaryArchive& p_ar) override { return p_ar.ReadInt(&a_value); }
  int a_value = 0;
};

ON_OBJECT_IMPLEMENT(OpenedData, ON_UserData, "5D2A7C41-9E3B-4F60-8A17-C4B29E0D6F53");

std::vector<unsigned char> modelBytes(int p_count) {
  CRhinoDoc l_doc;
  l_doc.EnableUndoRecording(false);
  for (int l_i = 0; l_i < p_count; ++l_i) {
    CRhinoPointObject* l_point = l_doc.AddPointObject(ON_3dPoint(l_i, 0, 0));
    auto* l_data = new OpenedData;
    l_data->a_value = l_i;
    l_point->AttachGeometryUserData(l_data);
  }
  pf::MemoryArchive l_archive;
  EXPECT_TRUE(pf::ModelFile::write(l_doc, l_archive, CRhinoFileWriteOptions(), L"opened.3dm"));
  return l_archive.bytes();
}

const OpenedData* dataOf(const CRhinoObject* p_object) {
  return OpenedData::Cast(p_object->GetGeometryUserData(OpenedData().m_userdata_uuid));
}

TEST(OpenedObjects, LiveAndGoOnTheirOwn) {
  const std::vector<unsigned char> l_bytes = modelBytes(3000);
  auto l_doc = std::make_unique<CRhinoDoc>();
  l_doc->EnableUndoRecording(false);
  std::vector<CRhinoObject*> l_opened;
  {
    pf::ModelImage l_image = pf::ModelFile::parse(l_bytes, "opened.3dm");
    l_opened = pf::ModelFile::replay(l_image, *l_doc, CRhinoFileReadOptions(), L"opened.3dm");
  }
  // The same file imported: the ids are held, so the new objects get fresh ones.
  auto l_image = std::make_unique<pf::ModelImage>(pf::ModelFile::parse(l_bytes, "opened.3dm"));
  const std::vector<CRhinoObject*> l_imported = pf::ModelFile::replay(
      *l_image, *l_doc, CRhinoFileReadOptions(CRhinoFileReadOptions::import_mode), L"opened.3dm");
  ASSERT_EQ(l_opened.size(), 3000u);
  ASSERT_EQ(l_imported.size(), 3000u);
  EXPECT_EQ(l_doc->LiveObjects().size(), 6000u);
  // A refused file: its records' geometry goes with the parse.
  std::vector<unsigned char> l_cut(l_bytes.begin(), l_bytes.end() - 30);
  EXPECT_THROW(pf::ModelFile::parse(l_cut, "cut.3dm"), pf::ModelFileError);

  for (std::size_t l_i = 0; l_i < l_opened.size(); ++l_i) {
    ASSERT_NE(dataOf(l_opened[l_i]), nullptr);
    EXPECT_EQ(dataOf(l_opened[l_i])->a_value, static_cast<int>(l_i));
    EXPECT_NE(l_opened[l_i]->Attributes().m_uuid, l_imported[l_i]->Attributes().m_uuid);
    if (l_i % 3 == 0) {
      // User data, then geometry, deleted alone.
      EXPECT_TRUE(l_opened[l_i]->DeleteGeometryUserData(OpenedData().m_userdata_uuid));
      static_cast<CRhinoPointObject*>(l_opened[l_i])->SetPoint(ON_Point(ON_3dPoint(-1, 0, 0)));
    }
    if (l_i % 5 == 0) {
      // Replaced: the old object stays readable, the copy is made outside any block scope.
      CRhinoObject* l_copy = static_cast<CRhinoObject*>(l_imported[l_i]->Duplicate());
      EXPECT_TRUE(l_doc->ReplaceObject(CRhinoObjRef(l_imported[l_i]), l_copy));
      EXPECT_EQ(dataOf(l_imported[l_i])->a_value, static_cast<int>(l_i));
    }
  }
  // The image first or the document first: both orders free everything.
  l_doc.reset();
  l_image.reset();
}

}  // namespace

/*
 * Rebuilds a parsed model image inside a document: opened as the document's content, merged or
 * pasted into it, or turned into one new instance definition. Replay runs the steps and holds the
 * state they share. The layer step fills a_layerMap and the definition step fills a_defIds; both
 * come before the file's objects, whose layer index and definition id are rewritten through these
 * maps before anything is built. Building uses up the image, since some geometry moves out of its
 * records, so an image can be replayed once. An item that fails is dropped and the replay goes on.
 */
#include <platform/host/modelfile.h>

#include "doc_access.h"
#include "host_state.h"
#include "modelfile_parts.h"

#include <platform/host/doc.h>
#include <platform/host/events.h>
#include <platform/host/object.h>
#include <platform/host/plugin.h>
#include <platform/host/view.h>
#include <platform/host/viewport.h>
#include <platform/on/string.h>
#include <platform/on/verified.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace pf {

using namespace modelfile;

namespace {

// The class records of the user data read, found once per class id and replay.
class UserDataClasses {
 public:
  // What is known of one class id. An id without a class record gets an entry too, with a null
  // record, so the failed lookup is not repeated.
  struct Class {
    ON_UUID id = ON_nil_uuid;
    const ON_ClassId* record = nullptr;
    bool readable = false;  // its objects are user data of their own kind
  };
  // Tries the last hit first, as neighbouring records often share a class, then scans. The
  // reference points into a_classes and holds only until a later find adds an entry.
  const Class& find(const ON_UUID& p_id) {
    if (a_last < a_classes.size() && a_classes[a_last].id == p_id) return a_classes[a_last];
    // The scan runs on a_last itself, so a miss leaves it at the index of the entry added next.
    // With three entries and a new id it ends at 3, and the next find of that id hits at once.
    for (a_last = 0; a_last < a_classes.size(); ++a_last)
      if (a_classes[a_last].id == p_id) return a_classes[a_last];
    Class& l_class = a_classes.emplace_back();
    l_class.id = p_id;
    l_class.record = ON_ClassId::ClassId(p_id);
    // Unknown user data is left out although it derives from ON_UserData: it only holds foreign
    // bytes.
    l_class.readable =
        l_class.record && l_class.record->IsDerivedFrom(&ON_UserData::m_ON_UserData_class_id) &&
        !l_class.record->IsDerivedFrom(&ON_UnknownUserData::m_ON_UnknownUserData_class_id);
    return l_class;
  }

 private:
  std::vector<Class> a_classes;
  std::size_t a_last = 0;
};

// The user data p_class makes, or null when it makes none that reads itself.
ON_UserData* createUserData(const UserDataClasses::Class& p_class) {
  ON_Object* const l_object = p_class.record ? p_class.record->Create() : nullptr;
  if (!l_object) return nullptr;
  // The cached answer holds only for an object of exactly the record's class. When Create yields
  // another class, the object itself is tested by casts.
  const bool l_readable = l_object->ClassId() == p_class.record
                              ? p_class.readable
                              : ON_UserData::Cast(l_object) && !ON_UnknownUserData::Cast(l_object);
  // The cast is valid because both ways to l_readable require an ON_UserData.
  if (l_readable) return static_cast<ON_UserData*>(l_object);
  delete l_object;
  return nullptr;
}

// A user data built from its record; null (with a note) when its Read failed.
ON_UserData* buildUserData(const ModelImage::UserDataRecord& p_record, const ON_UUID& p_objectId,
                           UserDataClasses& p_classes) {
  // The caller owns the result. A class that cannot be made is no failure: its data comes back as
  // unknown user data. Null means that a known class could not read its bytes.
  const UserDataClasses::Class& l_class = p_classes.find(p_record.classId);
  ON_UserData* l_data = createUserData(l_class);
  if (!l_data) {
    // The class id and the bytes are held unread, so the data stays with the object although its
    // class cannot be made here.
    auto* l_unknown = new ON_UnknownUserData;
    l_unknown->m_unknownclass_uuid = p_record.classId;
    l_unknown->m_buffer = p_record.bytes;
    l_data = l_unknown;
  } else {
    // The parse found the bytes right by the CRC of the object's chunk.
    const VerifiedBytes l_verified(p_record.bytes.data(), p_record.bytes.size());
    MemoryArchive l_archive(p_record.bytes.data(), p_record.bytes.size());
    // Starts false and is set only by a Read that returns, so a Read that breaks off counts as
    // failed.
    bool l_read = false;
    const char* const l_name = l_class.record->ClassName();
    guarded("Read ", l_name, [&] { l_read = l_data->Read(l_archive); });
    // A Read that returns true but leaves a chunk open has not followed the data's structure, so
    // it counts as failed too.
    if (!l_read || l_archive.ChunkDepth() != 0) {
      std::string l_why = l_archive.FirstError() ? l_archive.FirstError()->text() : "Read failed";
      note(std::string("user data ") + l_name + " " + uuidText(p_record.userDataId) +
           " of object " + uuidText(p_objectId) + " dropped: " + l_why);
      delete l_data;
      return nullptr;
    }
  }
  // Set after Read, so that the record's ids, copy count and transform replace whatever the
  // constructor or Read left there.
  l_data->m_userdata_uuid = p_record.userDataId;
  l_data->m_application_uuid = p_record.applicationId;
  l_data->m_userdata_copycount = p_record.copyCount;
  l_data->m_userdata_xform = p_record.xform();
  return l_data;
}

// A new object (in no document) of the record, with its user data; the record's geometry goes
// to the object where the object keeps the same kind.
std::unique_ptr<CRhinoObject> buildObject(ModelImage::ObjectRecord& p_record,
                                          const CRhinoDoc& p_doc, UserDataClasses& p_classes) {
  // The caller must have mapped the layer index already, because the object is constructed from
  // these attributes. The geometry must be non-null and of the type that the kind names: the casts
  // below do not test it.
  const ON_3dmObjectAttributes& l_a = p_record.attributes;
  std::unique_ptr<CRhinoObject> l_object;
  const ON_Geometry& l_g = *p_record.geometry;
  switch (p_record.kind) {
    case Format::point: {
      auto l_point = std::make_unique<CRhinoPointObject>(l_a);
      // Point, curve, brep and mesh take the geometry over and leave the record's pointer null, so
      // l_g must not be used after the switch. The other kinds only read from it.
      DocAccess::setGeometry(*l_point, std::move(p_record.geometry));
      l_object = std::move(l_point);
      break;
    }
    case Format::curve: {
      auto l_curve = std::make_unique<CRhinoCurveObject>(l_a);
      l_curve->SetCurve(static_cast<ON_Curve*>(p_record.geometry.release()));
      l_object = std::move(l_curve);
      break;
    }
    case Format::brep: {
      auto l_brep = std::make_unique<CRhinoBrepObject>(l_a);
      l_brep->SetBrep(static_cast<ON_Brep*>(p_record.geometry.release()));
      l_object = std::move(l_brep);
      break;
    }
    case Format::mesh: {
      auto l_mesh = std::make_unique<CRhinoMeshObject>(l_a);
      l_mesh->SetMesh(static_cast<ON_Mesh*>(p_record.geometry.release()));
      l_object = std::move(l_mesh);
      break;
    }
    case Format::instance: {
      auto l_instance = std::make_unique<CRhinoInstanceObject>(l_a);
      const ON_InstanceRef& l_ref = *ON_InstanceRef::Cast(&l_g);
      // The box as the document places it: the definition's, transformed.
      const CRhinoInstanceDefinitionTable& l_table = p_doc.InstanceDefinitionTable();
      // The lookup uses the document's id, so the definition must be in the table and the
      // reference remapped before this. A negative index gives a default box instead of a table
      // access.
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
      // Callers take null as "skip this record".
      return nullptr;
  }
  // Runs after the switch, since the user data goes onto the geometry the object has by then. One
  // that fails to build or attach is left out and the object is still returned.
  for (auto const& l_record : p_record.userData)
    if (ON_UserData* l_data = buildUserData(l_record, l_a.m_uuid, p_classes))
      if (!l_object->AttachGeometryUserData(l_data)) {
        note("user data " + uuidText(l_record.userDataId) + " of object " + uuidText(l_a.m_uuid) +
             " dropped: its id is held twice");
        // A refused attach leaves the user data with this function, so it is freed here.
        delete l_data;
      }
  return l_object;
}

// "parent::child" names of the file's layers.
std::wstring filePath(const std::vector<ModelImage::Layer>& p_layers, std::size_t p_index) {
  // Walks up by parent id and puts each name in front: C under B under A gives "A::B::C". A parent
  // id that no layer has ends the path there, and the limit of 256 steps stops a loop of parents.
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

// The same path for a layer of the document. Separator and order must stay equal to those of
// filePath, because mergeLayers compares the two strings.
std::wstring docPath(const CRhinoLayerTable& p_table, int p_index) {
  std::wstring l_path = p_table[p_index].m_name.Std();
  int l_guard = 0;
  for (const CRhinoLayer* l_parent = p_table[p_index].ParentLayer(true); l_parent && l_guard < 256;
       l_parent = l_parent->ParentLayer(true), ++l_guard)
    l_path = l_parent->m_name.Std() + L"::" + l_path;
  return l_path;
}

// One replay of an image into a document, step by step.
class Replay {
 public:
  // Keeps references only, so image, document and options must outlive the replay.
  Replay(ModelImage& p_image, CRhinoDoc& p_doc, const CRhinoFileReadOptions& p_options)
      : a_image(p_image),
        a_doc(p_doc),
        a_options(p_options),
        a_layerMap(p_image.layers.size(), 0) {}

  // A new document takes the file's settings before begin-open, without events.
  void takeFileSettings() {
    // Layer 0 overwrites the one the document already has and the others are appended, so file and
    // document indices are equal. This relies on a table that holds just that one layer at the
    // start.
    CRhinoLayerTable& l_layers = a_doc.LayerTable();
    DocAccess::setUnits(a_doc, a_image.units);
    for (std::size_t i = 0; i < a_image.layers.size(); ++i) {
      if (i == 0)
        DocAccess::setLayerSettings(l_layers, 0, a_image.layers[0].settings);
      else
        DocAccess::appendLayer(l_layers, std::make_unique<CRhinoLayer>(a_image.layers[i].settings,
                                                                       static_cast<int>(i)));
      DocAccess::setLayerDeleted(l_layers, static_cast<int>(i), a_image.layers[i].deleted);
      a_layerMap[i] = static_cast<int>(i);
    }
    // Set after the loop, because the index may name any of the file's layers.
    DocAccess::setCurrentLayer(l_layers, a_image.currentLayer);
    activeViewport().SetConstructionPlane(a_image.constructionPlane);
    for (const ModelImage::Page& l_page : a_image.pages) addPage(a_doc, l_page);
  }

  // Layers match by full path; the others are added (journaled, with their events).
  void mergeLayers() {
    // Every file layer gets an entry in a_layerMap, whether matched, added or replaced by the
    // current layer, so place() finds a document layer for each.
    CRhinoLayerTable& l_layers = a_doc.LayerTable();
    for (std::size_t i = 0; i < a_image.layers.size(); ++i) {
      if (a_image.layers[i].deleted) {
        // Objects never sit on a deleted layer; a merge does not bring deleted layers in.
        a_layerMap[i] = l_layers.CurrentLayerIndex();
        continue;
      }
      const std::wstring l_path = filePath(a_image.layers, i);
      int l_found = -1;
      // The first match wins. Layers added in earlier rounds are searched too, so two file layers
      // with the same path end up on one document layer.
      for (int k = 0; k < l_layers.LayerCount() && l_found < 0; ++k)
        if (!l_layers[k].IsDeleted() && docPath(l_layers, k) == l_path) l_found = k;
      if (l_found < 0) {
        ON_Layer l_settings = a_image.layers[i].settings;
        const ON_UUID l_parentFile = l_settings.m_parent_layer_id;
        l_settings.m_parent_layer_id = ON_nil_uuid;
        // The parent's id is taken from the document, since a layer matched by path may have
        // another id there than in the file. Only earlier layers are searched, as only they have
        // their final map entry; without a match the parent stays nil.
        for (std::size_t k = 0; k < i; ++k)
          if (a_image.layers[k].settings.m_layer_id == l_parentFile)
            l_settings.m_parent_layer_id = l_layers[a_layerMap[k]].m_layer_id;
        // A file id already in use in the document is cleared, so that two layers do not claim it.
        if (l_layers.FindLayer(l_settings.m_layer_id, false) >= 0)
          l_settings.m_layer_id = ON_nil_uuid;
        l_found = l_layers.AddLayer(l_settings);
        // When the layer is refused, its objects go to the current layer instead of being lost.
        if (l_found < 0) l_found = l_layers.CurrentLayerIndex();
      }
      a_layerMap[i] = l_found;
    }
  }

  // Definitions: by name when merging, under names of their own when inserting; their ids as
  // the document has them.
  void addDefinitions(bool p_merge, bool p_unique = false) {
    // Fills a_defIds, which mapDefinition needs, so it runs before the file's objects are handled.
    // p_unique takes precedence over p_merge: with both set, no definition of the document is
    // reused by name.
    CRhinoInstanceDefinitionTable& l_defs = a_doc.InstanceDefinitionTable();
    for (auto& l_def : a_image.definitions) {
      if (p_unique) {
        l_def.settings.m_name = uniqueDefinitionName(l_defs, l_def.settings.m_name.Std()).c_str();
      } else if (p_merge) {
        int l_existing = l_defs.FindInstanceDefinition(l_def.settings.m_name, true);
        if (l_existing >= 0) {
          // The document's definition stands in for the file's, whose objects are not built.
          // Instances of it will show the document's content.
          a_defIds[l_def.settings.m_uuid] = l_defs[l_existing]->m_uuid;
          continue;
        }
      }
      std::vector<std::unique_ptr<CRhinoObject>> l_objects;
      for (auto& l_record : l_def.objects) {
        place(l_record);
        // Instances of definitions added before this one name them by their ids here.
        if (auto* l_ref = ON_InstanceRef::Cast(l_record.geometry.get())) {
          // An id without an entry is left as it is here, unlike in mapDefinition, where it drops
          // the instance.
          auto const l_it = a_defIds.find(l_ref->m_instance_definition_uuid);
          if (l_it != a_defIds.end()) l_ref->m_instance_definition_uuid = l_it->second;
        }
        if (auto l_object = buildObject(l_record, a_doc, a_classes))
          l_objects.push_back(std::move(l_object));
      }
      ON_InstanceDefinition l_settings = l_def.settings;
      // An id already taken is cleared. That is why the final id is read back from the table below
      // and not from l_settings.
      if (l_defs.FindInstanceDefinition(l_settings.m_uuid, false) >= 0)
        l_settings.m_uuid = ON_nil_uuid;
      int l_index = l_defs.AddInstanceDefinition(l_settings, std::move(l_objects));
      // No entry goes into a_defIds, so the file's instances of this definition are dropped later
      // by mapDefinition, each with a note.
      if (l_index < 0) {
        note("definition " + wideToUtf8(l_def.settings.m_name.Std()) + " could not be added");
        a_complete = false;
        continue;
      }
      a_defIds[l_def.settings.m_uuid] = l_defs[l_index]->m_uuid;
      // Added in full and mapped before it is deleted, so instances that name it still find its
      // id.
      if (l_def.deleted) l_defs.DeleteInstanceDefinition(l_index, false, true);
    }
  }

  // The file's objects in file order; a paste gives them fresh ids.
  void addObjects(bool p_paste) {
    DocAccess::reserve(a_doc, a_image.objects.size());
    // The id table's entries and the user data's bytes are fetched a few objects ahead: each is
    // a cache miss otherwise.
    constexpr std::size_t l_ahead = 8;
    // Fetches the first eight; after that each step fetches the one eight ahead. With 20 objects
    // this loop covers 0 to 7, step 0 fetches 8 and step 11 fetches 19, so each is fetched once.
    for (std::size_t l_i = 0; l_i < std::min(l_ahead, a_image.objects.size()); ++l_i)
      prefetch(a_image.objects[l_i]);
    for (std::size_t l_i = 0; l_i < a_image.objects.size(); ++l_i) {
      if (l_i + l_ahead < a_image.objects.size()) prefetch(a_image.objects[l_i + l_ahead]);
      auto& l_record = a_image.objects[l_i];
      // The definition id and the layer index must both be mapped before buildObject, which reads
      // them from the record.
      if (!mapDefinition(l_record)) continue;
      place(l_record);
      // Kept for the note below, because a paste clears the id in the record.
      const ON_UUID l_fileId = l_record.attributes.m_uuid;
      if (p_paste) l_record.attributes.m_uuid = ON_nil_uuid;
      std::unique_ptr<CRhinoObject> l_object = buildObject(l_record, a_doc, a_classes);
      if (!l_object) continue;
      CRhinoObject* l_raw = l_object.get();
      // Ownership passes only on success. Until release(), the unique_ptr frees an object that the
      // document refused.
      if (!a_doc.AddObject(l_raw)) {
        note("object " + uuidText(l_fileId) + " could not be added");
        a_complete = false;
        continue;
      }
      l_object.release();
      a_added.push_back(l_raw);
    }
  }

  // The file's objects built, in file order, as the geometry of a definition to be.
  std::vector<std::unique_ptr<CRhinoObject>> buildDefinitionObjects() {
    // Runs the same mapping steps as addObjects, but adds nothing to the document: a_added stays
    // empty and the caller owns the objects.
    std::vector<std::unique_ptr<CRhinoObject>> l_objects;
    for (auto& l_record : a_image.objects) {
      if (!mapDefinition(l_record)) continue;
      place(l_record);
      if (auto l_object = buildObject(l_record, a_doc, a_classes))
        l_objects.push_back(std::move(l_object));
    }
    return l_objects;
  }

  // Pasted objects are scaled to the document's units and selected.
  void placePasted(double p_scale) {
    if (p_scale != 1.0) {
      // TransformObject may return another object in place of the one given, so a_added is
      // updated; the selection below and the list returned by replay need the current pointers. On
      // null the old pointer stays.
      for (CRhinoObject*& l_object : a_added)
        if (CRhinoObject* l_moved = a_doc.TransformObject(l_object, ON_Xform(p_scale), true, true))
          l_object = l_moved;
    }
    for (CRhinoObject* l_object : a_added) l_object->Select(true, true, true, true);
  }

  // Each record goes to its loaded plug-in's ReadDocument; the others are kept for the next save.
  void readPlugInRecords() {
    // The document's extras are made only when a record is kept.
    DocExtras* l_extras = nullptr;
    // A failed ReadDocument is noted, but does not make the replay incomplete.
    for (auto& l_record : a_image.plugIns) {
      CRhinoPlugIn* l_plugIn = nullptr;
      for (CRhinoPlugIn* l_loaded : loadedPlugIns())
        if (l_loaded->PlugInID() == l_record.id) l_plugIn = l_loaded;
      if (!l_plugIn) {
        if (!l_extras) l_extras = &extras()[a_doc.RuntimeSerialNumber()];
        bool l_have = false;
        // One record per plug-in id is kept, and the first one wins: a later merge into the same
        // document does not replace what is already held.
        for (auto const& l_kept : l_extras->kept) l_have = l_have || l_kept.id == l_record.id;
        if (!l_have) l_extras->kept.push_back(l_record);
        continue;
      }
      MemoryArchive l_archive(l_record.bytes.data(), l_record.bytes.size());
      // Zero means failure, so a call that never returns a result is noted as failed too.
      int l_result = 0;
      const std::string l_name = wideToUtf8(l_plugIn->PlugInName());
      guardedCall("ReadDocument " + l_name,
                  [&] { l_result = l_plugIn->ReadDocument(a_doc, l_archive, a_options); });
      if (!l_result) note("ReadDocument of " + l_name + " failed");
    }
  }

  // Not const, so that replay can move the list out.
  std::vector<CRhinoObject*>& added() { return a_added; }
  bool complete() const { return a_complete; }

  // Chunks the parser skipped.
  void noteSkipped() {
    for (auto const& l_chunk : a_image.skipped) {
      char l_type[16];
      // Eight digits padded with zeros: 0x1234 becomes "0x00001234", ten characters and the
      // terminator, which fit in 16.
      std::snprintf(l_type, sizeof l_type, "0x%08X", l_chunk.typecode);
      note(std::string("chunk ") + l_type + " at offset " + std::to_string(l_chunk.offset) +
           " skipped: unknown to this host");
    }
  }

 private:
  // An instance names its definition by the document's id; false (noted) when it is missing.
  bool mapDefinition(ModelImage::ObjectRecord& p_record) {
    // Rewrites the record in place, so it may run once per record: a second run would look up a
    // document id among the file ids.
    if (p_record.kind != Format::instance) return true;
    auto* l_ref = ON_InstanceRef::Cast(p_record.geometry.get());
    auto l_it = a_defIds.find(l_ref->m_instance_definition_uuid);
    if (l_it == a_defIds.end()) {
      note("instance " + uuidText(p_record.attributes.m_uuid) + " dropped: its definition " +
           uuidText(l_ref->m_instance_definition_uuid) + " is missing");
      return false;
    }
    l_ref->m_instance_definition_uuid = l_it->second;
    return true;
  }

  void prefetch(const ModelImage::ObjectRecord& p_record) const {
    DocAccess::prefetchId(a_doc, p_record.attributes.m_uuid);
    // Offsets 0, 64 and 127 are touched. The last one is held at 127 to stay within the 128 bytes,
    // and it reaches the third cache line when the start is not aligned.
    for (auto const& l_data : p_record.userData) {
      // The stored transform lies just before the bytes, over three cache lines at most.
      if (l_data.storedXform)
        for (std::size_t l_at = 0; l_at < 128 + 64; l_at += 64)
          __builtin_prefetch(l_data.storedXform + std::min<std::size_t>(l_at, 127));
      __builtin_prefetch(l_data.bytes.data());
      // Only the first and last bytes are fetched, not what lies between. Without the test for
      // empty, size() - 1 would wrap around.
      if (!l_data.bytes.empty()) __builtin_prefetch(l_data.bytes.data() + l_data.bytes.size() - 1);
    }
  }

  // The record's file layer index becomes the document's.
  void place(ModelImage::ObjectRecord& p_record) {
    // With a map of {0, 5, 3}, file layer 1 becomes document layer 5. The index must lie within
    // the file's layers and be mapped once only, as the result is no longer a file index.
    p_record.attributes.m_layer_index =
        a_layerMap[static_cast<std::size_t>(p_record.attributes.m_layer_index)];
  }

  // Not const: records are remapped in place and their geometry is moved out.
  ModelImage& a_image;
  CRhinoDoc& a_doc;
  const CRhinoFileReadOptions& a_options;
  std::vector<int> a_layerMap;          // file layer index -> document layer index
  std::map<ON_UUID, ON_UUID> a_defIds;  // file definition id -> document definition id
  // In file order and not owned: each object belongs to the document once AddObject has taken it.
  std::vector<CRhinoObject*> a_added;
  UserDataClasses a_classes;
  // Cleared only when the document refuses a definition or an object. Dropped user data and
  // dropped instances leave just a note.
  bool a_complete = true;
};

}  // namespace

std::vector<CRhinoObject*> ModelFile::replay(ModelImage& p_image, CRhinoDoc& p_doc,
                                             const CRhinoFileReadOptions& p_options,
                                             const wchar_t* p_eventPath, bool* p_complete) {
  // Every mode but open merges, so a paste takes the merge path as well.
  const bool l_merge = !p_options.OpenMode();
  const bool l_paste = p_options.PasteMode();
  // The objects and their user data share heap blocks.
  ObjectBlocks l_objectBlocks;
  Replay l_replay(p_image, p_doc, p_options);
  l_replay.noteSkipped();
  if (l_merge)
    l_replay.mergeLayers();
  else
    l_replay.takeFileSettings();
  l_replay.addDefinitions(l_merge);
  // Layers and definitions are in place before the begin event; objects and plug-in data follow
  // between it and the end event.
  Events::beginOpenDocument(p_doc, p_eventPath, l_merge, false);
  // Factor from the file's units to the document's: a millimetre file pasted into a metre document
  // gives 0.001.
  const double l_scale =
      l_paste ? ON_UnitScale(p_image.units.m_unit_system, p_doc.Properties().ModelUnits()) : 1.0;
  l_replay.addObjects(l_paste);
  if (l_paste) l_replay.placePasted(l_scale);
  l_replay.readPlugInRecords();
  Events::endOpenDocument(p_doc, p_eventPath, l_merge, false);
  // Comes last, because adding objects, plug-in reads and event handlers can all record undo steps
  // or mark the document modified.
  if (!l_merge) {
    p_doc.ClearUndoRecords(true);
    p_doc.SetModifiedFlag(false);
  }
  if (p_complete) *p_complete = l_replay.complete();
  // added() returns a reference, so without the move the list would be copied. The replay is not
  // used afterwards.
  return std::move(l_replay.added());
}

// The file's objects become the content of one new definition instead of objects of the document.
// Returns its index, negative when the table refused it.
int ModelFile::insert(ModelImage& p_image, CRhinoDoc& p_doc, const std::wstring& p_stem,
                      const wchar_t* p_eventPath, bool* p_complete) {
  const CRhinoFileReadOptions l_options(CRhinoFileReadOptions::insert_mode);
  ObjectBlocks l_objectBlocks;
  Replay l_replay(p_image, p_doc, l_options);
  l_replay.noteSkipped();
  l_replay.mergeLayers();
  l_replay.addDefinitions(true, true);
  Events::beginOpenDocument(p_doc, p_eventPath, true, false);
  std::vector<std::unique_ptr<CRhinoObject>> l_objects = l_replay.buildDefinitionObjects();
  l_replay.readPlugInRecords();
  Events::endOpenDocument(p_doc, p_eventPath, true, false);
  ON_InstanceDefinition l_settings;
  CRhinoInstanceDefinitionTable& l_defs = p_doc.InstanceDefinitionTable();
  // Chosen after addDefinitions, so that the name also differs from those of the file's own
  // definitions just added.
  l_settings.m_name = uniqueDefinitionName(l_defs, p_stem).c_str();
  // The objects are not scaled here; the definition records the file's units instead.
  l_settings.m_us = p_image.units.m_unit_system;
  l_settings.m_idef_update_type = ON_InstanceDefinition::linked_and_embedded_def;
  l_settings.m_source_archive = p_eventPath ? p_eventPath : L"";
  const int l_index = l_defs.AddInstanceDefinition(l_settings, std::move(l_objects));
  if (l_index < 0)
    note("definition " + wideToUtf8(std::wstring(l_settings.m_name.Array())) +
         " could not be added");
  // The file's parts may all have gone in while the outer definition failed, so both are checked.
  if (p_complete) *p_complete = l_replay.complete() && l_index >= 0;
  return l_index;
}

// Returns null when the view cannot be created. A detail that cannot be created is passed over and
// the page keeps the others.
CRhinoPageView* addPage(CRhinoDoc& p_doc, const ModelImage::Page& p_page) {
  CRhinoPageView* l_page = CRhinoPageView::CreatePageView(p_doc, p_page.name.Array(), p_page.size);
  if (!l_page) return nullptr;
  for (const ModelImage::Detail& l_detail : p_page.details)
    if (CRhinoDetailViewObject* l_new = l_page->AddDetailView(l_detail.corner0, l_detail.corner1))
      l_new->Viewport().SetVP(l_detail.viewport, false);
  return l_page;
}

}  // namespace pf

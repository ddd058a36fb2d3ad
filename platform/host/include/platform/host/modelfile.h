#pragma once
// The host's model file (layout in platform/host/MODELFILE.md).
//
// Writing walks a document into chunks: properties, layers, definitions, objects, views,
// plug-in records, end. Reading happens in two passes: parse() checks the whole file
// (structure, lengths, CRCs, versions) into a ModelImage and throws ModelFileError naming the
// file and offset, so a refused file changes nothing; replay() then builds the objects into a
// document with the open, import or paste events.
//
//   pf::ModelImage l_image = pf::ModelFile::parse(l_bytes, "a.3dm");  // may throw
//   pf::ModelFile::replay(l_image, l_doc, CRhinoFileReadOptions(CRhinoFileReadOptions::open_mode),
//   L"a.3dm");
#include <platform/host/plugin.h>
#include <platform/on.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CRhinoDoc;
class CRhinoObject;

namespace pf {

// A file refused by the parser: "REASON at offset N" in what().
class ModelFileError : public std::runtime_error {
 public:
  ModelFileError(std::string p_file, std::string p_reason, std::uint64_t p_offset);
  const std::string& file() const { return a_file; }
  const std::string& reason() const { return a_reason; }
  std::uint64_t offset() const { return a_offset; }

 private:
  std::string a_file;
  std::string a_reason;
  std::uint64_t a_offset;
};

// Typecodes and numbers of the format.
struct ModelFormat {
  static constexpr char Magic[9] = "TWHMODEL";
  static constexpr unsigned int Number = 1;
  static constexpr unsigned int Properties = 0x00010001u;
  static constexpr unsigned int Layers = 0x00010002u;
  static constexpr unsigned int Definitions = 0x00010003u;
  static constexpr unsigned int Objects = 0x00010004u;
  static constexpr unsigned int Views = 0x00010005u;
  static constexpr unsigned int PlugIns = 0x00010006u;
  static constexpr unsigned int End = 0x0001FFFFu;
  static constexpr unsigned int Object = 0x00020001u;
  static constexpr unsigned int Attributes = 0x00020002u;
  static constexpr unsigned int Geometry = 0x00020003u;
  static constexpr unsigned int UserData = 0x00020004u;
  static constexpr unsigned int UserDataBytes = 0x00020005u;
  // Object kinds.
  enum Kind {
    point = 1,
    curve = 2,
    brep = 3,
    mesh = 4,
    instance = 5,
    dot = 6,
    text = 7,
    leader = 8,
  };
};

// A file as parsed: every value, nothing built yet.
struct ModelImage {
  struct UserDataRecord {
    ON_UUID classId = ON_nil_uuid;
    ON_UUID userDataId = ON_nil_uuid;
    ON_UUID applicationId = ON_nil_uuid;
    int copyCount = 0;
    ON_Xform xform;
    std::vector<unsigned char> bytes;  // exactly what Write wrote
  };
  struct ObjectRecord {
    int kind = 0;
    ON_3dmObjectAttributes attributes;
    std::shared_ptr<ON_Geometry> geometry;
    std::vector<UserDataRecord> userData;
  };
  struct Layer {
    ON_Layer settings;
    bool deleted = false;
  };
  struct Definition {
    ON_InstanceDefinition settings;
    bool deleted = false;
    std::vector<ObjectRecord> objects;
  };
  struct PlugInRecord {
    ON_UUID id = ON_nil_uuid;
    ON_wString name;
    std::vector<unsigned char> bytes;  // what WriteDocument wrote
  };

  ON_3dmUnitsAndTolerances units;
  std::vector<Layer> layers;
  int currentLayer = 0;
  std::vector<Definition> definitions;
  std::vector<ObjectRecord> objects;
  ON_Plane constructionPlane = ON_Plane::World_xy;
  std::vector<PlugInRecord> plugIns;
};

class ModelFile {
 public:
  // Writes the document (the selection when p_options filter it) with the save events:
  // begin-save, objects and their archivable user data, WriteDocument of each loaded plug-in
  // in load order (none with p_geometryOnly, which also writes no user data), end-save.
  // False when the archive failed (its FirstError says why).
  static bool write(CRhinoDoc& p_doc, ON_BinaryArchive& p_archive,
                    const CRhinoFileWriteOptions& p_options, const wchar_t* p_eventPath,
                    bool p_geometryOnly = false);
  // Saves to p_path through "<p_path>.tmp" and a rename; a failed write leaves p_path as it
  // was. Records `write FILE ok|refused "REASON"`. p_plan: faults of the file archive.
  static bool save(CRhinoDoc& p_doc, const std::string& p_path,
                   const CRhinoFileWriteOptions& p_options, const FaultPlan& p_plan = {},
                   bool p_geometryOnly = false);

  // Parses a whole file; throws ModelFileError (p_name and the offset) for any damage, a
  // wrong magic or a newer format or chunk version.
  static ModelImage parse(const std::vector<unsigned char>& p_bytes, const std::string& p_name);
  // Reads the file and parses it (a missing file is refused at offset 0).
  static ModelImage parseFile(const std::string& p_path);

  // Builds the image into p_doc with the events of the read mode: open fills a new document
  // (units, layers, definitions, views set first, then begin-open); import and paste merge
  // (layers by full path, definitions by name; paste gives fresh ids and selects the new
  // objects, and scales them when the units differ). User data that fail to read are dropped
  // with a note. Returns the objects added.
  static std::vector<CRhinoObject*> replay(ModelImage& p_image, CRhinoDoc& p_doc,
                                           const CRhinoFileReadOptions& p_options,
                                           const wchar_t* p_eventPath);

  // Plug-in records a document read from a file but no loaded plug-in took; written back by
  // the next save.
  static const std::vector<ModelImage::PlugInRecord>& keptRecords(const CRhinoDoc& p_doc);
  // The path a document was opened from or saved to ("" for an untitled one).
  static std::string documentPath(const CRhinoDoc& p_doc);
  static void setDocumentPath(const CRhinoDoc& p_doc, const std::string& p_path);

  // The clipboard: the bytes of the last copy (empty: nothing copied).
  static std::vector<unsigned char>& clipboard();
};

}  // namespace pf

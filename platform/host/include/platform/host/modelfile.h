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

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CRhinoDoc;
class CRhinoObject;
class CRhinoPageView;

namespace pf {

// A file refused by the parser: "REASON at offset N" in what(), or only the reason when it
// concerns the file as a whole (it cannot be opened or read, or is no regular file).
class ModelFileError : public std::runtime_error {
 public:
  ModelFileError(std::string p_file, std::string p_reason, std::uint64_t p_offset);
  ModelFileError(std::string p_file, std::string p_reason);
  const std::string& file() const { return a_file; }
  const std::string& reason() const { return a_reason; }
  std::uint64_t offset() const { return a_offset; }
  bool hasOffset() const { return a_hasOffset; }

 private:
  std::string a_file;
  std::string a_reason;
  std::uint64_t a_offset = 0;
  bool a_hasOffset = false;
};

// Typecodes and numbers of the format.
struct ModelFormat {
  static constexpr char Magic[9] = "TWHMODEL";
  // Format 2 writes every chunk with its typecode and length under its CRC; format 1 files
  // (the CRC over versions and payload only) are still read.
  static constexpr unsigned int Number = 2;
  // The typecodes of top-level chunks; an unknown one within this range refuses the file.
  static constexpr unsigned int TopLevelRange = 0x00010000u;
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

// A file as parsed: every value, nothing built yet. User-data records and their bytes are
// held by the image (the bytes are the file's own), so they are valid while it lives.
struct ModelImage {
  struct UserDataRecord {
    ON_UUID classId = ON_nil_uuid;
    ON_UUID userDataId = ON_nil_uuid;
    ON_UUID applicationId = ON_nil_uuid;
    int copyCount = 0;
    // The transform's 16 doubles as stored, in the image's bytes (none: the identity).
    const unsigned char* storedXform = nullptr;
    ByteView bytes{nullptr, 0};  // exactly what Write wrote
    ON_Xform xform() const {
      ON_Xform l_xform;
      if (storedXform) std::memcpy(&l_xform.m_xform[0][0], storedXform, sizeof l_xform.m_xform);
      return l_xform;
    }
  };
  // The user-data records of one object, in file order.
  class UserDataRecords {
   public:
    UserDataRecords() = default;
    UserDataRecords(const UserDataRecord* p_first, std::size_t p_count)
        : a_first(p_first), a_count(p_count) {}
    const UserDataRecord* begin() const { return a_first; }
    const UserDataRecord* end() const { return a_first + a_count; }
    std::size_t size() const { return a_count; }
    bool empty() const { return a_count == 0; }
    const UserDataRecord& operator[](std::size_t p_i) const { return a_first[p_i]; }

   private:
    const UserDataRecord* a_first = nullptr;
    std::size_t a_count = 0;
  };
  struct ObjectRecord {
    int kind = 0;
    ON_3dmObjectAttributes attributes;
    std::unique_ptr<ON_Geometry> geometry;  // given to the object replay builds
    UserDataRecords userData;
  };
  struct Layer {
    ON_Layer settings;
    bool deleted = false;
  };
  struct Definition {
    Definition() = default;
    Definition(Definition&&) = default;
    Definition& operator=(Definition&&) = default;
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
  // The page views, in file order, each with its details.
  struct Detail {
    ON_2dPoint corner0;
    ON_2dPoint corner1;
    ON_Viewport viewport;
  };
  struct Page {
    ON_wString name;
    ON_3dmPageSettings size;
    std::vector<Detail> details;
  };
  std::vector<Page> pages;
  std::vector<PlugInRecord> plugIns;
  // Top-level chunks of other typecodes, skipped (replay notes each).
  struct SkippedChunk {
    unsigned int typecode = 0;
    std::uint64_t offset = 0;
  };
  std::vector<SkippedChunk> skipped;

  // What the records view: the file's bytes, and the user-data records in blocks.
  std::shared_ptr<const unsigned char> fileBytes;
  std::vector<std::unique_ptr<UserDataRecord[]>> userDataBlocks;
};

// The bytes of a user-data record compared with bytes.
inline bool operator==(const ByteView& p_view, const std::vector<unsigned char>& p_bytes) {
  return p_view.size() == p_bytes.size() &&
         (p_bytes.empty() || std::memcmp(p_view.data(), p_bytes.data(), p_bytes.size()) == 0);
}
inline bool operator==(const std::vector<unsigned char>& p_bytes, const ByteView& p_view) {
  return p_view == p_bytes;
}

// Appends a page of a file, with its details, to the document's page views (no event, no
// journal); the new page.
CRhinoPageView* addPage(CRhinoDoc& p_doc, const ModelImage::Page& p_page);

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
  // was. A symbolic link is written through (its target is replaced); an existing target keeps
  // its permission bits, and a target that is read-only (no write permission) or no regular
  // file is refused. Records `write FILE ok|refused "REASON"`, the reason naming p_path.
  // p_plan: faults of the file archive.
  static bool save(CRhinoDoc& p_doc, const std::string& p_path,
                   const CRhinoFileWriteOptions& p_options, const FaultPlan& p_plan = {},
                   bool p_geometryOnly = false);

  // Parses a whole file; throws ModelFileError (p_name and the offset) for any damage, a
  // wrong magic, a newer format or chunk version, an unknown top-level chunk of the format's
  // range, a value out of its range, a poly-curve segment that is no valid curve, or
  // definitions that hold instances of themselves. A top-level chunk's CRC is checked before
  // any of its values are read.
  static ModelImage parse(const std::vector<unsigned char>& p_bytes, const std::string& p_name);
  // Reads the file and parses it. Anything but a regular file, and a file that cannot be
  // opened or read, is refused with the system's reason and no offset.
  static ModelImage parseFile(const std::string& p_path);

  // Builds the image into p_doc with the events of the read mode: open fills a new document
  // (units, layers, definitions, views set first, then begin-open); import and paste merge
  // (layers by full path, definitions by name; paste gives fresh ids and selects the new
  // objects, and scales them when the units differ). User data that fail to read are dropped
  // with a note, and so is each chunk the parser skipped. The image is used up: its records'
  // geometry goes to the objects, so an image is replayed (or inserted) once. Returns the
  // objects added;
  // *p_complete (when given) is false when an object or a definition could not be added (each
  // is noted with its id in the file).
  static std::vector<CRhinoObject*> replay(ModelImage& p_image, CRhinoDoc& p_doc,
                                           const CRhinoFileReadOptions& p_options,
                                           const wchar_t* p_eventPath, bool* p_complete = nullptr);

  // Inserts the image as a new definition of p_doc (begin-open as a merge, the file's objects
  // and user data built as its geometry without OnAddObject, ReadDocument in insert mode,
  // end-open, then the definition added): named p_stem, or the first free of "p_stem 01",
  // "p_stem 02"...; the file's units; linked and embedded from p_eventPath. The file's layers
  // merge by full path; its own definitions are added under free names the same way. The new
  // definition's index, or -1 (noted) when it could not be added; *p_complete as for replay.
  static int insert(ModelImage& p_image, CRhinoDoc& p_doc, const std::wstring& p_stem,
                    const wchar_t* p_eventPath, bool* p_complete = nullptr);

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

/*
 * Stores on a text dot the UUID of the object it labels and carries that UUID through the model
 * archive as one versioned chunk. Write and Read mirror each other: begin the chunk, one UUID, end
 * the chunk. Reading goes through a scope guard, so an early return still ends a chunk that was
 * begun. In both directions an exception becomes an alert and false.
 */
#include "extrafield/src/LabelUD.h"

#include <platform/host/object.h>
#include <platform/on/archive.h>

#include "common/io/Chunk.h"
#include "extrafield/src/Alert.h"
#include "extrafield/src/ExtrafieldPlugIn.h"

namespace extrafields {

ON_OBJECT_IMPLEMENT(LabelUD, ON_UserData, "C355BF9D-764D-48e7-844A-4332ED7B8506");

namespace {

// A chunk of the label's archive, ended when it goes out of scope.
class LabelChunk {
 public:
  explicit LabelChunk(ON_BinaryArchive& p_archive) : a_archive(p_archive) {}
  ~LabelChunk() {
    if (a_begun) a_archive.EndRead3dmChunk();
  }
  LabelChunk(LabelChunk const&) = delete;
  LabelChunk& operator=(LabelChunk const&) = delete;

  bool beginRead(int& p_major, int& p_minor) {
    a_begun = a_archive.BeginRead3dmChunk(io::ChunkTypecode, &p_major, &p_minor);
    return a_begun;
  }
  // The end of the chunk; false when the archive refuses it.
  bool endRead() {
    // Cleared before the call, so the destructor does not end the same chunk a second time even
    // when the archive refuses here.
    a_begun = false;
    return a_archive.EndRead3dmChunk();
  }

 private:
  ON_BinaryArchive& a_archive;
  bool a_begun = false;
};

}  // namespace

LabelUD::LabelUD() : a_labelled(ON_nil_uuid) {
  m_userdata_uuid = m_LabelUD_class_id.Uuid();
  // A label can be made while no plug-in object exists; the application id then stays as the base
  // class set it.
  if (ExtrafieldPlugIn const* l_plugIn = ExtrafieldPlugIn::a_Instance)
    m_application_uuid = l_plugIn->PlugInID();
  m_userdata_copycount = 1;
}

LabelUD::LabelUD(CRhinoObject const* p_labelled) : LabelUD() {
  a_labelled = p_labelled->Attributes().m_uuid;
}

LabelUD::~LabelUD() = default;

bool LabelUD::Write(ON_BinaryArchive& p_archive) const {
  try {
    if (!p_archive.BeginWrite3dmChunk(io::ChunkTypecode, 1, 0)) return false;
    bool const l_written = p_archive.WriteUuid(a_labelled);
    bool const l_ended = p_archive.EndWrite3dmChunk();
    return l_written && l_ended;
  } catch (...) {
    alertUnknownException();
    return false;
  }
}

bool LabelUD::Read(ON_BinaryArchive& p_archive) {
  try {
    LabelChunk l_chunk(p_archive);
    int l_major = 0;
    int l_minor = 0;
    if (!l_chunk.beginRead(l_major, l_minor)) return false;
    if (l_major != 1 || l_minor != 0) return false;
    // Read into a local first: a_labelled changes only once the UUID has been read and the chunk
    // has ended without error.
    ON_UUID l_labelled = ON_nil_uuid;
    if (!p_archive.ReadUuid(l_labelled)) return false;
    if (!l_chunk.endRead()) return false;
    a_labelled = l_labelled;
    return true;
  } catch (...) {
    alertUnknownException();
    return false;
  }
}

}  // namespace extrafields

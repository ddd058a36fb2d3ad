/*
 * Moves the project's attribute values into and out of a model archive and drops them when a
 * document closes. Writing and reading use the same chunk version, so the two must change
 * together.
 */
#include "extrafield/src/ProjectData.h"

#include "attribute/sdk/WithAttributeValues.h"
#include "common/io/Chunk.h"

namespace extrafields {

using attribute::sdk::Project;

void writeProject(ON_BinaryArchive& p_archive) {
  io::WriteBinaryArchive l_out(p_archive);
  io::WriteChunk const l_chunk(l_out, io::Version(1, 0));
  l_out.write(*Project::Get_Instance());
}

bool readProject(ON_BinaryArchive& p_archive) noexcept {
  try {
    Project l_read;
    {
      // The block destroys the chunk and the reader before the project is touched, so a failure in
      // either leaves its values as they were.
      io::ReadBinaryArchive l_in(p_archive);
      io::ReadChunk const l_chunk(l_in, io::Version(1, 0));
      io::Access::Read<Project>(l_in, l_read);
    }
    Project::Get_Instance()->set_attributeValues(l_read.get_attributeValues());
    return true;
  } catch (...) {
    return false;
  }
}

void clearProject() { Project::Get_Instance()->set_attributeValues({}); }

void ProjectWatcher::OnCloseDocument(CRhinoDoc&) { clearProject(); }

void ProjectWatcher::OnBeginOpenDocument(CRhinoDoc&, const wchar_t* p_filename, bool p_merge,
                                         bool) {
  // A merge keeps the name of the model already open; a null name is stored as empty.
  if (!p_merge) a_openedFile = p_filename ? p_filename : L"";
}

}  // namespace extrafields

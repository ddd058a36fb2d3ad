#pragma once
// The project's attribute values in a model: one chunk (version 1.0) holding their count, then
// each name and value in name order.
#include <platform/host/events.h>

#include <string>

class ON_BinaryArchive;

namespace extrafields {

// Writes the chunk; the archive's refusals throw (io::WriteError, the assertion "l_status").
void writeProject(ON_BinaryArchive& p_archive);
// Reads a chunk of version 1.0 and then replaces the project's values with it as a whole;
// false, the values unchanged, when no such chunk can be read whole.
bool readProject(ON_BinaryArchive& p_archive) noexcept;
// Empties the project's values.
void clearProject();

// Empties the project's values when a document closes (a new model, another model opened) and
// remembers the file of the model being opened.
class ProjectWatcher : public CRhinoEventWatcher {
 public:
  void OnCloseDocument(CRhinoDoc& p_doc) override;
  void OnBeginOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                           bool p_reference) override;

  // The file of the last model opened (not merged).
  std::wstring const& openedFile() const { return a_openedFile; }

 private:
  std::wstring a_openedFile;
};

}  // namespace extrafields

/*
 * Builds the errors thrown for model files and keeps what belongs to a document outside the
 * document itself: its path and its kept plug-in records. These are found by the document's
 * runtime serial number in one process-wide map. The clipboard bytes are shared by all documents.
 */
#include <platform/host/modelfile.h>

#include "host_state.h"
#include "modelfile_parts.h"

#include <platform/host/doc.h>

namespace pf {

ModelFileError::ModelFileError(std::string p_file, std::string p_reason, std::uint64_t p_offset)
    : std::runtime_error(p_reason + " at offset " + std::to_string(p_offset)),
      a_file(std::move(p_file)),
      a_reason(std::move(p_reason)),
      a_offset(p_offset),
      a_hasOffset(true) {}

ModelFileError::ModelFileError(std::string p_file, std::string p_reason)
    : std::runtime_error(p_reason), a_file(std::move(p_file)), a_reason(std::move(p_reason)) {}

namespace modelfile {

std::string uuidText(const ON_UUID& p_id) {
  char l_text[40];
  ON_UuidToString(p_id, l_text);
  return std::string("{") + l_text + "}";
}

std::map<unsigned int, DocExtras>& extras() {
  // Never freed, so it stays usable while other statics are destroyed.
  static auto* s_map = new std::map<unsigned int, DocExtras>;
  return *s_map;
}

}  // namespace modelfile

using namespace modelfile;

const std::vector<ModelImage::PlugInRecord>& ModelFile::keptRecords(const CRhinoDoc& p_doc) {
  // Adds an empty entry for an unknown document, to have something to refer to; documentPath adds
  // none.
  return extras()[p_doc.RuntimeSerialNumber()].kept;
}

std::string ModelFile::documentPath(const CRhinoDoc& p_doc) {
  auto l_it = extras().find(p_doc.RuntimeSerialNumber());
  return l_it == extras().end() ? std::string() : l_it->second.path;
}

void ModelFile::setDocumentPath(const CRhinoDoc& p_doc, const std::string& p_path) {
  extras()[p_doc.RuntimeSerialNumber()].path = p_path;
}

std::vector<unsigned char>& ModelFile::clipboard() {
  static auto* s_bytes = new std::vector<unsigned char>;
  return *s_bytes;
}

}  // namespace pf

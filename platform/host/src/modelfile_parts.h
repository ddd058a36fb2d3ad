#pragma once
// What the model file's writer, parser and replay share.
#include <platform/host/events.h>
#include <platform/host/modelfile.h>

#include "guarded.h"

#include <exception>

#include <map>
#include <string>
#include <vector>

namespace pf::modelfile {

using Format = ModelFormat;

// "{UUID}", upper case.
std::string uuidText(const ON_UUID& p_id);

// Per-document state kept beside the documents, by document serial.
struct DocExtras {
  std::string path;
  std::vector<ModelImage::PlugInRecord> kept;
};
std::map<unsigned int, DocExtras>& extras();

}  // namespace pf::modelfile

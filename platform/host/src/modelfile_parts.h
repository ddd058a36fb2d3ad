#pragma once
// What the model file's writer, parser and replay share.
#include <platform/host/events.h>
#include <platform/host/modelfile.h>

#include <exception>

#include <map>
#include <string>
#include <vector>

namespace pf::modelfile {

using Format = ModelFormat;

// "{UUID}", upper case.
std::string uuidText(const ON_UUID& p_id);
// A note line of the transcript.
void note(std::string const& p_text);

// Per-document state kept beside the documents, by document serial.
struct DocExtras {
  std::string path;
  std::vector<ModelImage::PlugInRecord> kept;
};
std::map<unsigned int, DocExtras>& extras();

// Calls plug-in code as guardedCall does, the place named p_what and p_name, which are joined
// only when the call throws.
template <class F>
void guarded(const char* p_what, const char* p_name, F&& p_call) {
  try {
    p_call();
  } catch (std::exception const& l_error) {
    reportHostError(std::string(p_what) + p_name, l_error.what());
  } catch (...) {
    reportHostError(std::string(p_what) + p_name, "unknown exception");
  }
}

}  // namespace pf::modelfile

// A model file that parses (its checks recomputed first) is opened into a document of the
// headless host and saved again: the saved bytes must parse, and opening and saving them once
// more must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <platform/host/doc.h>
#include <platform/host/modelfile.h>
#include <platform/host/pfhost.h>
#include <platform/host/plugin.h>

#include "fuzz/headless_host.h"
#include "fuzz/model_bytes.h"

namespace {

// Opens the image into a new document and writes it back.
std::vector<unsigned char> reopened(pf::ModelImage& p_image) {
  pf::Host& l_host = fuzz::host();
  l_host.newDocument();
  pf::setUuidSeed(0);
  pf::ModelFile::replay(p_image, *l_host.doc(),
                        CRhinoFileReadOptions(CRhinoFileReadOptions::open_mode), L"fuzz.3dm");
  pf::MemoryArchive l_archive;
  if (!pf::ModelFile::write(*l_host.doc(), l_archive,
                            CRhinoFileWriteOptions(CRhinoFileWriteOptions::save_mode), L"fuzz.3dm"))
    std::abort();
  l_host.session().clearTranscript();
  l_host.session().clearLogs();
  return l_archive.takeBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  std::vector<std::uint8_t> l_bytes(p_data, p_data + p_size);
  fuzz::fixChecks(l_bytes);
  pf::ModelImage l_image;
  try {
    l_image = pf::ModelFile::parse(l_bytes, "fuzz.3dm");
  } catch (pf::ModelFileError const&) {
    return 0;
  }
  const std::vector<unsigned char> l_first = reopened(l_image);
  pf::ModelImage l_again = pf::ModelFile::parse(l_first, "saved.3dm");
  if (reopened(l_again) != l_first) std::abort();
  return 0;
}

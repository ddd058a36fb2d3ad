// A plug-in whose model-file record holds the project's attribute values in a chunk. Opening
// or creating a model starts from no values, so values never leak from one model to another.
#include <platform/rhino.h>

#include "attribute/sdk/WithAttributeValues.h"
#include "common/io/Chunk.h"

namespace {

// The same id is given as text to PF_PLUGIN_EXPORTS below; the two must be changed together.
constexpr ON_UUID g_plugInId = {
    0x3A7D2C10, 0x5E4B, 0x4C21, {0x9F, 0x31, 0x6A, 0x12, 0x44, 0x10, 0x20, 0x5C}};

// WriteDocument and ReadDocument mirror each other: archive, chunk of version 1.0, then the
// project. A change to one side needs the same change on the other, or files no longer read back.
class ProjectProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"ProjectProbe"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }

  int WriteDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                    const CRhinoFileWriteOptions&) override {
    try {
      io::WriteBinaryArchive l_out(p_archive);
      // Declared after l_out, so it is destroyed first, while the archive wrapper still exists.
      io::WriteChunk l_chunk(l_out, io::Version(1, 0));
      l_out.write(*attribute::sdk::Project::Get_Instance());
      // 1 reports success and 0 failure; the catch-all keeps exceptions from reaching the host.
      return 1;
    } catch (...) {
      return 0;
    }
  }
  int ReadDocument(CRhinoDoc&, ON_BinaryArchive& p_archive, const CRhinoFileReadOptions&) override {
    try {
      io::ReadBinaryArchive l_in(p_archive);
      io::ReadChunk l_chunk(l_in, io::Version(1, 0));
      io::Access::Read(l_in, *attribute::sdk::Project::Get_Instance());
      return 1;
    } catch (...) {
      return 0;
    }
  }
} g_plugIn;

class ProjectReset : public CRhinoEventWatcher {
 public:
  ProjectReset() {
    // A watcher gets events only when it is both registered and enabled. The global g_reset does
    // both as the plug-in loads.
    Register();
    Enable(true);
  }
  void OnNewDocument(CRhinoDoc&) override { clear(); }
  // Clears at the start of opening, because ReadDocument fills in the values afterwards and a
  // later clear would wipe them. A merge adds to the current model, so its values stay.
  void OnBeginOpenDocument(CRhinoDoc&, const wchar_t*, bool p_merge, bool) override {
    if (!p_merge) clear();
  }

 private:
  static void clear() { attribute::sdk::Project::Get_Instance()->set_attributeValues({}); }
} g_reset;

}  // namespace

PF_PLUGIN_EXPORTS(L"ProjectProbe", L"3A7D2C10-5E4B-4C21-9F31-6A124410205C", "1.0",
                  L"Tubewright test team")

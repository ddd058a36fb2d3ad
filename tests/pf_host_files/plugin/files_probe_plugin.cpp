// A plug-in that keeps a record in model files: WriteDocument writes a number and the mode,
// ReadDocument reads them back. Both print what they do, and a watcher prints the open and
// save events, so the transcript shows where the records are read and written.
#include <platform/rhino.h>

#include <string>

namespace {

// The same id stands as text in PF_PLUGIN_EXPORTS at the end, so the two must change together.
constexpr ON_UUID g_plugInId = {
    0x6E1C4F22, 0x8B3D, 0x4E9F, {0xAC, 0x12, 0x3D, 0x44, 0x55, 0x66, 0x77, 0x02}};

const char* readMode(const CRhinoFileReadOptions& p_options) {
  switch (p_options.Mode()) {
    case CRhinoFileReadOptions::open_mode:
      return "open";
    case CRhinoFileReadOptions::import_mode:
      return "import";
    case CRhinoFileReadOptions::insert_mode:
      return "insert";
    default:
      return "paste";
  }
}

// The word returned here is printed and also stored in the record, so changing one changes what
// later reads of new files print.
const char* writeMode(const CRhinoFileWriteOptions& p_options) {
  switch (p_options.Mode()) {
    case CRhinoFileWriteOptions::save_mode:
      return "save";
    case CRhinoFileWriteOptions::export_mode:
      return "export";
    default:
      return "clipboard";
  }
}

class FilesProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"FilesProbe"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }

  int WriteDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                    const CRhinoFileWriteOptions& p_options) override {
    // Counted before the write, so the printed number and the stored one agree and the first
    // record holds 1. A write that then fails has still used up its number.
    ++a_writes;
    RhinoApp().Print("FilesProbe WriteDocument %s %d\n", writeMode(p_options), a_writes);
    // The number goes first and the string second, the order in which ReadDocument takes them
    // back. If the number fails, the string is not tried and the result is 0.
    return p_archive.WriteInt(a_writes) && p_archive.WriteString(ON_String(writeMode(p_options)))
               ? 1
               : 0;
  }
  int ReadDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                   const CRhinoFileReadOptions& p_options) override {
    int l_number = 0;
    ON_String l_mode;
    // A failed read returns before the print, so the transcript then has no ReadDocument line.
    if (!p_archive.ReadInt(&l_number) || !p_archive.ReadString(l_mode)) return 0;
    // Two modes appear here: how the file is being read now, then how it was written. A first save
    // that is later imported prints "import 1 save".
    RhinoApp().Print("FilesProbe ReadDocument %s %d %s\n", readMode(p_options), l_number,
                     static_cast<const char*>(l_mode));
    return 1;
  }

 private:
  // Lives as long as the static g_plugIn, across documents; ReadDocument does not set it back to
  // the number it read.
  int a_writes = 0;
} g_plugIn;

class FileEventPrinter : public CRhinoEventWatcher {
 public:
  // The static g_printer registers and enables itself while the module's statics are built;
  // nothing else here switches it on.
  FileEventPrinter() {
    Register();
    Enable(true);
  }
  void OnBeginOpenDocument(CRhinoDoc&, const wchar_t*, bool p_merge, bool) override {
    RhinoApp().Print("FilesProbe OnBeginOpenDocument%s\n", p_merge ? " merge" : "");
  }
  void OnEndOpenDocument(CRhinoDoc&, const wchar_t*, bool p_merge, bool) override {
    RhinoApp().Print("FilesProbe OnEndOpenDocument%s\n", p_merge ? " merge" : "");
  }
  // Printed among the other lines, so the transcript shows whether objects arrive before or after
  // the record is read.
  void OnAddObject(CRhinoDoc&, CRhinoObject& p_object) override {
    RhinoApp().Print("FilesProbe OnAddObject #%d\n",
                     static_cast<int>(p_object.RuntimeSerialNumber()));
  }
  void OnBeginSaveDocument(CRhinoDoc&, const wchar_t*, bool) override {
    RhinoApp().Print("FilesProbe OnBeginSaveDocument\n");
  }
  void OnEndSaveDocument(CRhinoDoc&, const wchar_t*, bool) override {
    RhinoApp().Print("FilesProbe OnEndSaveDocument\n");
  }
} g_printer;

}  // namespace

PF_PLUGIN_EXPORTS(L"FilesProbe", L"6E1C4F22-8B3D-4E9F-AC12-3D4455667702", "1.0",
                  L"Tubewright test team")

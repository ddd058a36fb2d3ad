// Built-in commands on model files and the clipboard: New, Open, Save, Import,
// CopyToClipboard, Paste.
#include <platform/host/builtins.h>

#include "builtin_command.h"
#include "host_state.h"

#include <platform/host/app.h>
#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/events.h>
#include <platform/host/get.h>
#include <platform/host/modelfile.h>
#include <platform/host/pfhost.h>
#include <platform/host/script.h>
#include <platform/on/string.h>
#include <platform/ui/file_dialog.h>

#include <filesystem>
#include <optional>

namespace pf {

namespace {

// Closes the active document (OnCloseDocument) and makes a new empty one, firing no
// OnNewDocument: the caller fills it and fires its own events.
CRhinoDoc* freshDocument() {
  // Null tells openModel that no started host exists; nothing has been closed or muted by then.
  Host* l_host = Host::current();
  if (!l_host || !l_host->started()) return nullptr;
  // The close event is fired by hand while the watchers can still hear it. The one newDocument
  // fires for the same document falls in the muted stretch, so they are not told twice.
  if (CRhinoDoc* l_old = l_host->doc()) Events::closeDocument(*l_old);
  // The host's new document fires close and new; the watchers are muted meanwhile.
  std::vector<CRhinoEventWatcher*> l_muted;
  // Only watchers that are enabled now are remembered, so one that was already disabled stays
  // disabled when the list is switched back on.
  for (CRhinoEventWatcher* l_watcher : Events::registered())
    if (l_watcher->IsEnabled()) {
      l_watcher->Enable(false);
      l_muted.push_back(l_watcher);
    }
  // Both ways out of newDocument must enable the remembered watchers again. Without the catch, an
  // exception would leave them deaf to every later event.
  try {
    l_host->newDocument();
  } catch (...) {
    for (CRhinoEventWatcher* l_watcher : l_muted) l_watcher->Enable(true);
    throw;
  }
  for (CRhinoEventWatcher* l_watcher : l_muted) l_watcher->Enable(true);
  // The document is asked for again because newDocument has replaced the one l_old pointed to.
  return l_host->doc();
}

// A file name from the command line: success with the path, or the getter's result.
CRhinoCommand::result getPath(const wchar_t* p_prompt, bool p_acceptNothing, std::string& p_path) {
  PathGetter l_get;
  l_get.SetCommandPrompt(p_prompt);
  l_get.AcceptNothing(p_acceptNothing);
  switch (l_get.GetString()) {
    case CRhinoGet::string:
      p_path = pathText(l_get.String());
      // An empty path counts as no answer. Save then falls back to the document's own path, while
      // Open and Import end with nothing.
      return p_path.empty() ? CRhinoCommand::nothing : CRhinoCommand::success;
    case CRhinoGet::nothing:
      return CRhinoCommand::nothing;
    default:
      return CRhinoCommand::cancel;
  }
}

// Reads an optional closing Enter.
void takeEnter() {
  // The getter's result is dropped on purpose of the callers: the file work is already done, so
  // Import and Export succeed however this prompt ends.
  CRhinoGetOption l_get;
  l_get.SetCommandPrompt(L"Press Enter when done");
  l_get.AcceptNothing(true);
  l_get.GetOption();
}

class NewCommand : public BuiltIn {
 public:
  NewCommand() : BuiltIn(L"New", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0001", false) {}
  result RunCommand(const CRhinoCommandContext&) override {
    Host* l_host = Host::current();
    if (!l_host || !l_host->started()) return failure;
    // Unlike freshDocument, this leaves the watchers enabled, so they hear the close and new
    // events that the host fires itself.
    l_host->newDocument();
    return success;
  }
};

// Gets a path from the dialog or the command line and leaves the rest to openModel, which reads
// the file before it gives up the current document.
class OpenCommand : public BuiltIn {
 public:
  OpenCommand() : BuiltIn(L"Open", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0002", false) {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    std::string l_path;
    result l_got =
        p_context.IsInteractive() ? askPath(l_path) : getPath(L"File to open", false, l_path);
    if (l_got != success) return l_got;
    return openModel(l_path) ? success : failure;
  }

 private:
  // The file dialog (a file that does not exist is refused).
  static result askPath(std::string& p_path) {
    CRhinoUiFileDialog l_dialog(TRUE, L"3dm", nullptr, OFN_FILEMUSTEXIST,
                                L"Model files (*.3dm)|*.3dm");
    if (l_dialog.DoModal() != IDOK) return cancel;
    // The dialog's path is only converted to UTF-8; it does not go through pathText, so its
    // separators stay as the dialog gave them.
    p_path = wideToUtf8(l_dialog.GetPathName().Std());
    return success;
  }
};

// Writes the document to the path typed, or on Enter to the path the document already has. The
// path given becomes the document's path, so a later Enter saves to the same file.
class SaveCommand : public BuiltIn {
 public:
  SaveCommand() : BuiltIn(L"Save", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0003") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    std::string l_path;
    result l_got = getPath(L"File to save. Press Enter for the current file", true, l_path);
    if (l_got == cancel) return cancel;
    if (l_got == nothing) {
      l_path = ModelFile::documentPath(l_doc);
      if (l_path.empty()) {
        note("the document is untitled: Save needs a file name");
        return failure;
      }
    }
    FaultPlan l_plan;
    // The fault is taken once the path is settled, so a cancelled or untitled Save leaves it
    // armed. Taking it also clears it, so it applies to one save, whether or not that save
    // succeeds.
    if (unsigned long long l_fault = takeSaveFault()) l_plan.failCall = l_fault;
    if (!ModelFile::save(l_doc, l_path, CRhinoFileWriteOptions(CRhinoFileWriteOptions::save_mode),
                         l_plan))
      return failure;
    // The path and the modified flag change only after a successful write. A failed save leaves
    // the document marked as it was and tied to its old file.
    ModelFile::setDocumentPath(l_doc, l_path);
    l_doc.SetModifiedFlag(false);
    return success;
  }
};

class ImportCommand : public BuiltIn {
 public:
  ImportCommand() : BuiltIn(L"Import", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0004") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    std::string l_path;
    result l_got = getPath(L"File to import", false, l_path);
    if (l_got != success) return l_got;
    // The whole file is parsed before the document is touched, so a refused file changes nothing.
    // readModel has already reported the reason.
    std::optional<ModelImage> l_image = readModel(l_path);
    if (!l_image) return failure;
    // This records that the file was read, not that its objects were added: it is written even if
    // the replay below turns out incomplete.
    recordMessage("read " + l_path + " ok");
    bool l_complete = true;
    ModelFile::replay(*l_image, *p_context.Document(),
                      CRhinoFileReadOptions(CRhinoFileReadOptions::import_mode),
                      utf8ToWide(l_path).c_str(), &l_complete);
    // Import adds to a document that already has content, so a partial replay is rolled back.
    // openModel, which fills a new document, keeps what was added.
    if (!l_complete) {
      rollBack(*p_context.Document());
      return failure;
    }
    takeEnter();
    return success;
  }
};

// -_Export [_GeometryOnly=_No|_Yes] "PATH" _Enter: the selection written as a model file with
// the save events (export mode); geometry only writes no user data and no plug-in records.
class ExportCommand : public BuiltIn {
 public:
  ExportCommand() : BuiltIn(L"Export", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0041", false) {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    if (l_doc.SelectedObjects().empty()) {
      note("nothing is selected: Export needs a selection");
      return failure;
    }
    // Declared outside the loop because each round makes a new getter; the toggle's value has to
    // outlive the getter that changed it.
    bool l_geometryOnly = false;
    std::string l_path;
    for (;;) {
      PathGetter l_get;
      l_get.SetCommandPrompt(L"File to export");
      l_get.AddCommandOptionToggle(
          CRhinoCommandOptionName(L"GeometryOnly"), CRhinoCommandOptionValue(L"No"),
          CRhinoCommandOptionValue(L"Yes"), l_geometryOnly, &l_geometryOnly);
      CRhinoGet::result const l_result = l_get.GetString();
      // A toggled option answers the prompt without a path, so the path is asked for again. Given
      // _GeometryOnly=_Yes and then a path, the loop runs twice.
      if (l_result == CRhinoGet::option) continue;
      if (l_result != CRhinoGet::string) return cancel;
      l_path = pathText(l_get.String());
      if (l_path.empty()) return cancel;
      break;
    }
    // A default FaultPlan is passed, so a fault armed for Save stays armed. The document's path
    // and modified flag are left alone, since an export is not a save of the document.
    if (!ModelFile::save(l_doc, l_path, CRhinoFileWriteOptions(CRhinoFileWriteOptions::export_mode),
                         FaultPlan(), l_geometryOnly))
      return failure;
    takeEnter();
    return success;
  }
};

// Writes the document in clipboard mode to an archive in memory and keeps the bytes for Paste to
// parse.
class CopyToClipboardCommand : public BuiltIn {
 public:
  CopyToClipboardCommand() : BuiltIn(L"CopyToClipboard", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0005") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    if (l_doc.SelectedObjects().empty()) return nothing;
    MemoryArchive l_archive;
    try {
      // Writing can fail in two ways, by returning false or by throwing ModelFileError. Both end
      // in a note and a failure, with a general text when the archive holds no first error.
      if (!ModelFile::write(l_doc, l_archive,
                            CRhinoFileWriteOptions(CRhinoFileWriteOptions::clipboard_mode), L"")) {
        note("the clipboard could not be written: " + (l_archive.FirstError()
                                                           ? l_archive.FirstError()->text()
                                                           : std::string("write failed")));
        return failure;
      }
    } catch (ModelFileError const& l_error) {
      note(std::string("the clipboard could not be written: ") + l_error.what());
      return failure;
    }
    // The clipboard is replaced as the last step, so an empty selection or a failed write leaves
    // its earlier content for Paste.
    ModelFile::clipboard() = l_archive.takeBytes();
    return success;
  }
};

class PasteCommand : public BuiltIn {
 public:
  PasteCommand() : BuiltIn(L"Paste", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0006") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    if (ModelFile::clipboard().empty()) return nothing;
    ModelImage l_image;
    try {
      // Parsing comes before UnselectAll, so a clipboard that cannot be read leaves the selection
      // as it was.
      l_image = ModelFile::parse(ModelFile::clipboard(), "clipboard");
    } catch (ModelFileError const& l_error) {
      note(std::string("the clipboard cannot be read: ") + l_error.what());
      return failure;
    }
    CRhinoDoc& l_doc = *p_context.Document();
    l_doc.UnselectAll();
    bool l_complete = true;
    ModelFile::replay(l_image, l_doc, CRhinoFileReadOptions(CRhinoFileReadOptions::paste_mode), L"",
                      &l_complete);
    if (!l_complete) {
      rollBack(l_doc);
      return failure;
    }
    return success;
  }
};

// The commands are built during static initialisation, in this order; each constructor passes its
// name and id to BuiltIn.
NewCommand g_new;
OpenCommand g_open;
SaveCommand g_save;
ImportCommand g_import;
ExportCommand g_export;
CopyToClipboardCommand g_copyToClipboard;
PasteCommand g_paste;

// Registers the save-write fault during static initialisation. The handler takes one whole number
// from 1 up: 3 arms call 3, while 0 is too small and 2.5 fails because it turns into 2 and no
// longer compares equal.
struct FaultRegistration {
  FaultRegistration() {
    registerFault(
        "save-write", [](std::vector<std::wstring> const& p_words, std::string const& p_where) {
          double l_n = 0;
          // Below 2^64, so that the conversion is defined.
          if (p_words.size() != 1 || !parseNumber(p_words[0], l_n) || l_n < 1 ||
              l_n >= 18446744073709551616.0 ||
              l_n != static_cast<double>(static_cast<unsigned long long>(l_n)))
            throw ScriptSyntaxError(p_where, "@fault save-write needs a call number from 1");
          // The number waits in the host state until takeSaveFault collects it; a second directive
          // before then overwrites the first.
          HostState::get().saveFault = static_cast<unsigned long long>(l_n);
        });
  }
} g_faultRegistration;

}  // namespace

// Turns the reader's exceptions into an empty result plus a reported reason, so callers need only
// test the optional. p_reason may be null and is left untouched on success.
std::optional<ModelImage> readModel(const std::string& p_path, std::string* p_reason) {
  std::string l_reason;
  try {
    return ModelFile::parseFile(p_path);
  } catch (ModelFileError const& l_error) {
    // This text is used as it stands; the handler below adds the path in front, because a general
    // exception need not name the file.
    l_reason = l_error.what();
  } catch (std::exception const& l_error) {
    l_reason = std::string("cannot read ") + p_path + ": " + l_error.what();
  }
  HostState::get().message("read " + p_path + " refused " + pf::quoted(l_reason), l_reason);
  if (p_reason) *p_reason = l_reason;
  return std::nullopt;
}

// Null gives an empty string. Backslashes become slashes, so models\a.3dm and models/a.3dm yield
// the same text.
std::string pathText(const wchar_t* p_text) {
  std::wstring l_path = p_text ? p_text : L"";
  for (wchar_t& l_char : l_path)
    if (l_char == L'\\') l_char = L'/';
  return wideToUtf8(l_path);
}

CRhinoGet::result PathGetter::acceptToken(const std::wstring& p_token) {
  // A path is never empty.
  if (isEnter(p_token) && !a_hasDefault) return no_result;
  // An unquoted token that starts with -, _ or ! is refused as a path. A file whose name starts
  // that way has to be quoted: "_part.3dm" gets past this test, _part.3dm does not.
  if (!isEnter(p_token) && !isQuoted(p_token) && !p_token.empty() &&
      (p_token[0] == L'-' || p_token[0] == L'_' || p_token[0] == L'!'))
    return no_result;
  return CRhinoGetString::acceptToken(p_token);
}

unsigned long long takeSaveFault() {
  // A reference, so that the reset below clears the stored number itself. Zero means that no fault
  // is armed.
  unsigned long long& l_saveFault = HostState::get().saveFault;
  const unsigned long long l_fault = l_saveFault;
  l_saveFault = 0;
  return l_fault;
}

bool openModel(const std::string& p_path, std::string* p_reason) {
  // Reading comes first: if the file is refused, the current document has not been closed yet.
  std::optional<ModelImage> l_image = readModel(p_path, p_reason);
  if (!l_image) return false;
  CRhinoDoc* l_doc = freshDocument();
  if (!l_doc) {
    note("no host to open " + p_path + " in");
    if (p_reason) *p_reason = "no host to open it in";
    return false;
  }
  // The path is set before the replay, so code that runs during the replay already finds the
  // document under its file's path.
  ModelFile::setDocumentPath(*l_doc, p_path);
  bool l_complete = true;
  ModelFile::replay(*l_image, *l_doc, CRhinoFileReadOptions(CRhinoFileReadOptions::open_mode),
                    utf8ToWide(p_path).c_str(), &l_complete);
  recordMessage("read " + p_path + " ok");
  if (!l_complete && p_reason) *p_reason = "some of its objects could not be added";
  // False can also mean that the document is open but lacks some objects. The old document is gone
  // by then, so there is nothing to return to.
  return l_complete;
}

}  // namespace pf

#include "ManipulationEventWatcher.h"

#include <string>
#include <utility>

#include "PipingElementUD.h"
#include "UserData.h"
#include "assembling/Links.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "tracekit/File.h"

namespace tw {

bool ManipulationEventWatcher::a_UndoRequested = false;
bool ManipulationEventWatcher::a_Pasting = false;
bool ManipulationEventWatcher::a_CopyingToClipboard = false;
bool UnitManager::IsConverting = false;

namespace {

// The link library reads the paste and undo flags through these predicates.
struct FlagsToLinks {
  FlagsToLinks() {
    assembling::CopyPaste::Set_PastingPredicate([] { return ManipulationEventWatcher::a_Pasting; });
    assembling::Manipulation::Set_UndoPredicate(
        [] { return ManipulationEventWatcher::a_UndoRequested; });
  }
} const g_flagsToLinks;

}  // namespace

void ManipulationEventWatcher::OnBeginCommand(const CRhinoCommand& p_command,
                                              const CRhinoCommandContext&) {
  try {
    std::wstring const l_name = p_command.EnglishCommandName();
    if (l_name == L"CopyToClipboard")
      a_CopyingToClipboard = true;
    else if (l_name == L"Options")
      UnitManager::IsConverting = true;
    else if (l_name == L"Paste")
      a_Pasting = true;
  } catch (...) {
    hostkit::alert(unknownExceptionText("src\\ManipulationEventWatcher", __LINE__).c_str());
  }
}

void ManipulationEventWatcher::OnEndCommand(const CRhinoCommand& p_command,
                                            const CRhinoCommandContext& p_context,
                                            CRhinoCommand::result) {
  try {
    if (a_UndoRequested) {
      std::wstring const l_name = p_command.EnglishCommandName();
      hostkit::alert((L"Undoing Command '" + l_name + L"'.\n").c_str());
      hostkit::Doc l_doc(p_context.m_doc);
      l_doc.undo();
      l_doc.unselectAll();
      l_doc.redraw();
    }
  } catch (...) {
    hostkit::alert(unknownExceptionText("src\\ManipulationEventWatcher", __LINE__).c_str());
  }
  a_UndoRequested = false;
  a_CopyingToClipboard = false;
  a_Pasting = false;
  UnitManager::IsConverting = false;
  assembling::clearDuplicatedIds();
}

void ManipulationEventWatcher::OnAddObject(CRhinoDoc&, CRhinoObject& p_object) {
  try {
    PipingElementUD::FixUserDataId(&p_object);
    UserData* const l_data = UserData::Get(&p_object);
    if (!l_data) return;
    ON_UUID const l_old = l_data->get_ownerId();
    l_data->set_owner(&p_object);
    if (a_Pasting) assembling::addDuplicatedId(std::make_pair(l_old, l_data->get_ownerId()));
  } catch (...) {
    hostkit::alert(unknownExceptionText("src\\ManipulationEventWatcher", __LINE__).c_str());
  }
}

void ManipulationEventWatcher::OnEndOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool,
                                                 bool) {
  try {
    traceFile() << L"Document opened: " << (p_filename ? p_filename : L"") << L"\n";
    hostkit::Doc l_doc(p_doc);
    bool const l_restored =
        assembling::restorePendingLinks([&l_doc](ON_UUID const& p_id) -> assembling::Assemblable* {
          return UserData::Get(l_doc.lookup(p_id));
        });
    if (!l_restored && !a_Pasting)
      hostkit::alert(L"An error occurred when trying to connect piping elements.");
  } catch (...) {
    hostkit::alert(unknownExceptionText("src\\ManipulationEventWatcher", __LINE__).c_str());
  }
}

}  // namespace tw

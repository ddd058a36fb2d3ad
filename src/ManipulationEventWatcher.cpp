/*
 * Follows the host's document, command, undo and object events to keep the connections between
 * piping objects consistent. Begin and end events work in pairs: a_commands and a_reads are stacks
 * pushed at the beginning and popped at the end, and flags such as copying, pasting or undoing
 * last until a command ends. The object events in between read these flags to update ownership and
 * to record changed objects. OnEndCommand then settles the outcome: it rolls back a failed plug-in
 * command or a foreign command that broke a connection, and clears the shared state.
 */
#include "ManipulationEventWatcher.h"

#include <cstdio>
#include <list>
#include <string>
#include <utility>

#include <platform/ui/rhino_ui.h>

#include "Circle.h"
#include "ConnectionCircle.h"
#include "DataIO.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "TubewrightPlugIn.h"
#include "UserData.h"
#include "assembling/Links.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"
#include "info/ComponentInfo.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "on/Circle.h"
#include "tracekit/File.h"

namespace tw {

// Static, so that the predicates below can read the first two flags without a watcher object.
bool ManipulationEventWatcher::a_UndoRequested = false;
bool ManipulationEventWatcher::a_Pasting = false;
bool ManipulationEventWatcher::a_CopyingToClipboard = false;

namespace {

// The link library reads the paste and undo flags through these predicates.
struct FlagsToLinks {
  // Runs when the module's namespace-scope objects are constructed, so no setup call is needed.
  // The predicates read the flags at each call and so see later changes.
  FlagsToLinks() {
    assembling::CopyPaste::Set_PastingPredicate([] { return ManipulationEventWatcher::a_Pasting; });
    assembling::Manipulation::Set_UndoPredicate(
        [] { return ManipulationEventWatcher::a_UndoRequested; });
  }
} const g_flagsToLinks;

char const g_source[] = "src\\ManipulationEventWatcher";

// An assertion shows its text, anything else the catch-all text.
void alertUnknown(int p_line) { hostkit::alertFailure(g_source, p_line); }

bool isPlugInCommand(CRhinoCommand const& p_command) {
  CRhinoPlugIn const* const l_plugIn = p_command.PlugIn();
  // Without the null test, a command that has no plug-in would match while a_Instance is null as
  // well.
  return l_plugIn && l_plugIn == TubewrightPlugIn::a_Instance;
}

// The open undo record holds an action: the running command changed the document, through the
// plug-in's document wrapper or not (host scripts, imported definitions).
bool recordsChanges(CRhinoDoc const& p_doc) {
  CRhinoUndoRecord const* const l_record = p_doc.CurrentUndoRecord();
  return l_record && !l_record->IsEmpty();
}

}  // namespace

ManipulationEventWatcher::ManipulationEventWatcher() = default;
ManipulationEventWatcher::~ManipulationEventWatcher() = default;

void ManipulationEventWatcher::OnCloseDocument(CRhinoDoc&) {
  PipeUD::a_PipesWithoutClass = false;
  // Only the states 1 and 2 fall back to 0; another value outlives the document.
  if (info::ComponentInfo::a_MissingState == 1 || info::ComponentInfo::a_MissingState == 2)
    info::ComponentInfo::a_MissingState = 0;
}

void ManipulationEventWatcher::OnNewDocument(CRhinoDoc&) {
  info::PipeInfo::a_Counter = 0;
  info::ElbowInfo::a_Counter = 0;
  info::ComponentInfo::a_Counter = 0;
}

void ManipulationEventWatcher::OnBeginOpenDocument(CRhinoDoc&, const wchar_t* p_filename, bool,
                                                   bool) {
  // Exceptions end in an alert here instead of passing into the host that made the call.
  try {
    // A read counts as the plug-in's own when no command runs, when Open is the only one running,
    // or during a paste. An import, or an Open nested in another command, gets false.
    bool const l_ours =
        a_commands.empty() || (a_commands.size() == 1 && a_commands.back() == L"Open") || a_Pasting;
    // Pushed before BeginRead, so that the matching end event finds its entry even if BeginRead
    // throws.
    a_reads.push_back(l_ours);
    if (l_ours) DataIO::BeginRead(p_filename ? p_filename : L"");
  } catch (...) {
    alertUnknown(__LINE__);
  }
}

void ManipulationEventWatcher::OnEndOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool,
                                                 bool) {
  try {
    traceFile() << L"Document opened: " << (p_filename ? p_filename : L"") << L"\n";
    hostkit::Doc l_doc(p_doc);
    // The links refer to objects by id; the lambda turns each id into the model data of the object
    // now in the document.
    bool const l_restored =
        assembling::restorePendingLinks([&l_doc](ON_UUID const& p_id) -> assembling::Assemblable* {
          return UserData::Get(l_doc.lookup(p_id));
        });
    if (!l_restored && !a_Pasting)
      hostkit::alert(L"An error occurred when trying to connect piping elements.");
    // Piping objects without a readable block of model data have lost their connections.
    if (!a_reads.empty() && a_reads.back() && !a_Pasting && !DataIO::BlockRead() &&
        !DataIO::HasNoPipingReadObjects())
      DataIO::AlertBlockNotFound();
  } catch (...) {
    alertUnknown(__LINE__);
  }
  // The read of this open (or paste) ends here, whatever happened.
  if (!a_reads.empty()) {
    // Only a read that was begun as the plug-in's own is ended, but the entry is popped in either
    // case to keep nested opens paired.
    if (a_reads.back()) DataIO::EndRead();
    a_reads.pop_back();
  }
}

void ManipulationEventWatcher::OnBeginCommand(const CRhinoCommand& p_command,
                                              const CRhinoCommandContext& p_context) {
  try {
    ON_wString const l_name = p_command.EnglishCommandName();
    traceFile() << L"BeginCommand '" << l_name.Array() << L"'\n";
    // Undo, redo and the plug-in's own commands change connected objects legitimately, so their
    // changes must not count as foreign manipulation. OnEndCommand switches recording on again.
    if (a_undoing || a_redoing || isPlugInCommand(p_command))
      assembling::Manipulation::Set_Recording(false);
    // Tested before the push below, so an empty stack means the outermost command. The snapshot
    // lets OnEndCommand restore the counters and pages if the command fails.
    if (a_commands.empty() && isPlugInCommand(p_command)) {
      hostkit::Doc l_doc(p_context.m_doc);
      a_start = CommandStart{info::ElbowInfo::a_Counter, info::PipeInfo::a_Counter,
                             info::ComponentInfo::a_Counter, l_doc.getPageViews().size()};
    }
    a_commands.push_back(l_name);
    if (l_name == L"Copy")
      a_copying = true;
    else if (l_name == L"CopyToClipboard")
      a_CopyingToClipboard = true;
    else if (l_name == L"Options")
      UnitManager::Set_Converting(true);
    else if (l_name == L"Paste")
      a_Pasting = true;
  } catch (...) {
    alertUnknown(__LINE__);
  }
}

void ManipulationEventWatcher::OnEndCommand(const CRhinoCommand& p_command,
                                            const CRhinoCommandContext& p_context,
                                            CRhinoCommand::result p_result) {
  try {
    ON_wString const l_name = p_command.EnglishCommandName();
    traceFile() << L"EndCommand '" << l_name.Array() << L"'\n";
    // clang-format off
    TW_ASSERT(a_commands.empty() || l_name == a_commands.back());
    // clang-format on
    hostkit::Doc l_doc(p_context.m_doc);
    bool const l_ours = isPlugInCommand(p_command);
    // The command is still on the stack here, so a size of 1 means that no other command encloses
    // it.
    bool const l_outermost = a_commands.size() == 1;
    std::optional<CommandStart> l_start;
    // Swapping empties a_start, so the snapshot cannot be applied a second time by a later
    // command.
    if (l_ours && l_outermost) l_start.swap(a_start);
    // A command that did nothing has nothing to keep either.
    bool const l_failed = p_result == CRhinoCommand::cancel || p_result == CRhinoCommand::failure ||
                          p_result == CRhinoCommand::nothing;
    // Runs while recording is still off, so the rollback does not count as manipulation. A nested
    // plug-in command is undone only when it reports a change followed by failure; the outermost
    // one also when it failed and the undo record holds an action.
    if (l_ours && (hostkit::Command::HasChangedThenFailed(&p_command) ||
                   (l_outermost && l_failed && recordsChanges(p_context.m_doc))))
      l_doc.undo();
    // With two pages at the start and four now, the last two are closed, which relies on new pages
    // standing at the end of the list.
    if (l_start && l_failed) {
      // The pages the command made go with it; the names it drew are drawn again.
      for (std::list<CRhinoPageView*> l_pages = l_doc.getPageViews();
           l_pages.size() > l_start->a_pages; l_pages.pop_back())
        l_doc.closeView(l_pages.back());
      info::ElbowInfo::a_Counter = l_start->a_elbows;
      info::PipeInfo::a_Counter = l_start->a_pipes;
      info::ComponentInfo::a_Counter = l_start->a_components;
    }
    if (l_name == L"Intersect") {
      cleanIntersection(p_context.m_doc, p_context.m_style == CRhinoCommandContext::script_ui);
    } else if (l_name == L"PointsOn") {
      bool l_found = false;
      for (PipingObjectIt<PipingElementUD> l_it(p_context.m_doc, 0); l_it.get_object();
           l_it.next()) {
        CRhinoObject* const l_object = l_it.get_object();
        if (l_object->GripsOn() == 0) continue;
        l_object->EnableGrips(false);
        l_found = true;
      }
      // The alert is created at the first need and kept, so later commands show the same instance.
      if (l_found) {
        if (!a_gripAlert)
          a_gripAlert.reset(new hostkit::HidableAlert(L"Grip use on piping objects is forbidden"));
        a_gripAlert->show();
        l_doc.redraw();
      }
    }
    // The undo or redo has already restored a former state, so neither branch looks at recorded
    // manipulations; both switch recording back on.
    if (a_undoing) {
      l_doc.unselectAll();
      l_doc.redraw();
      assembling::Manipulation::Set_Recording(true);
    } else if (a_redoing || l_ours) {
      assembling::Manipulation::Set_Recording(true);
    } else if (assembling::manipulatedCount() != 0) {
      // A foreign command changed a connected object without all of its neighbours.
      assembling::clearManipulated();
      hostkit::alert(
          L"You have tried to delete or transform a connected piping object without changing "
          L"his neighbours.");
      // Leaves the undo to the common block below. The flag stays raised until after that undo, so
      // the link library's predicate can see it meanwhile.
      a_UndoRequested = true;
    }
    if (a_UndoRequested) {
      wchar_t l_text[512];
      std::swprintf(l_text, sizeof l_text / sizeof *l_text, L"Undoing Command '%ls'.\n",
                    l_name.Array());
      hostkit::alert(l_text);
      // Recording is off during the undo, or the restored objects would be recorded as manipulated
      // in turn.
      assembling::Manipulation::Set_Recording(false);
      l_doc.undo();
      assembling::Manipulation::Set_Recording(true);
      l_doc.unselectAll();
      l_doc.redraw();
    }
  } catch (...) {
    alertUnknown(__LINE__);
  }
  // The command's context ends with it, also after a failure above.
  a_UndoRequested = false;
  a_undoing = false;
  a_redoing = false;
  a_CopyingToClipboard = false;
  a_Pasting = false;
  assembling::clearDuplicatedIds();
  // A copy whose partner was not copied by this command stays free.
  assembling::clearCloneIndex();
  // What a refused or accepted command left to change is forgotten with it.
  assembling::clearManipulated();
  UnitManager::Set_Converting(false);
  UnitManager::reset();
  a_copying = false;
  // Popped last, since the code above compares with the top of the stack and its size.
  if (!a_commands.empty()) a_commands.pop_back();
}

void ManipulationEventWatcher::OnAddObject(CRhinoDoc&, CRhinoObject& p_object) {
  try {
    // Each added object is noted during a read, with or without piping data, because this comes
    // before the early return.
    if (DataIO::IsReading()) DataIO::AddReadObject(&p_object);
    PipingElementUD::FixUserDataId(&p_object);
    UserData* const l_data = UserData::Get(&p_object);
    if (!l_data) return;
    if (a_copying) l_data->onCopied();
    // The former id must be read before set_owner replaces it; a paste needs the pair of old and
    // new ids to match the pasted objects with their originals.
    ON_UUID const l_old = l_data->get_ownerId();
    l_data->set_owner(&p_object);
    if (a_Pasting) assembling::addDuplicatedId(std::make_pair(l_old, l_data->get_ownerId()));
  } catch (...) {
    alertUnknown(__LINE__);
  }
}

void ManipulationEventWatcher::OnDeleteObject(CRhinoDoc&, CRhinoObject& p_object) {
  try {
    // An object deleted during a read must leave the list, which would otherwise keep a pointer to
    // it.
    if (DataIO::IsReading()) DataIO::DropReadObject(&p_object);
    if (UserData* const l_data = UserData::Get(&p_object)) assembling::recordManipulated(l_data);
  } catch (...) {
    alertUnknown(__LINE__);
  }
}

// Only raises the flags; OnBeginCommand and OnEndCommand read them, and the end of the command
// clears them.
void ManipulationEventWatcher::UndoEvent(undo_event p_event, unsigned int, const CRhinoCommand*) {
  // Other codes than these (recording, end of undo or redo, purge) change nothing here.
  if (p_event == begin_undo)
    a_undoing = true;
  else if (p_event == begin_redo)
    a_redoing = true;
}

// Deletes those selected intersection results that coincide with the circle of an existing
// connection. The selection is taken as the command's output, so this must run before anything
// else changes it. Scripted runs delete in the same way but show no summary.
void cleanIntersection(CRhinoDoc& p_doc, bool p_scripted) {
  hostkit::Doc l_doc(p_doc);
  int l_results = 0;
  int l_circles = 0;
  int l_suppressed = 0;
  bool l_collected = false;
  PipingElementUD::CCs l_linked;
  CRhinoObjectIterator l_it(p_doc, CRhinoObjectIterator::normal_or_locked_objects);
  l_it.EnableSelectedFilter();
  // Collected first, because the loop below deselects and deletes objects, which would disturb an
  // iterator that filters by selection.
  std::vector<CRhinoObject*> l_selected;
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    l_selected.push_back(l_object);
  for (CRhinoObject* l_object : l_selected) {
    ++l_results;
    ON_Circle l_circle;
    if (!on::Circle::IsCircle(l_object->Geometry(), l_circle)) continue;
    ++l_circles;
    // The linked circles are gathered once, at the first circle found; without one the summary
    // reports 0 connected circles.
    if (!l_collected) {
      PipingElementUD::LinkedCCs(l_linked);
      l_collected = true;
    }
    for (ConnectionCircle* l_cc : l_linked) {
      // Any result other than Different counts as a match.
      if (on::Circle::Compare(l_cc->circle.onCircle(), l_circle) == on::Circle::Different) continue;
      int const l_status = l_object->Select(false, true, true, false);
      // clang-format off
      TW_ASSERT(l_status == 0);
      // clang-format on
      l_doc.deleteObject(l_object);
      ++l_suppressed;
      // The object is gone after the deletion, so it must not be compared again, and it counts as
      // suppressed only once.
      break;
    }
  }
  if (p_scripted) return;
  char l_text[256];
  std::snprintf(l_text, sizeof l_text,
                "%d results\n%d connection circles\n%d connected circles\n%d suppressed results",
                l_results, l_circles, static_cast<int>(l_linked.size()), l_suppressed);
  RhinoMessageBox(l_text, "", MB_OK);
}

}  // namespace tw

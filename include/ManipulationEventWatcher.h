#pragma once
// tw::ManipulationEventWatcher: follows the host's commands and object and document events and
// keeps the piping network whole through what foreign commands do to it.
//
// - It keeps the stack of the running host commands and the process-wide flags of the running
//   command ("Copy", "CopyToClipboard", "Paste", "Options"), all cleared when a command ends.
// - Objects that a foreign command deletes (or replaces by a transformed copy) are recorded;
//   when the command ends with a connected object changed without every object joined to it,
//   the command is undone. Any requested undo is carried out at the end of the command.
// - An outermost command of the plug-in that fails, is cancelled or does nothing leaves the
//   document and the plug-in's model data as they were: its undo record is undone (also what
//   host scripts and imports recorded), the pages it made are closed and the element name
//   counters are given back.
// - An added object's piping data takes the object as its owner and the object's id (while
//   pasting, the pair of ids is recorded); a copy made by "Copy" is marked.
// - After "PointsOn" grips of piping objects are switched off; after "Intersect" the result
//   circles that trace joints are deleted.
// - Around an open (or a paste) it records the objects read and then restores their links.

#include <cstdint>
#include <memory>
#include <optional>
#include <stack>
#include <vector>

#include <platform/rhino.h>

#include "UnitManager.h"

namespace hostkit {
class HidableAlert;
}

namespace tw {

class ManipulationEventWatcher : public CRhinoEventWatcher {
 public:
  ManipulationEventWatcher();
  ~ManipulationEventWatcher() override;

  // The undo of the running host command is requested (the watcher undoes it when it ends).
  static bool a_UndoRequested;
  // The host's "Paste" command runs.
  static bool a_Pasting;
  // The host's "CopyToClipboard" command runs.
  static bool a_CopyingToClipboard;

  // Pipes without class and the component report state are forgotten.
  void OnCloseDocument(CRhinoDoc& p_doc) override;
  // The element name counters start again at 0.
  void OnNewDocument(CRhinoDoc& p_doc) override;
  // An open with no command, inside "Open" alone, or a paste begins a read.
  void OnBeginOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                           bool p_reference) override;
  // The links read are restored, then the read ends.
  void OnEndOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                         bool p_reference) override;
  void OnBeginCommand(const CRhinoCommand& p_command,
                      const CRhinoCommandContext& p_context) override;
  void OnEndCommand(const CRhinoCommand& p_command, const CRhinoCommandContext& p_context,
                    CRhinoCommand::result p_result) override;
  void OnAddObject(CRhinoDoc& p_doc, CRhinoObject& p_object) override;
  void OnDeleteObject(CRhinoDoc& p_doc, CRhinoObject& p_object) override;
  // Begin undo and begin redo are noted; the other codes are ignored.
  void UndoEvent(undo_event p_event, unsigned int p_recordSerialNumber,
                 const CRhinoCommand* p_command) override;

  // The English names of the running host commands, innermost last.
  std::vector<ON_wString> const& commands() const { return a_commands; }

 private:
  // What an outermost command of the plug-in may change outside the undo journal.
  struct CommandStart {
    std::uint32_t a_elbows;
    std::uint32_t a_pipes;
    std::uint32_t a_components;
    // The document's pages then (a new page comes last).
    std::size_t a_pages;
  };

  bool a_undoing = false;
  bool a_redoing = false;
  std::optional<CommandStart> a_start;
  std::vector<ON_wString> a_commands;
  bool a_copying = false;
  // Per open in progress, outermost first: whether it began a read.
  std::vector<bool> a_reads;
  std::unique_ptr<hostkit::HidableAlert> a_gripAlert;
};

// After the host's "Intersect": the selected results that coincide with the circle of a linked
// connection circle are unselected and deleted; unless scripted, a message box gives the
// counts of results, circles among them, connected circles and deleted results.
void cleanIntersection(CRhinoDoc& p_doc, bool p_scripted);

}  // namespace tw

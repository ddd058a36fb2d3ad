#pragma once
// tw::ManipulationEventWatcher: follows the host's object and document events for the piping
// data, and holds the process-wide flags of the running host command (cleared at the end of
// every host command).
//
// An object added to a document (new, read, pasted, a replacement or a copy): its piping data
// is filed under its concrete class, takes the object as its owner and the object's id, and,
// while pasting, the pair (id it was copied with, id it was pasted as) is recorded. At the end
// of an open (or a paste) the links read with the objects are restored.

#include <platform/rhino.h>

namespace tw {

class ManipulationEventWatcher : public CRhinoEventWatcher {
 public:
  // The undo of the running host command is requested (the watcher undoes it when it ends).
  static bool a_UndoRequested;
  // The host's "Paste" command runs.
  static bool a_Pasting;
  // The host's "CopyToClipboard" command runs.
  static bool a_CopyingToClipboard;

  // "CopyToClipboard", "Paste" and "Options" set their flags.
  void OnBeginCommand(const CRhinoCommand& p_command,
                      const CRhinoCommandContext& p_context) override;
  // A requested undo is carried out ("Undoing Command '...'."); the flags and the pasted ids
  // are cleared.
  void OnEndCommand(const CRhinoCommand& p_command, const CRhinoCommandContext& p_context,
                    CRhinoCommand::result p_result) override;
  void OnAddObject(CRhinoDoc& p_doc, CRhinoObject& p_object) override;
  void OnEndOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                         bool p_reference) override;
};

class UnitManager {
 public:
  // The model unit is being converted (the host's "Options" command runs).
  static bool IsConverting;
};

}  // namespace tw

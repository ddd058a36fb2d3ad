#pragma once
// The undo journal of a document.
//
// A record holds the actions of one outermost command (nested commands share it): object add,
// delete, undelete, replace and attribute changes; layer add, modify, delete, undelete and
// current; block definition add, modify, delete and undelete; units and tolerances. Undo
// replays the inverses newest first, with their events, and reinstates the very objects the
// actions held (never copies); redo replays them forwards. Records and the
// objects they hold live as long as the document.
//
// The CRhinoDoc members (EnableUndoRecording, BeginUndoRecord, EndUndoRecord, Undo, Redo,
// ClearUndoRecords...) are the interface; this header describes what they keep.
#include <platform/on.h>

#include <memory>
#include <string>
#include <vector>

class CRhinoDoc;
class CRhinoCommand;

namespace pf {

// One journaled change. undo() reverses it, redo() carries it out again, both with the events
// of the change (and neither journals anything).
class UndoAction {
 public:
  virtual ~UndoAction() = default;
  virtual void undo(CRhinoDoc& p_doc) = 0;
  virtual void redo(CRhinoDoc& p_doc) = 0;
  // A one-line description ("add #3", "layer modify 1"...), for tests and logs.
  virtual std::string describe() const = 0;
};

}  // namespace pf

class CRhinoUndoRecord {
 public:
  CRhinoUndoRecord(unsigned int p_serial, const wchar_t* p_description,
                   const CRhinoCommand* p_command);
  CRhinoUndoRecord(CRhinoUndoRecord const&) = delete;
  CRhinoUndoRecord& operator=(CRhinoUndoRecord const&) = delete;
  ~CRhinoUndoRecord();

  // From 1, in order of opening, per document.
  unsigned int SerialNumber() const { return a_serial; }
  const ON_wString& Description() const { return a_description; }
  // The command that opened the record (may be null).
  const CRhinoCommand* Command() const { return a_command; }
  bool IsEmpty() const { return a_actions.empty(); }
  int ActionCount() const { return static_cast<int>(a_actions.size()); }
  // The actions, oldest first.
  const std::vector<std::unique_ptr<pf::UndoAction>>& Actions() const { return a_actions; }

  void append(std::unique_ptr<pf::UndoAction> p_action);

 private:
  unsigned int a_serial;
  ON_wString a_description;
  const CRhinoCommand* a_command;
  std::vector<std::unique_ptr<pf::UndoAction>> a_actions;
};

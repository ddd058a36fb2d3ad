#pragma once
// "@hook CMD fail|none|twice": the next run of the built-in command CMD reads its input as
// usual, but every object it adds itself is dropped (none: the add succeeds, but the object
// reaches no document and fires no event), and with fail it then fails; or each add is
// followed by a copy with a fresh UUID (twice).
#include <platform/host/command.h>
#include <platform/host/script.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CRhinoDoc;
class CRhinoObject;

namespace pf {

enum class Hook {
  off,
  fail,
  none,
  twice,
};

// Adds the "hook" directive.
void addHookDirective(std::map<std::string, DirectiveHandler>& p_map);

// One run of a command through the command loop, with the hook armed for it (taken, so the
// next run is plain).
class HookedRun {
 public:
  explicit HookedRun(CRhinoCommand& p_command);
  HookedRun(HookedRun const&) = delete;
  HookedRun& operator=(HookedRun const&) = delete;
  // Destroys the objects the run dropped.
  ~HookedRun();
  // The result the run gives for what the command returned.
  int result(int p_result) const {
    return a_hook == Hook::fail ? CRhinoCommand::failure : p_result;
  }

 private:
  friend bool dropAddedObject(CRhinoObject* p_object);
  friend void repeatAddedObject(CRhinoDoc& p_doc, const CRhinoObject& p_object);

  Hook a_hook;
  HookedRun* a_outer;
  bool a_repeating = false;
  std::vector<std::unique_ptr<CRhinoObject>> a_dropped;
};

// What CRhinoDoc::AddObject asks before placing an object: true when the innermost running
// command drops it (its run then owns it).
bool dropAddedObject(CRhinoObject* p_object);
// What CRhinoDoc::AddObject calls after an add: the innermost running command adds a copy.
void repeatAddedObject(CRhinoDoc& p_doc, const CRhinoObject& p_object);

}  // namespace pf

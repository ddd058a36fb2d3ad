/*
 * Arms a hook for a built-in command and applies it to the objects that command's next run adds.
 * The directive stores the mode by command; constructing a HookedRun takes it out and makes that
 * run the innermost, the one run the add functions look at. Runs form a linked stack, so they must
 * end in reverse order.
 */
#include "hooks.h"

#include "builtin_command.h"
#include "host_state.h"

#include <platform/host/doc.h>
#include <platform/host/object.h>
#include <platform/on/string.h>

namespace pf {

namespace {

// The hooks armed by "@hook", by command.
std::map<CRhinoCommand*, Hook>& armed() {
  static std::map<CRhinoCommand*, Hook> s_armed;
  return s_armed;
}

// The innermost command run through the loop.
HookedRun*& innermost() {
  static HookedRun* s_run = nullptr;
  return s_run;
}

void hookDirective(std::vector<std::wstring> const& p_words, std::string const& p_where) {
  if (p_words.size() != 2)
    throw ScriptSyntaxError(p_where, "@hook takes a built-in command and fail, none or twice");
  BuiltIn* const l_command = dynamic_cast<BuiltIn*>(findCommand(p_words[0]));
  if (!l_command)
    throw ScriptSyntaxError(p_where, "@hook: no built-in command " + quotedToken(p_words[0]));
  std::wstring const& l_mode = p_words[1];
  Hook const l_hook = l_mode == L"fail"    ? Hook::fail
                      : l_mode == L"none"  ? Hook::none
                      : l_mode == L"twice" ? Hook::twice
                                           : Hook::off;
  if (l_hook == Hook::off)
    throw ScriptSyntaxError(p_where,
                            "@hook expects fail, none or twice, not " + quotedToken(l_mode));
  armed()[l_command] = l_hook;
}

}  // namespace

void addHookDirective(std::map<std::string, DirectiveHandler>& p_map) {
  p_map.emplace("hook", hookDirective);
}

HookedRun::HookedRun(CRhinoCommand& p_command) : a_hook(Hook::off), a_outer(innermost()) {
  auto l_it = armed().find(&p_command);
  if (l_it != armed().end()) {
    a_hook = l_it->second;
    // Erased before the command runs, so a nested run of the same command does not get the hook
    // too.
    armed().erase(l_it);
  }
  // A nested run without a hook hides the outer run's hook until it ends.
  innermost() = this;
}

HookedRun::~HookedRun() { innermost() = a_outer; }

bool dropAddedObject(CRhinoObject* p_object) {
  HookedRun* const l_run = innermost();
  if (!l_run || (l_run->a_hook != Hook::none && l_run->a_hook != Hook::fail)) return false;
  l_run->a_dropped.emplace_back(p_object);
  return true;
}

void repeatAddedObject(CRhinoDoc& p_doc, const CRhinoObject& p_object) {
  HookedRun* const l_run = innermost();
  if (!l_run || l_run->a_hook != Hook::twice || l_run->a_repeating) return;
  std::unique_ptr<CRhinoObject> l_copy(p_object.Duplicate());
  if (!l_copy) return;
  // Adding the copy comes back to this function; the flag stops it there, so one add gives one
  // copy and not an endless chain.
  l_run->a_repeating = true;
  if (p_doc.AddObject(l_copy.get(), p_object.IsReference())) l_copy.release();
  l_run->a_repeating = false;
}

}  // namespace pf

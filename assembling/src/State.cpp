/*
 * Gives access to the one process-wide State and removes ends and objects from it as they are
 * destroyed. After the storage is gone state() is null: the forget functions then do nothing and
 * the queries answer false, while the setters need a living state.
 */
#include "State.h"

#include "assembling/ObjectLink.h"
#include "common/instance/processWide.h"

namespace assembling {
namespace detail {

State* state() {
  using Storage = instance::detail::ProcessWide<State>;
  if (Storage::destroyed()) return nullptr;
  return &Storage::get();
}

void forgetLink(ObjectLink const* p_link) {
  State* l_state = state();
  if (!l_state) return;
  if (l_state->a_registeredEnds.erase(p_link) != 0) {
    // The pair leaves the registrations whichever of its ends was registered.
    ObjectLink const* l_opposite = p_link->get_opposite();
    if (l_opposite) l_state->a_registeredEnds.erase(l_opposite);
    auto& l_registered = l_state->a_registered;
    for (auto l_it = l_registered.begin(); l_it != l_registered.end(); ++l_it) {
      // A registration names only the end registered first, which may be either one of the pair,
      // so both are compared. The search stops at the first match.
      if (l_it->a_end == p_link || (l_opposite && l_it->a_end == l_opposite)) {
        l_registered.erase(l_it);
        break;
      }
    }
  }
  // The end may be waiting as a source or be the waiting clone itself. Both maps lose the entry in
  // either case, or relinkCopy could later reach a destroyed end.
  auto l_source = l_state->a_clonesBySource.find(p_link);
  if (l_source != l_state->a_clonesBySource.end()) {
    l_state->a_sourcesByClone.erase(l_source->second);
    l_state->a_clonesBySource.erase(l_source);
  }
  auto l_clone = l_state->a_sourcesByClone.find(p_link);
  if (l_clone != l_state->a_sourcesByClone.end()) {
    l_state->a_clonesBySource.erase(l_clone->second);
    l_state->a_sourcesByClone.erase(l_clone);
  }
}

void forgetAssemblable(Assemblable const* p) {
  State* l_state = state();
  // The cast only matches the key type of the set; the object is not modified.
  if (l_state) l_state->a_manipulated.erase(const_cast<Assemblable*>(p));
}

}  // namespace detail

bool CopyPaste::IsPasting() {
  detail::State* l_state = detail::state();
  // An unset predicate counts as not pasting; calling an empty std::function would throw.
  return l_state && l_state->a_pasting && l_state->a_pasting();
}

void CopyPaste::Set_PastingPredicate(std::function<bool()> p_predicate) {
  detail::state()->a_pasting = std::move(p_predicate);
}

bool Manipulation::Get_Recording() {
  detail::State* l_state = detail::state();
  return l_state && l_state->a_recording;
}

void Manipulation::Set_Recording(bool p_on) { detail::state()->a_recording = p_on; }

bool Manipulation::IsUndoRequested() {
  detail::State* l_state = detail::state();
  return l_state && l_state->a_undoRequested && l_state->a_undoRequested();
}

void Manipulation::Set_UndoPredicate(std::function<bool()> p_predicate) {
  detail::state()->a_undoRequested = std::move(p_predicate);
}

}  // namespace assembling

/*
 * Undoes the document and link changes of a scope unless it is committed. From construction on,
 * the innermost rollback records object events and link changes as steps. Its destructor plays
 * them backwards and restores the info counters, while commit hands them to the enclosing
 * rollback, if there is one. Rollbacks form a chain through g_innermost, so they must be destroyed
 * in the reverse order of their creation.
 */
#include "EditRollback.h"

#include <iterator>

#include "ConnectionCircle.h"
#include "common/core/TW_error.h"
#include "hostkit/Doc.h"
#include "info/ComponentInfo.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "tracekit/File.h"

namespace tw {

namespace {

EditRollback* g_innermost = nullptr;
// Set while a rollback undoes its record: what it does then is not recorded.
bool g_undoing = false;

bool markOf(assembling::ObjectLink const* p) {
  auto const* const l_circle = dynamic_cast<ConnectionCircle const*>(p);
  return l_circle && l_circle->a_marked;
}

void setMark(assembling::ObjectLink* p, bool p_mark) {
  if (auto* const l_circle = dynamic_cast<ConnectionCircle*>(p)) l_circle->a_marked = p_mark;
}

}  // namespace

EditRollback::EditRollback(hostkit::Doc& p_doc)
    : a_doc(p_doc),
      a_counters{info::ElbowInfo::a_Counter, info::PipeInfo::a_Counter,
                 info::ComponentInfo::a_Counter},
      a_outer(g_innermost),
      a_formerObserver(assembling::ObjectLink::Set_Observer(this)) {
  g_innermost = this;
  Register();
  Enable(true);
}

EditRollback::~EditRollback() {
  // Listening stops and the outer rollback is reinstated before the early return, so this happens
  // after a commit too.
  Enable(false);
  UnRegister();
  assembling::ObjectLink::Set_Observer(a_formerObserver);
  g_innermost = a_outer;
  if (a_committed) return;
  bool const l_undoing = g_undoing;
  // The outer rollback is innermost again, and without this flag it would record the undoing as
  // new changes.
  g_undoing = true;
  // Later steps rest on earlier ones: for an object added and then linked, the link is cut before
  // the object is deleted.
  for (auto l_step = a_steps.rbegin(); l_step != a_steps.rend(); ++l_step) {
    // Each step has its own guard, so one failure neither stops the rest nor leaves the
    // destructor; the trace is guarded for the same reason.
    try {
      undo(*l_step);
    } catch (...) {
      try {
        traceFile() << L"A change of a failed piping operation could not be undone.\n";
      } catch (...) {
      }
    }
  }
  g_undoing = l_undoing;
  info::ElbowInfo::a_Counter = a_counters[0];
  info::PipeInfo::a_Counter = a_counters[1];
  info::ComponentInfo::a_Counter = a_counters[2];
}

void EditRollback::commit() {
  a_committed = true;
  // The steps go behind the outer rollback's own, in order of time, so a later failure there
  // undoes them as well.
  if (a_outer)
    a_outer->a_steps.insert(a_outer->a_steps.end(), std::make_move_iterator(a_steps.begin()),
                            std::make_move_iterator(a_steps.end()));
  a_steps.clear();
}

bool EditRollback::recording() const { return g_innermost == this && !g_undoing && !a_committed; }

void EditRollback::OnAddObject(CRhinoDoc&, CRhinoObject& p_object) {
  if (recording())
    a_steps.push_back(Step{Step::added, &p_object, nullptr, nullptr, false, false, {}});
}

void EditRollback::OnDeleteObject(CRhinoDoc&, CRhinoObject& p_object) {
  if (recording())
    a_steps.push_back(Step{Step::deleted, &p_object, nullptr, nullptr, false, false, {}});
}

void EditRollback::OnModifyObjectAttributes(CRhinoDoc&, CRhinoObject& p_object,
                                            CRhinoObjectAttributes const& p_oldAttributes) {
  // The old attributes are copied into the step, as the reference need not outlive the call.
  if (recording())
    a_steps.push_back(Step{Step::attributes, &p_object, nullptr, nullptr, false, false,
                           std::make_shared<ON_3dmObjectAttributes const>(p_oldAttributes)});
}

void EditRollback::linking(assembling::ObjectLink* p_first, assembling::ObjectLink* p_second) {
  // The marks are read now because undoing the link has to put them back.
  if (recording())
    a_steps.push_back(
        Step{Step::linked, nullptr, p_first, p_second, markOf(p_first), markOf(p_second), {}});
}

void EditRollback::unlinked(assembling::ObjectLink* p_first, assembling::ObjectLink* p_second) {
  if (recording())
    a_steps.push_back(Step{Step::unlinked, nullptr, p_first, p_second, false, false, {}});
}

void EditRollback::undo(Step& p_step) {
  switch (p_step.a_kind) {
    case Step::added:
      // The present state is tested first, here and in the deleted and link cases, so a change
      // already reversed is left alone.
      if (!p_step.a_object->IsDeleted()) a_doc.deleteObject(p_step.a_object);
      break;
    case Step::deleted:
      if (p_step.a_object->IsDeleted()) a_doc.undeleteObject(p_step.a_object);
      break;
    case Step::attributes: {
      bool const l_status = p_step.a_object->ModifyAttributes(*p_step.a_attributes, true, true);
      TW_ASSERT(l_status);
      break;
    }
    case Step::linked:
      if (p_step.a_first->get_opposite() == p_step.a_second) p_step.a_first->unlink();
      setMark(p_step.a_first, p_step.a_firstMark);
      setMark(p_step.a_second, p_step.a_secondMark);
      break;
    case Step::unlinked:
      if (!p_step.a_first->isLinked() && !p_step.a_second->isLinked())
        p_step.a_first->link(p_step.a_second);
      break;
  }
}

}  // namespace tw

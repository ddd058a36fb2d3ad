#pragma once
// tw::EditRollback: records what a piping operation does to the document from its construction
// on (objects added and deleted, attributes changed, circles linked and unlinked, with their
// marks) and undoes it, newest first, when it is destroyed without commit, so that an operation
// that fails leaves the document as it found it. Rollbacks nest: only the innermost records;
// one that commits hands its record to the one around it, so that a later failure there undoes
// it too. Objects it records must stay in the document (deleted objects stay readable there)
// while it lives. The element name counters of the model data go back with the record.

#include <cstdint>
#include <memory>
#include <vector>

#include <platform/rhino.h>

#include "assembling/ObjectLink.h"

namespace hostkit {
class Doc;
}

namespace tw {

class EditRollback : public CRhinoEventWatcher, private assembling::ObjectLink::Observer {
 public:
  explicit EditRollback(hostkit::Doc& p_doc);
  // Undoes the record unless committed; a step that cannot be undone is traced, never thrown.
  ~EditRollback() override;
  EditRollback(EditRollback const&) = delete;
  EditRollback& operator=(EditRollback const&) = delete;

  // The operation is complete: nothing is undone (by this rollback).
  void commit();

  void OnAddObject(CRhinoDoc& p_doc, CRhinoObject& p_object) override;
  void OnDeleteObject(CRhinoDoc& p_doc, CRhinoObject& p_object) override;
  void OnModifyObjectAttributes(CRhinoDoc& p_doc, CRhinoObject& p_object,
                                CRhinoObjectAttributes const& p_oldAttributes) override;

 private:
  struct Step {
    enum Kind { added, deleted, attributes, linked, unlinked } a_kind;
    CRhinoObject* a_object;
    assembling::ObjectLink* a_first;
    assembling::ObjectLink* a_second;
    // The marks of a_first and a_second before they were linked.
    bool a_firstMark;
    bool a_secondMark;
    // The attributes before the change, for an attributes step only (the others stay cheap to
    // move).
    std::shared_ptr<ON_3dmObjectAttributes const> a_attributes;
  };

  void linking(assembling::ObjectLink* p_first, assembling::ObjectLink* p_second) override;
  void unlinked(assembling::ObjectLink* p_first, assembling::ObjectLink* p_second) override;
  bool recording() const;
  void undo(Step& p_step);

  hostkit::Doc& a_doc;
  // The elbow, pipe and component name counters at the construction.
  std::uint32_t a_counters[3];
  EditRollback* a_outer;
  assembling::ObjectLink::Observer* a_formerObserver;
  bool a_committed = false;
  std::vector<Step> a_steps;
};

}  // namespace tw

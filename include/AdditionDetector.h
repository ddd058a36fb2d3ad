#pragma once
// tw::AdditionDetector: a short-lived watcher placed around one host script to get the object
// the script added. Registered and enabled while it lives.

#include <exception>
#include <list>

#include <platform/rhino.h>

namespace tw {

class AdditionDetector : public CRhinoEventWatcher {
 public:
  // The script added more than one object.
  struct SeveralObjectsAdded : std::exception {};

  AdditionDetector();
  ~AdditionDetector() override;
  AdditionDetector(AdditionDetector const&) = delete;
  AdditionDetector& operator=(AdditionDetector const&) = delete;

  void OnAddObject(CRhinoDoc& p_doc, CRhinoObject& p_object) override;

  // The one object added; SeveralObjectsAdded for more, the assertion "!a_objects.empty()"
  // for none.
  CRhinoObject* addedObject() const;
  // Every object added, in order.
  std::list<CRhinoObject*> const& objects() const { return a_objects; }

 private:
  std::list<CRhinoObject*> a_objects;
};

}  // namespace tw

/*
 * Collects the objects reported as added between construction and destruction, whatever their
 * document; addedObject expects exactly one, throwing for several and asserting when there is
 * none.
 */
#include "AdditionDetector.h"

#include "common/core/TW_error.h"

namespace tw {

AdditionDetector::AdditionDetector() {
  Register();
  Enable(true);
}

AdditionDetector::~AdditionDetector() {
  Enable(false);
  UnRegister();
}

void AdditionDetector::OnAddObject(CRhinoDoc&, CRhinoObject& p_object) {
  a_objects.push_back(&p_object);
}

CRhinoObject* AdditionDetector::addedObject() const {
  if (a_objects.size() > 1) throw SeveralObjectsAdded();
  // clang-format off
  TW_ASSERT(!a_objects.empty());
  // clang-format on
  return a_objects.front();
}

}  // namespace tw

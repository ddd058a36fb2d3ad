/*
 * Walks the host's document objects and stops at those that accepted() lets through. The walk
 * begins at the first call of start(), first(), next() or get_object(), and a null current object
 * marks its end.
 */
#include "ObjectIterator.h"

namespace tw {

ObjectIterator::ObjectIterator(int p_state)
    : a_walk(new Walk), a_predicate(TruePredicate<CRhinoObject const*>()) {
  a_walk->a_host.reset(new CRhinoObjectIterator(p_state, 1));
}

ObjectIterator::ObjectIterator(CRhinoDoc& p_doc)
    : a_walk(new Walk), a_predicate(TruePredicate<CRhinoObject const*>()) {
  a_walk->a_host.reset(new CRhinoObjectIterator(p_doc, 3, 1));
}

ObjectIterator::~ObjectIterator() = default;

void ObjectIterator::start() {
  if (a_walk->a_started) return;
  a_walk->a_started = true;
  first();
}

void ObjectIterator::first() {
  a_walk->a_started = true;
  a_walk->a_current = a_walk->a_host->First();
  while (a_walk->a_current && !accepted(a_walk->a_current))
    a_walk->a_current = a_walk->a_host->Next();
}

// On a walk not yet begun, start() already stands on the first accepted object and the loop then
// steps past it, so a caller who wants that object reads get_object() first.
void ObjectIterator::next() {
  if (!a_walk->a_started) start();
  do {
    a_walk->a_current = a_walk->a_host->Next();
  } while (a_walk->a_current && !accepted(a_walk->a_current));
}

CRhinoObject* ObjectIterator::get_object() {
  start();
  return a_walk->a_current;
}

}  // namespace tw

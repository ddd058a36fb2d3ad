#pragma once
// tw::ObjectIterator: a walk over the objects of a document (normal or locked, active) that
// skips the objects its predicate rejects. The walk starts on first use: get_object, or next
// (which then moves one accepted object past the first).
//
//   for (tw::ObjectIterator l_it(3); l_it.get_object(); l_it.next()) ...

#include <memory>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>

#include <platform/rhino.h>

namespace tw {

// Accepts every pointer.
template <class T>
struct TruePredicate {
  bool operator()(T) const { return true; }
};

class ObjectIterator : private boost::noncopyable {
 public:
  typedef boost::function<bool(CRhinoObject const*)> ObjectPredicate;

  // Over the active document, with the host object state.
  explicit ObjectIterator(int p_state);
  // Over the document, normal or locked objects.
  explicit ObjectIterator(CRhinoDoc& p_doc);
  // Not virtual: an iterator is destroyed as the type it was built as.
  ~ObjectIterator();

  virtual void first();
  virtual void next();

  // The current object, null at the end (starts the walk).
  CRhinoObject* get_object();
  void set_objectPredicate(ObjectPredicate p_predicate) { a_predicate = std::move(p_predicate); }
  CRhinoObjectIterator& get_hostIterator() { return *a_walk->a_host; }

 protected:
  struct Walk {
    std::unique_ptr<CRhinoObjectIterator> a_host;
    bool a_started = false;
    CRhinoObject* a_current = nullptr;
  };
  bool accepted(CRhinoObject const* p) const { return a_predicate(p); }
  // Runs first when the walk has not started.
  void start();

  std::unique_ptr<Walk> a_walk;
  ObjectPredicate a_predicate;
};

}  // namespace tw

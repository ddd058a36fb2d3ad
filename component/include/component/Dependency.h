#pragma once
// component::Dependency<T>: which objects this one is made of (its suppliers) and which are
// made of it (its clients). q is among p's suppliers exactly when p is among q's clients. The
// sets are ordered by address and own nothing.
//
// An object that still has clients must not be destroyed: the deleting operations test
// has_client first and refuse. A destructor never throws: one that finds clients left traces
// the failed check "a_clients.empty()", detaches them (they lose this supplier) and goes on.

#include <set>

#include "common/core/TW_error.h"
#include "component/traceCheck.h"

namespace component {

template <class T>
class Dependency {
 public:
  typedef std::set<Dependency*> Set;

  Dependency(Dependency const&) = delete;
  Dependency& operator=(Dependency const&) = delete;

  virtual ~Dependency() {
    TW_TRACE_CHECK(a_clients.empty());
    for (Dependency* l_client : a_clients) l_client->a_suppliers.erase(this);
    a_clients.clear();
    while (!a_suppliers.empty()) {
      Dependency* const l_supplier = *a_suppliers.begin();
      a_suppliers.erase(a_suppliers.begin());
      l_supplier->a_clients.erase(this);
    }
  }

  Set const& get_clients() const { return a_clients; }
  bool has_client() const { return !a_clients.empty(); }

 protected:
  Dependency() = default;

  // Records that this object is made of p (a repeated call changes nothing); p must not be
  // null ("p").
  void add_supplier(Dependency* p) {
    TW_ASSERT(p);
    p->a_clients.insert(this);
    a_suppliers.insert(p);
  }

 private:
  Set a_suppliers;
  Set a_clients;
};

}  // namespace component

#pragma once
// The process-wide state of the link bookkeeping (private to the library).

#include <functional>
#include <map>
#include <set>
#include <vector>

#include <platform/on/uuid.h>

#include "RegisteredEnds.h"
#include "assembling/Links.h"

namespace assembling {
namespace detail {

struct UuidLess {
  bool operator()(ON_UUID const& a, ON_UUID const& b) const { return ON_UuidCompare(a, b) < 0; }
};

// One pair registered for writing: the end registered first, and the owner that registered it.
struct Registration {
  ObjectLink* a_end;
  Assemblable const* a_registrant;
};

struct State {
  // Objects the running command must still change.
  std::set<Assemblable*> a_manipulated;
  // Pairs to write, in registration order, and both ends of each, for lookups.
  std::vector<Registration> a_registered;
  RegisteredEnds a_registeredEnds;
  // Pairs read, waiting to be linked.
  std::vector<LinkRecord> a_pending;
  // Identifier of a copied object -> identifier it was pasted as.
  std::map<ON_UUID, ON_UUID, UuidLess> a_Ids;
  // Copied ends waiting for the copy of their opposite: source -> clone, and back.
  std::map<ObjectLink const*, ObjectLink*> a_clonesBySource;
  std::map<ObjectLink const*, ObjectLink const*> a_sourcesByClone;

  bool a_recording = true;
  std::function<bool()> a_pasting;
  std::function<bool()> a_undoRequested;
};

// The state; null once it was destroyed at the end of the process.
State* state();

// Removes an end being destroyed (still linked) from the registrations, with its pair, and
// from the index of copied ends.
void forgetLink(ObjectLink const* p_link);
// Removes an object being destroyed from the objects still to be changed.
void forgetAssemblable(Assemblable const* p);

}  // namespace detail
}  // namespace assembling

/*
 * Makes the cloner duplicate whole assemblies: objects joined to a cloned one are added to the
 * clone map. Installing the finisher saves the one in place, and removing it puts that one back.
 */
#include "cloneConnectedObjects.h"

#include <set>

#include <platform/rhino.h>

#include "UserData.h"
#include "attribute/sdk/ObjectCloner.h"

namespace tw {

namespace {
typedef attribute::sdk::ObjectCloner Cloner;
typedef void (*FinisherFunction)(Cloner::Clones&);

// The finisher the cloner had before the plug-in's (the library's own).
Cloner::Finisher& previousFinisher() {
  static Cloner::Finisher s_previous;
  return s_previous;
}

// A std::function cannot be compared with a function, so its stored pointer is; target() gives
// null for another type.
bool isOurs(Cloner::Finisher const& p) {
  FinisherFunction const* const l_target = p.target<FinisherFunction>();
  return l_target && *l_target == &cloneConnectedObjects;
}
}  // namespace

void cloneConnectedObjects(std::map<CRhinoObject const*, CRhinoObject*>& p_clones) {
  std::set<UserData*> l_members;
  for (auto const& l_entry : p_clones)
    if (UserData* const l_data = UserData::Get(l_entry.first)) l_data->collectAssembly(l_members);
  for (UserData* const l_member : l_members) {
    CRhinoObject const* const l_owner = l_member->get_owner();
    if (!l_owner) throw UDwoOwnerError();
    if (p_clones.find(l_owner) == p_clones.end()) p_clones[l_owner] = l_owner->Duplicate();
  }
}

void installCloneFinisher() {
  // A second install would save our own finisher as the previous one.
  if (isOurs(Cloner::a_Finisher)) return;
  previousFinisher() = Cloner::a_Finisher;
  Cloner::a_Finisher = &cloneConnectedObjects;
}

void removeCloneFinisher() {
  if (!isOurs(Cloner::a_Finisher)) return;
  Cloner::a_Finisher = previousFinisher();
  previousFinisher().clear();
}

}  // namespace tw

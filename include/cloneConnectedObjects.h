#pragma once
// Copies of piping objects stay whole networks: when a command copies host objects to replace
// them (the attribute library's cloner), every object linked to a copied piping object, however
// far through the links, is copied too. Installed as the cloner's finisher while the plug-in is
// loaded.

#include <map>

class CRhinoObject;

namespace tw {

// Adds to the table, for every object linked (through any link class) to an object of the
// table that carries the plug-in's user data, a new copy of it (Duplicate); objects already in
// the table keep their copy. A linked user data without owner throws UDwoOwnerError.
void cloneConnectedObjects(std::map<CRhinoObject const*, CRhinoObject*>& p_clones);

// Makes cloneConnectedObjects the cloner's finisher / gives the cloner back the finisher it had.
void installCloneFinisher();
void removeCloneFinisher();

}  // namespace tw

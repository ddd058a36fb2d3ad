#pragma once
// Values are never written on objects of the document: each object is duplicated, the values
// are written on the copy and the copy replaces the object. The table maps each object to its
// copy, ordered as the attribute library's clone finisher takes it.
#include "attribute/sdk/ObjectCloner.h"

class CRhinoDoc;
class CRhinoObject;

namespace extrafields {

typedef attribute::sdk::ObjectCloner::Clones Clones;

// The copy of the object, entered in the table.
CRhinoObject* copyInto(Clones& p_clones, CRhinoObject const* p_object);
// Lets the clone finisher add the objects that go with them, then replaces each object by its
// copy in the table's order; a refused replacement is the assertion "l_status" (the
// replacements made stay, the copies not yet placed are deleted).
void finishAndReplace(CRhinoDoc& p_doc, Clones& p_clones);
// Replaces without running the finisher first.
void replaceAll(CRhinoDoc& p_doc, Clones& p_clones);
// Deletes the copies of the table (none of them was placed) and empties it.
void deleteCopies(Clones& p_clones);

}  // namespace extrafields

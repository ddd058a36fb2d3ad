#include "extrafield/src/CopyReplace.h"

#include <platform/host/doc.h>
#include <platform/host/object.h>

#include "common/core/TW_error.h"

namespace extrafields {

CRhinoObject* copyInto(Clones& p_clones, CRhinoObject const* p_object) {
  CRhinoObject* const l_copy = p_object->Duplicate();
  p_clones[p_object] = l_copy;
  return l_copy;
}

void finishAndReplace(CRhinoDoc& p_doc, Clones& p_clones) {
  try {
    attribute::sdk::ObjectCloner::a_Finisher(p_clones);
  } catch (...) {
    deleteCopies(p_clones);
    throw;
  }
  replaceAll(p_doc, p_clones);
}

void replaceAll(CRhinoDoc& p_doc, Clones& p_clones) {
  for (auto l_it = p_clones.begin(); l_it != p_clones.end(); ++l_it) {
    bool const l_status = p_doc.ReplaceObject(CRhinoObjRef(l_it->first), l_it->second, false);
    if (!l_status) {
      // The copies that were not placed belong to no document.
      for (auto l_rest = l_it; l_rest != p_clones.end(); ++l_rest) delete l_rest->second;
      p_clones.clear();
    }
    TW_ASSERT(l_status);
  }
}

void deleteCopies(Clones& p_clones) {
  for (auto const& l_entry : p_clones) delete l_entry.second;
  p_clones.clear();
}

}  // namespace extrafields

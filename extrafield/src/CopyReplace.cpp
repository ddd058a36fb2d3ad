/*
 * Swaps document objects for their edited copies. A copy belongs to the table from copyInto until
 * ReplaceObject accepts it, then to the document. Callers enter each object once, write on the
 * copies and finish with finishAndReplace or replaceAll.
 */
#include "extrafield/src/CopyReplace.h"

#include <algorithm>
#include <cstddef>
#include <vector>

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
    // Nothing has been replaced at this point, so every copy in the table can be deleted.
    deleteCopies(p_clones);
    throw;
  }
  replaceAll(p_doc, p_clones);
}

// After success the table still lists the copies, which the document now owns, so deleteCopies
// must not be called on it.
void replaceAll(CRhinoDoc& p_doc, Clones& p_clones) {
  // In the originals' creation order, so that the copies' serials follow it on every run.
  std::vector<Clones::value_type*> l_order;
  l_order.reserve(p_clones.size());
  for (Clones::value_type& l_entry : p_clones) l_order.push_back(&l_entry);
  std::sort(l_order.begin(), l_order.end(), [](auto const* p_a, auto const* p_b) {
    return p_a->first->RuntimeSerialNumber() < p_b->first->RuntimeSerialNumber();
  });
  for (std::size_t l_i = 0; l_i < l_order.size(); ++l_i) {
    bool const l_status =
        p_doc.ReplaceObject(CRhinoObjRef(l_order[l_i]->first), l_order[l_i]->second, false);
    if (!l_status) {
      // The copies that were not placed belong to no document.
      for (std::size_t l_rest = l_i; l_rest < l_order.size(); ++l_rest)
        delete l_order[l_rest]->second;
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

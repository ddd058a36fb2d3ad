// The object iterator.
#include "doc_access.h"

#include <platform/host/doc.h>
#include <platform/host/iterator.h>

CRhinoObjectIterator::CRhinoObjectIterator(CRhinoDoc& p_doc, object_state p_state,
                                           object_category p_category)
    : a_doc(&p_doc), a_state(p_state), a_category(p_category) {}

CRhinoObjectIterator::CRhinoObjectIterator(CRhinoDoc& p_doc, int p_state, int p_category)
    : a_doc(&p_doc), a_state(p_state), a_category(p_category) {}

// The active document is looked up once, here, so a later change of active document does not move
// the iterator. When there is none, a_doc is null and Next returns null.
CRhinoObjectIterator::CRhinoObjectIterator(object_state p_state, object_category p_category)
    : a_doc(pf::activeDocument()), a_state(p_state), a_category(p_category) {}

CRhinoObjectIterator::CRhinoObjectIterator(int p_state, int p_category)
    : a_doc(pf::activeDocument()), a_state(p_state), a_category(p_category) {}

// Steps back to just before slot 0, so that Next tries slot 0 first. The filters stay as they were
// set.
CRhinoObject* CRhinoObjectIterator::First() {
  a_position = -1;
  return Next();
}

// Carries on from the slot after the last one returned. The slot count is read again at each step,
// so slots appended during a walk are reached too.
CRhinoObject* CRhinoObjectIterator::Next() {
  if (!a_doc) return nullptr;
  // Over the selection, only the selected slots are visited.
  while ((a_position = a_selectedFilter ? pf::DocAccess::nextSelectedSlot(*a_doc, a_position)
                                        : a_position + 1) < a_doc->SlotCount()) {
    CRhinoObject* l_object = a_doc->SlotObject(a_position);
    // An empty slot is passed over and does not end the walk.
    if (l_object && accepts(*l_object)) return l_object;
  }
  a_position = a_doc->SlotCount();
  return nullptr;
}

void CRhinoObjectIterator::EnableSelectedFilter(bool p_enable, bool) {
  a_selectedFilter = p_enable;
}

void CRhinoObjectIterator::EnableVisibleFilter(bool p_enable) { a_visibleFilter = p_enable; }

void CRhinoObjectIterator::SetLayerFilter(int p_layerIndex) { a_layerFilter = p_layerIndex; }

void CRhinoObjectIterator::SetObjectFilter(unsigned int p_filter) { a_objectFilter = p_filter; }

void CRhinoObjectIterator::IncludeInstanceDefinitionGeometry(bool p_include) {
  a_idefGeometry = p_include;
}

// Each filter can only reject. An object gets exactly one state, tested in the order deleted,
// hidden, locked, normal: a locked object on a layer that is not visible counts as hidden, so
// a_state needs hidden_objects to let it through.
bool CRhinoObjectIterator::accepts(const CRhinoObject& p_object) const {
  if (a_selectedFilter && p_object.IsSelected() == 0) return false;
  if (p_object.IsInstanceDefinitionGeometry() && !a_idefGeometry) return false;
  int l_state;
  if (p_object.IsDeleted())
    l_state = deleted_objects;
  else {
    const CRhinoLayer& l_layer = p_object.ObjectLayer();
    ON_ObjectKinds::object_mode l_mode = p_object.Attributes().Mode();
    if (l_mode == ON_ObjectKinds::hidden_object || !l_layer.IsVisible())
      l_state = hidden_objects;
    else if (l_mode == ON_ObjectKinds::locked_object || l_layer.IsLocked())
      l_state = locked_objects;
    else
      l_state = normal_objects;
  }
  if (!(a_state & l_state)) return false;
  int l_category = p_object.IsReference() ? reference_objects : active_objects;
  if (!(a_category & l_category)) return false;
  if (a_visibleFilter && !p_object.IsVisible()) return false;
  // A negative index turns this filter off, since 0 is a real layer.
  if (a_layerFilter >= 0 && p_object.Attributes().m_layer_index != a_layerFilter) return false;
  // Zero lets every object type through.
  if (a_objectFilter != 0 && !(a_objectFilter & static_cast<unsigned int>(p_object.ObjectType())))
    return false;
  return true;
}

#pragma once
// Walks the objects of a document in document (slot) order, through a state, a category and
// optional filters. The walk reads the slots as it goes: objects added behind the current
// position are met, replaced ones are met through their replacement.
#include <platform/on.h>

class CRhinoDoc;
class CRhinoObject;

class CRhinoObjectIterator {
 public:
  // Bits of the object state.
  enum object_state {
    undefined_state = 0,
    normal_objects = 1,
    locked_objects = 2,
    normal_or_locked_objects = 3,
    hidden_objects = 4,
    undeleted_objects = 7,
    deleted_objects = 8,
    all_objects = 15,
  };

  // Bits of the category.
  enum object_category {
    undefined_category = 0,
    active_objects = 1,
    reference_objects = 2,
    active_and_reference_objects = 3,
  };

  // Over p_doc.
  CRhinoObjectIterator(CRhinoDoc& p_doc, object_state p_state = normal_or_locked_objects,
                       object_category p_category = active_objects);
  // The same with integer values (3, 1...).
  CRhinoObjectIterator(CRhinoDoc& p_doc, int p_state, int p_category);
  // Over the active document (pf::activeDocument()); walks nothing when there is none.
  CRhinoObjectIterator(object_state p_state = normal_or_locked_objects,
                       object_category p_category = active_objects);
  CRhinoObjectIterator(int p_state, int p_category);

  // The first object that passes (null when none) / the next one (null at the end; a Next
  // before any First acts as First).
  CRhinoObject* First();
  CRhinoObject* Next();

  // Selected objects only (sub-object selection is not kept, so p_checkSubObjects changes
  // nothing).
  void EnableSelectedFilter(bool p_enable = true, bool p_checkSubObjects = false);
  // Visible objects only: not hidden and on a visible layer.
  void EnableVisibleFilter(bool p_enable = true);
  // Objects on that layer only; -1 removes the filter.
  void SetLayerFilter(int p_layerIndex);
  // Objects whose type has a bit of p_filter only; 0 removes the filter.
  void SetObjectFilter(unsigned int p_filter);
  // Instance definition geometry is skipped unless enabled.
  void IncludeInstanceDefinitionGeometry(bool p_include = true);

 private:
  bool accepts(const CRhinoObject& p_object) const;

  CRhinoDoc* a_doc;
  int a_state;
  int a_category;
  bool a_selectedFilter = false;
  bool a_visibleFilter = false;
  int a_layerFilter = -1;
  unsigned int a_objectFilter = 0;
  bool a_idefGeometry = false;
  int a_position = -1;
};

/*
 * Puts objects in order by running a process-wide chain of sorters over the list, one after
 * another. The chain starts with a sorter by bounding box; Push_Sorter appends to it and
 * Set_Sorter replaces it whole. As each sorter receives the result of the one before, the last has
 * the final say.
 */
#include "attribute/sdk/ObjectsSorter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <platform/rhino.h>

#include "common/core/TW_error.h"

namespace attribute {
namespace sdk {

namespace {

// Numbers in their order, every NaN after them (NaNs equivalent to each other).
bool coordinateLess(double a, double b) {
  // With plain < a NaN would seem equivalent to every number, which breaks the consistent ordering
  // std::sort requires.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

bool pointLess(ON_3dPoint const& a, ON_3dPoint const& b) {
  // x decides first, then y, then z: (1, 9, 0) comes before (2, 0, 0).
  if (coordinateLess(a.x, b.x)) return true;
  if (coordinateLess(b.x, a.x)) return false;
  if (coordinateLess(a.y, b.y)) return true;
  if (coordinateLess(b.y, a.y)) return false;
  return coordinateLess(a.z, b.z);
}

bool boundingBoxLess(ON_BoundingBox const& a, ON_BoundingBox const& b) {
  if (pointLess(a.m_min, b.m_min)) return true;
  if (pointLess(b.m_min, a.m_min)) return false;
  return pointLess(a.m_max, b.m_max);
}

// Each box is asked of its object once.
void sortByBoundingBox(ObjectsSorter::Objects& p_objects) {
  std::vector<std::pair<ON_BoundingBox, CRhinoObject const*>> l_boxed;
  l_boxed.reserve(p_objects.size());
  for (CRhinoObject const* l_object : p_objects)
    l_boxed.emplace_back(l_object->BoundingBox(), l_object);
  // std::sort is not stable: objects with equal boxes may end up in either order.
  std::sort(l_boxed.begin(), l_boxed.end(),
            [](auto const& a, auto const& b) { return boundingBoxLess(a.first, b.first); });
  for (std::size_t l_index = 0; l_index < l_boxed.size(); ++l_index)
    p_objects[l_index] = l_boxed[l_index].second;
}

}  // namespace

ObjectsSorter::Chain ObjectsSorter::a_Sorter{ObjectsSorter::Sorter(&sortByBoundingBox)};

void ObjectsSorter::Push_Sorter(Sorter p_sorter) { a_Sorter.push_back(std::move(p_sorter)); }

void ObjectsSorter::Set_Sorter(Sorter p_sorter) {
  a_Sorter.clear();
  a_Sorter.push_back(std::move(p_sorter));
}

void ObjectsSorter::Sort(Objects& p_objects) {
  TW_ASSERT(!a_Sorter.empty());
  for (Sorter const& l_entry : a_Sorter) {
    Sorter const l_sorter = l_entry;
    l_sorter(p_objects);
  }
}

}  // namespace sdk
}  // namespace attribute

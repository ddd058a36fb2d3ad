/*
 * Finds the objects in a document that a parsed reference stands for, with a separate search for
 * each kind of reference. Candidates in every search pass the same eligibility test, which drops
 * deleted objects and applies the caller's optional filter. A reference that matches nothing gives
 * an empty vector, not an error, and the caller decides whether that matters.
 */
#include <platform/host/script.h>

#include "host_state.h"

#include <platform/host/doc.h>
#include <platform/host/object.h>

#include <cmath>

namespace pf {

namespace {
// Measures to the bounding box, not to the geometry: a point inside the box is at distance 0 even
// if the curve or surface itself is far from it. An invalid box gives HUGE_VAL, which lies beyond
// any finite pick radius.
double distanceTo(const CRhinoObject& p_object, ON_3dPoint const& p_point) {
  const ON_BoundingBox l_box = p_object.BoundingBox();
  if (!l_box.IsValid()) return HUGE_VAL;
  return l_box.ClosestPoint(p_point).DistanceTo(p_point);
}
}  // namespace

double pickRadius() { return HostState::get().appSettings.PickRadius(); }
void setPickRadius(double p_radius) { HostState::get().appSettings.SetPickRadius(p_radius); }

std::vector<CRhinoObject*> resolvePickRef(CRhinoDoc& p_doc, PickRef const& p_ref, bool p_allowAll,
                                          bool (*p_eligible)(const CRhinoObject&, void*),
                                          void* p_data) {
  // The null test comes first so that the result of a failed lookup can be passed in directly.
  // p_data goes to the filter untouched.
  auto eligible = [&](CRhinoObject* p_object) {
    return p_object && !p_object->IsDeleted() && (!p_eligible || p_eligible(*p_object, p_data));
  };
  std::vector<CRhinoObject*> l_found;
  switch (p_ref.kind) {
    case PickRef::Kind::Serial: {
      CRhinoObject* l_object = p_doc.LookupObjectByRuntimeSerialNumber(p_ref.serial);
      if (eligible(l_object)) l_found.push_back(l_object);
      break;
    }
    case PickRef::Kind::Uuid: {
      CRhinoObject* l_object = p_doc.LookupObject(p_ref.id);
      if (eligible(l_object)) l_found.push_back(l_object);
      break;
    }
    case PickRef::Kind::Near: {
      CRhinoObject* l_best = nullptr;
      double l_bestDistance = 0;
      for (CRhinoObject* l_object : p_doc.LiveObjects()) {
        if (!eligible(l_object)) continue;
        const double l_distance = distanceTo(*l_object, p_ref.point);
        // An object exactly at the pick radius still counts. The strict comparison keeps the
        // earlier object on a tie: with radius 0.5 and distances 0.5, 0.2 and 0.2, the second
        // object is taken.
        if (l_distance <= pickRadius() && (!l_best || l_distance < l_bestDistance)) {
          l_best = l_object;
          l_bestDistance = l_distance;
        }
      }
      if (l_best) l_found.push_back(l_best);
      break;
    }
    // Goes by the highest runtime serial number, not by the order of the list: of the serials 4, 9
    // and 7 it takes 9, or 7 if the filter turns 9 down.
    case PickRef::Kind::Last: {
      CRhinoObject* l_last = nullptr;
      for (CRhinoObject* l_object : p_doc.LiveObjects())
        if (eligible(l_object) &&
            (!l_last || l_object->RuntimeSerialNumber() > l_last->RuntimeSerialNumber()))
          l_last = l_object;
      if (l_last) l_found.push_back(l_last);
      break;
    }
    // When p_allowAll is false the result is empty, which the caller can't tell from a document
    // without matches.
    case PickRef::Kind::All:
      if (p_allowAll)
        for (CRhinoObject* l_object : p_doc.LiveObjects())
          if (eligible(l_object)) l_found.push_back(l_object);
      break;
  }
  return l_found;
}

}  // namespace pf

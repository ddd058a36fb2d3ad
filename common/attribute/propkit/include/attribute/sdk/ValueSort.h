#pragma once
// Host objects ordered by their values of one attribute, each value read once per sort.

#include <vector>

class CRhinoObject;

namespace attribute {
namespace sdk {

class Attribute;

// Reorders the objects by ascending value of the attribute, in the order of the typed values of
// its type; objects of equivalent values keep their relative order. A value that cannot be read,
// or whose text the type refuses, throws as typedValue does, and the vector is left as it was.
void sortByValue(Attribute const& p_attribute, std::vector<CRhinoObject const*>& p_objects);

}  // namespace sdk
}  // namespace attribute

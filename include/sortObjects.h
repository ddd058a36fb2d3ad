#pragma once
// The order of piping objects wherever host objects are listed: each pipeline walked from its
// lowest free end, element after element through the joined circles (depth first), pipelines
// one after another; objects without piping data follow in their own order. Installed in the
// attribute library's chain of sorters while the plug-in is loaded.

#include <vector>

class CRhinoObject;

namespace tw {

// Sorts in place; an object given twice fails the assertion "p.size() == l.size()".
void sortObjects(std::vector<CRhinoObject const*>& p);

// Appends sortObjects to the chain of sorters / takes it out again.
void installObjectSorter();
void removeObjectSorter();

}  // namespace tw

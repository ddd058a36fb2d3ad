#pragma once
// The pass that ends every command of the plug-in: the objects the command joined, cut or
// rebuilt (the changed objects of its document wrapper) are grouped into pipelines, and in every
// pipeline of two pipes or more the planes of the pipes' connection circles are given one
// orientation: each keeps its centre and normal, and its x and y axes follow from the most
// axis-aligned pipe by the smallest rotations. Any broken plane invariant is an assertion.

namespace hostkit {
class Doc;
}

namespace tw {

void checkChangedObjects(hostkit::Doc& p_doc);

}  // namespace tw

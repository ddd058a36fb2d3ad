#pragma once
// Deletes every block definition of the document that no object uses, directly or through a
// used definition; the definitions nested in a deleted one are looked at again on their own.

namespace hostkit {
class Doc;
}

namespace tw {

void blocksCleanup(hostkit::Doc& p_doc);

}  // namespace tw

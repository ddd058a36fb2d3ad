#pragma once
// Retired components: a catalog component replaced by another of the same id while objects kept
// elsewhere (the placements a document's undo journal holds) still name it. A retired component
// is neither registered under its id nor filed in its family; it keeps its data, its suppliers
// and its stereotype set (whose removal hooks ran when it retired, and run no more), and
// get_name stays the name of the family it left. Its family pointer is stale: not to be used.

namespace component {

class Component;

// Retires the component: the removal hooks of its stereotypes run, then it leaves its family and
// the id registry. One that has clients is the assertion "!p->has_client()"; one already
// retired, "!isRetired(p)".
void retire(Component* p);
bool isRetired(Component const* p);
// Deletes every retired component; a component registered under the same id stays.
void clearRetired();

}  // namespace component

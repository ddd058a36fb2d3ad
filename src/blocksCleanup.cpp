/*
 * Deletes the block definitions that no object uses, and keeps those nested in a used one. It
 * records for each definition which ones it holds and which hold it, then works from the outermost
 * inward. Each pass takes at least one entry out of the map, so the loop ends.
 */
#include "blocksCleanup.h"

#include <functional>
#include <map>
#include <set>

#include <platform/rhino.h>

#include "common/core/TW_error.h"
#include "hostkit/Doc.h"

namespace tw {

namespace {

typedef CRhinoInstanceDefinition const* Definition;

struct Uses {
  std::set<Definition> a_nested;   // whose instances it holds
  std::set<Definition> a_clients;  // that hold instances of it
};

}  // namespace

void blocksCleanup(hostkit::Doc& p_doc) {
  CRhinoInstanceDefinitionTable const& l_table =
      static_cast<hostkit::Doc const&>(p_doc).instanceDefinitionTable();
  std::map<Definition, Uses> l_iDefs;
  for (int l_i = 0; l_i < l_table.InstanceDefinitionCount(); ++l_i) {
    Definition const l_definition = l_table[l_i];
    if (!l_definition || l_definition->IsDeleted()) continue;
    // Makes an entry even for a definition that nothing contains; otherwise a lone one would not
    // be visited.
    l_iDefs[l_definition];
    ON_SimpleArray<CRhinoInstanceDefinition*> l_containers;
    l_definition->GetContainers(l_containers);
    for (int l_c = 0; l_c < l_containers.Count(); ++l_c) {
      l_iDefs[l_definition].a_clients.insert(l_containers[l_c]);
      l_iDefs[l_containers[l_c]].a_nested.insert(l_definition);
    }
  }
  // Everything inside a used definition is kept and looked at no more.
  std::function<void(Definition)> const keep = [&](Definition p) {
    auto const l_it = l_iDefs.find(p);
    if (l_it == l_iDefs.end()) return;
    // A copy, because the erase below destroys the entry that owns the set.
    std::set<Definition> const l_nested = l_it->second.a_nested;
    l_iDefs.erase(l_it);
    for (Definition const l_inner : l_nested) keep(l_inner);
  };
  CRhinoInstanceDefinitionTable* l_changeable = nullptr;
  while (!l_iDefs.empty()) {
    // Climbs to a definition that no remaining one holds. With C inside B inside A, a start at C
    // goes to B, then A. If none is used, A is deleted first, which leaves B without clients, then
    // C.
    Definition l_top = l_iDefs.begin()->first;
    while (!l_iDefs[l_top].a_clients.empty()) l_top = *l_iDefs[l_top].a_clients.begin();
    // clang-format off
    TW_ASSERT(l_iDefs[l_top].a_clients.empty());
    // clang-format on
    std::set<Definition> const l_nested = l_iDefs[l_top].a_nested;
    ON_SimpleArray<CRhinoInstanceObject*> l_references;
    if (l_top->GetReferences(l_references, 0) > 0) {
      for (Definition const l_inner : l_nested) keep(l_inner);
    } else {
      for (Definition const l_inner : l_nested) {
        auto const l_it = l_iDefs.find(l_inner);
        // An inner definition may be gone from the map already, kept through a used one.
        if (l_it != l_iDefs.end()) l_it->second.a_clients.erase(l_top);
      }
      // Asked for at the first deletion, so a run that deletes nothing never takes the changeable
      // table.
      if (!l_changeable) l_changeable = &p_doc.instanceDefinitionTable();
      l_changeable->DeleteInstanceDefinition(l_top->Index(), false, false);
    }
    l_iDefs.erase(l_top);
  }
}

}  // namespace tw

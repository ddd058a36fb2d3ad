#include "sortObjects.h"

#include <algorithm>
#include <list>
#include <map>
#include <set>

#include <platform/rhino.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/depth_first_search.hpp>

#include "ConnectionCircle.h"
#include "PipingElementUD.h"
#include "UserData.h"
#include "attribute/sdk/ObjectsSorter.h"
#include "common/core/TW_error.h"

namespace tw {

namespace {

typedef std::set<CRhinoObject const*> WorkSet;

struct Vertex {
  CRhinoObject const* a_object = nullptr;
  bool a_wanted = false;
};

typedef boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, Vertex> Graph;
typedef boost::graph_traits<Graph>::vertex_descriptor VertexId;

struct Walk {
  Graph a_graph;
  std::map<CRhinoObject const*, VertexId> a_vertices;
};

bool isBoxBefore(ON_BoundingBox const& a, ON_BoundingBox const& b) {
  if (a.m_min < b.m_min) return true;
  if (b.m_min < a.m_min) return false;
  return a.m_max < b.m_max;
}

bool isPiping(CRhinoObject const* p) { return PipingElementUD::Get(p) != nullptr; }

// The starts of the walks: the object of the set whose box comes first among those with a free
// circle (any object once none of them is left); the earliest of equal boxes. Both orders are
// made once; next() passes over what the walks already took.
class Starts {
 public:
  explicit Starts(WorkSet const& p_set) {
    for (CRhinoObject const* l_object : p_set) {
      PipingElementUD const* const l_element = PipingElementUD::Get(l_object);
      Boxed const l_boxed{l_object, l_object->BoundingBox()};
      if (l_element && l_element->hasFreeCC()) a_free.push_back(l_boxed);
      a_all.push_back(l_boxed);
    }
    auto const l_before = [](Boxed const& a, Boxed const& b) {
      return isBoxBefore(a.a_box, b.a_box);
    };
    std::stable_sort(a_free.begin(), a_free.end(), l_before);
    std::stable_sort(a_all.begin(), a_all.end(), l_before);
  }
  // The next start among the objects left in p_set (not empty).
  CRhinoObject const* next(WorkSet const& p_set) {
    while (a_nextFree < a_free.size() && !p_set.count(a_free[a_nextFree].a_object)) ++a_nextFree;
    if (a_nextFree < a_free.size()) return a_free[a_nextFree].a_object;
    while (!p_set.count(a_all[a_nextAll].a_object)) ++a_nextAll;
    return a_all[a_nextAll].a_object;
  }

 private:
  struct Boxed {
    CRhinoObject const* a_object;
    ON_BoundingBox a_box;
  };
  std::vector<Boxed> a_free, a_all;
  std::size_t a_nextFree = 0, a_nextAll = 0;
};

// One vertex per object, one edge per joined pair of circles, recorded at the circle of lower
// address.
void buildConnectionGraph(WorkSet const& p_set, std::set<CRhinoObject const*> const& p_wanted,
                          Walk& p_walk) {
  for (CRhinoObject const* l_object : p_set) {
    VertexId const l_vertex = boost::add_vertex(p_walk.a_graph);
    p_walk.a_graph[l_vertex].a_object = l_object;
    p_walk.a_graph[l_vertex].a_wanted = p_wanted.count(l_object) != 0;
    p_walk.a_vertices[l_object] = l_vertex;
  }
  for (CRhinoObject const* l_object : p_set) {
    PipingElementUD const* const l_element = PipingElementUD::Get(l_object);
    if (!l_element) continue;
    for (ConnectionCircle const* l_cc : l_element->get_constCcs()) {
      ConnectionCircle const* const l_partner = l_cc->get_opposite();
      if (!l_partner || !std::less<ConnectionCircle const*>()(l_cc, l_partner)) continue;
      auto const l_other = p_walk.a_vertices.find(l_partner->get_element()->get_owner());
      if (l_other == p_walk.a_vertices.end()) continue;
      boost::add_edge(p_walk.a_vertices[l_object], l_other->second, p_walk.a_graph);
    }
  }
}

// Discovered objects leave the work set; wanted ones are appended to the output.
class Placer : public boost::default_dfs_visitor {
 public:
  Placer(WorkSet& p_set, std::list<CRhinoObject const*>& p_out) : a_set(p_set), a_out(p_out) {}
  void discover_vertex(VertexId p_vertex, Graph const& p_graph) const {
    a_set.erase(p_graph[p_vertex].a_object);
    if (p_graph[p_vertex].a_wanted) a_out.push_back(p_graph[p_vertex].a_object);
  }

 private:
  WorkSet& a_set;
  std::list<CRhinoObject const*>& a_out;
};

}  // namespace

void sortObjects(std::vector<CRhinoObject const*>& p) {
  std::list<CRhinoObject const*> l(p.begin(), p.end());
  std::list<CRhinoObject const*> l_piping;
  for (auto l_it = l.begin(); l_it != l.end();) {
    if (isPiping(*l_it)) {
      l_piping.push_back(*l_it);
      l_it = l.erase(l_it);
    } else {
      ++l_it;
    }
  }
  if (l_piping.empty()) return;
  // Whole assemblies, labels included, so that the walk goes through what is not listed too.
  WorkSet l_set;
  for (CRhinoObject const* l_object : l_piping) {
    // An object already in the set came with its whole assembly: each assembly walked once.
    if (!l_set.insert(l_object).second) continue;
    std::set<CRhinoObject*> l_assembly;
    PipingElementUD::Get(l_object)->assemblyObjects(l_assembly);
    l_set.insert(l_assembly.begin(), l_assembly.end());
  }
  Walk l_walk;
  buildConnectionGraph(l_set, std::set<CRhinoObject const*>(l_piping.begin(), l_piping.end()),
                       l_walk);
  l_piping.clear();
  std::vector<boost::default_color_type> l_colours(boost::num_vertices(l_walk.a_graph),
                                                   boost::white_color);
  auto const l_colourMap = boost::make_iterator_property_map(
      l_colours.begin(), boost::get(boost::vertex_index, l_walk.a_graph));
  Starts l_starts(l_set);
  while (!l_set.empty()) {
    CRhinoObject const* const l_start = l_starts.next(l_set);
    boost::depth_first_visit(l_walk.a_graph, l_walk.a_vertices[l_start], Placer(l_set, l_piping),
                             l_colourMap);
  }
  l.splice(l.begin(), l_piping);
  // clang-format off
  TW_ASSERT(p.size() == l.size());
  // clang-format on
  p.assign(l.begin(), l.end());
}

void installObjectSorter() { attribute::sdk::ObjectsSorter::Push_Sorter(&sortObjects); }

void removeObjectSorter() {
  typedef attribute::sdk::ObjectsSorter Sorter;
  Sorter::Chain l_chain = Sorter::Get_Chain();
  l_chain.remove_if([](Sorter::Sorter const& p) {
    auto const* const l_target = p.target<void (*)(std::vector<CRhinoObject const*>&)>();
    return l_target && *l_target == &sortObjects;
  });
  if (l_chain.empty()) return;
  Sorter::Set_Sorter(l_chain.front());
  for (auto l_it = std::next(l_chain.begin()); l_it != l_chain.end(); ++l_it)
    Sorter::Push_Sorter(*l_it);
}

}  // namespace tw

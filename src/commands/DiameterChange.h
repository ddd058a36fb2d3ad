#pragma once
// The new nominal diameters of whole pipelines as a network of real variables, one per
// connection circle of the objects: the displacement of the circle's centre along its own
// normal. Links tie facing circles, pipes keep a positive length, elbows and components impose
// what their new sizes move their ends by; an inline component may slide along its axis.
// A mapping of sizes is feasible when these constraints can all be posted; applying it solves
// the network, rebuilds every object with its new size at the solved positions and joins the
// rebuilt objects again.

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "NDcombination.h"
#include "nominalSize/Key.h"

namespace hostkit {
class Doc;
}

namespace tw {
class PipingElementUD;
}

namespace commands {

class DiameterChange {
 public:
  typedef std::list<tw::PipingElementUD*> Objects;
  typedef std::map<nominalSize::Key, nominalSize::Key> Mapping;

  // The objects must be whole pipelines: every circle linked to one of theirs is theirs.
  explicit DiameterChange(Objects const& p_objects);
  ~DiameterChange();
  DiameterChange(DiameterChange const&) = delete;
  DiameterChange& operator=(DiameterChange const&) = delete;

  // The mapping giving the n-th key the n-th diameter of the combination.
  static Mapping mappingOf(tw::NDcombination::Keys const& p_keys,
                           tw::NDcombination::Combination const& p_combination);

  // Whether the objects can follow the mapping; nothing in the document changes.
  bool isFeasible(Mapping const& p_mapping) const;
  // Rebuilds the objects for the mapping (they must be feasible for it). A failing host script
  // names the mapping in its "replace-diameters" context; the document is then left as it was.
  void apply(Mapping const& p_mapping, hostkit::Doc& p_doc) const;

  struct Element;
  struct Solution;

 private:
  void post(Solution& p_solution, Mapping const& p_mapping) const;
  void solve(Solution& p_solution) const;
  void rebuild(Solution const& p_solution, Mapping const& p_mapping, hostkit::Doc& p_doc) const;

  std::vector<std::unique_ptr<Element>> a_elements;
  // For each circle (elements in order, each one's circles in port order), its element and its
  // index there.
  std::vector<std::pair<std::size_t, std::size_t>> a_circles;
  // The circle linked to each circle, or -1.
  std::vector<long> a_partners;
  // The linked pairs once each, the lower circle first, in document order and port index.
  std::vector<std::pair<std::size_t, std::size_t>> a_links;
};

}  // namespace commands

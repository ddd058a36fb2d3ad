#pragma once
// The polyline being drawn as a member of the picker's graph: a variable that is never solved
// (its value is the polyline, set from the start) and its constraint on the nominal-diameter
// parameter, which keeps only the diameters that can be built along the polyline: elbows that
// the vertices' classes have, at the angles drawn, short enough for the straight lengths.

#include <list>
#include <memory>

#include "constraint/discrete/BinaryConstraint.h"
#include "constraint/discrete/Variable_Base.h"
#include "nominalSize/Key.h"
#include "pipeline/Parameter.h"
#include "pipeline/Polyline.h"

namespace tw {
namespace pipeline {

typedef Parameter<NdOption> NdParameter;
class KeysAlong;

class PolylineVariable : public constraint::discrete::Variable_Base {
 public:
  // Driving, and set from the start. The polyline is not owned.
  explicit PolylineVariable(Polyline const* p_polyline);
  ~PolylineVariable() override;

  // The polyline is never solved: each raises the assertion "0".
  void choose(constraint::discrete::ValueChooserHelper_Base& p_chooser) override;
  boost::shared_ptr<constraint::discrete::ValueChooserHelper_Base> makeChooser() override;
  std::size_t size() const override;
  void reject(constraint::discrete::ValueChooserHelper_Base& p_chooser) override;
  void domainChanged() override;
  void valueAssigned() override;
  // Nothing to restore or commit.
  void restoreDomain() override {}
  void commitDomain() override {}

  // The polyline gained or lost vertices: the next propagation revises the diameters.
  void polylineChanged() { touched(); }

  // Keeps in the parameter's current domain the keys buildable along the polyline (only once it
  // has an interior vertex); whether the domain became smaller. The same keys as buildableKeys,
  // the vertices that kept their point and elbow since the last revision not read again.
  bool reviseNd(NdParameter& p_nd) const;

  Polyline const* polyline() const { return a_polyline; }

 private:
  Polyline const* a_polyline;
  std::unique_ptr<KeysAlong> a_keys;
};

// Between the polyline (first) and the nominal-diameter parameter (second); owned by the graph.
class PolylineConstraint : public constraint::discrete::BinaryConstraint_Base {
 public:
  // Joins both variables' constraint lists.
  PolylineConstraint(PolylineVariable& p_polyline, NdParameter& p_nd);

  // (false, reviseNd).
  Changes propagate(bool p_useChosen) override;
};

// The keys, in their order, with which the vertices can be built: every interior vertex must
// carry an elbow ("l_elbow", the first none: "!p_vertices.front().elbow()") whose class offers
// the key and accepts it at the vertex's angle, and no segment may be shorter than the tangent
// lengths of its elbows by more than the absolute tolerance. Fewer than three vertices keep
// every key.
std::list<nominalSize::Key> buildableKeys(Polyline::Vertices const& p_vertices,
                                          std::list<nominalSize::Key> const& p_keys);

}  // namespace pipeline
}  // namespace tw

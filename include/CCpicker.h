#pragma once
// tw::CCpicker: the pick of one connection circle (an end of a pipe, an elbow or a component)
// among the candidates of the document. Each candidate is filed with the host objects of its
// pipeline (the network its element belongs to), shared by the candidates of one pipeline.
// While the cursor moves, the candidate whose circle is nearest as seen in the view is chosen,
// its pipeline (or only the object that carries it) is drawn in the tracking colour and its
// circle thicker; a point ends the pick with the candidate nearest to it.
//
//   tw::CCpicker l_picker(l_doc);
//   if (l_picker.pick(L"Pick a pipe end") == 4) use(l_picker.get_selected());
//
// Kinds of elements are chosen by a mask of the bits of their piping type codes: 2 pipes,
// 4 elbows, 8 components, 14 all.

#include <map>
#include <memory>
#include <set>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <platform/rhino.h>

#include "ObjectIterator.h"
#include "pick/PointPicker.h"

namespace tw {

class ConnectionCircle;
class PipingElementUD;

class CCpicker : public pick::PointPicker {
 public:
  typedef boost::function<bool(ConnectionCircle const*)> CirclePredicate;
  typedef boost::function<bool(PipingElementUD const*)> ElementPredicate;
  typedef std::set<CRhinoObject const*> Objects;
  // Ordered by identity.
  typedef std::map<ConnectionCircle const*, boost::shared_ptr<Objects>> Pipelines;

  // The circles of every piping object, grouped by pipeline.
  explicit CCpicker(hostkit::Doc& p_doc);
  // The same, among the circles the predicate accepts.
  CCpicker(hostkit::Doc& p_doc, CirclePredicate const& p_predicate);
  ~CCpicker() override;

  // Collects the candidates again: the circles of the elements of the given kinds that both
  // predicates accept, grouped by pipeline (p_wholePipeline), else each element alone with an
  // empty pipeline set. With p_selectedOnly groups start from selected elements only; in whole
  // pipelines the circles of their unselected elements are candidates as well. Nothing is
  // chosen afterwards; get_selected keeps its circle until the next mouse move.
  void setCandidates(bool p_selectedOnly, int p_mask, CirclePredicate const& p_circlePredicate,
                     ElementPredicate const& p_elementPredicate, bool p_wholePipeline);
  bool hasCandidates() const { return !a_pipelines.empty(); }
  // 1 at once, asking nothing, without a candidate; else the pick loop.
  int pick(wchar_t const* p_prompt = nullptr) override;
  // After a pick that gave 4: the chosen circle.
  ConnectionCircle const* get_selected() const { return a_selected; }
  Pipelines const& get_pipelines() const { return a_pipelines; }
  // Selects every object of the chosen candidate's pipeline (assertions
  // "a_selectedIt != a_pipelines.end()" without a choice, "l_status" when the host refuses).
  void selectChosenPipeline();

  void drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;
  bool onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const& p_plane,
                   pf::WindowPoint const* p_windowPoint) override;
  // Chooses the candidate nearest to the point given and ends the pick. Scripted, a point
  // farther than the pick radius from that candidate's element is refused and the pick goes on
  // (PipingObjectSelector::outsidePickRadius).
  bool onPoint() override;

  // The candidate nearest to the point seen in the plane, as a walk over the candidates in
  // map order choosing one closer than the best so far (isCloser) would choose it, then the
  // linked circle when the point lies on its side ("!a_pipelines.empty()").
  void chooseNearest(ON_3dPoint const& p_point, ON_Plane const& p_plane);
  // That walk itself, every candidate compared (the reference of the index's choice).
  Pipelines::iterator scanNearest(ON_3dPoint const& p_point, ON_Plane const& p_plane);

  // Whether A is closer to the point than B, seen in the plane: their projected distances
  // differ by more than the absolute tolerance, else the distance in space decides (again by
  // more than the tolerance).
  static bool isCloser(ConnectionCircle const* p_a, ConnectionCircle const* p_b,
                       ON_Plane const& p_plane, ON_3dPoint const& p_point);
  // The distance from a point of the plane to the circle's outline projected onto the plane:
  // a circle when the circle faces the plane, a segment when it is seen edge-on, an ellipse
  // otherwise (angle tolerance).
  static double projectedDistance(ConnectionCircle const* p_circle, ON_Plane const& p_plane,
                                  ON_3dPoint const& p_point);

 protected:
  // The picker of the candidates that setCandidates collects with these arguments.
  CCpicker(hostkit::Doc& p_doc, bool p_selectedOnly, int p_mask,
           CirclePredicate const& p_circlePredicate, ElementPredicate const& p_elementPredicate,
           bool p_wholePipeline);

  ConnectionCircle const* a_selected;
  Pipelines a_pipelines;
  Pipelines::iterator a_selectedIt;
  bool a_drawWholePipeline;

 private:
  class Index;
  void collectCandidates(bool p_selectedOnly, int p_mask, CirclePredicate const& p_circlePredicate,
                         ElementPredicate const& p_elementPredicate, bool p_wholePipeline,
                         Pipelines& p_pipelines) const;
  void choose(Pipelines::iterator p_it, ON_3dPoint const& p_point);
  // The same, with the candidate of its linked circle (else the end).
  void choose(Pipelines::iterator p_it, Pipelines::iterator p_linked, ON_3dPoint const& p_point);

  std::unique_ptr<Index> a_index;
};

// The centre of the circle's nominal circle.
ON_3dPoint ccCenter(ConnectionCircle const* p_circle);

}  // namespace tw

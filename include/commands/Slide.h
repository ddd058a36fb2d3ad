#pragma once
// commands::Slide: the command "TW_Slide". The designer picks a placed catalog component, chooses
// the axis along which it slides when it has several pairs of aligned circles (its slide pairs),
// then places it with the slide picker: along that axis on the pipes on both sides of it, which
// are merged and cut again at the new place, or onto another pipe of the size or a free end of
// the network reached through the slide circles. Whatever hangs on the component's other circles
// moves with it.
//
// canSlide tells whether some slide pair survives the loops of the network: a loop that leaves the
// component through one circle and comes back through another forbids every pair holding either
// circle, unless the two circles are the pair's own.

#include <exception>
#include <list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <platform/rhino.h>

#include "CreationOrder.h"
#include "InsertionCandidates.h"
#include "PipelineChangeCommand.h"
#include "PipelinePositionPicker.h"
#include "PipingElementUD.h"
#include "SectionToPosition.h"
#include "deducedVariable/DeducedVariable.h"
#include "nominalSize/OppositeCircles.h"
#include "on/Line.h"
#include "pick/PointPicker.h"

namespace component {
class Component;
}

namespace tw {
class ConnectionCircle;
class EditRollback;
class PipeUD;
class PipingGraph;
}  // namespace tw

namespace commands {

class Slide : public tw::PipelineChangeCommand {
 public:
  // The two circles of the component along whose axis it slides (first, second).
  typedef std::pair<tw::ConnectionCircle*, tw::ConnectionCircle*> SlidePair;
  typedef std::list<SlidePair> SlidePairs;

  // The designer cancelled the axis choice.
  class Cancel : public std::exception {};
  class AxisPicker;
  class Picker;

  explicit Slide(char const* p_id);

  // Whether some pair can slide in the network of the graph, whose start element is the
  // component; false for no pair. The list is not changed.
  static bool canSlide(tw::PipingGraph const& p_graph, SlidePairs const& p_slidablePairs);
  // The component's circles at the port positions of each aligned pair of its catalog
  // component, in key order, then list order (assertion "l_ncs.size() == p_ccs.size()").
  static SlidePairs slidablePairs(::component::Component const& p_component,
                                  tw::PipingElementUD::CCs const& p_ccs);
  // The pair to slide along among two or more: pairs of two free circles are left out; among
  // those left the designer chooses with the pointer ("Choose slide axis"). Cancel when the
  // designer cancels.
  SlidePair chooseSlidePair(SlidePairs p_alignedCCs);

 protected:
  std::unique_ptr<tw::CommandContextPicker> newContextPicker(bool p_scripted) override;
  std::unique_ptr<tw::PipelineChangePicker> runChange(bool p_scripted) override;
  wchar_t const* prompt() const override { return L"Select component to slide"; }
};

// The choice of a slide axis with the pointer: the pair whose axis is nearest to the point.
class Slide::AxisPicker : public pick::PointPicker {
 public:
  struct AlignedPair {
    tw::ConnectionCircle* a_first;
    tw::ConnectionCircle* a_second;
    on::Line a_line;  // from the first circle's centre to the second's
  };

  AxisPicker(hostkit::Doc& p_doc, SlidePairs const& p_pairs);
  ~AxisPicker() override;

  // Every pair's axis and circles in the tracking colour, the chosen one in the selected-object
  // colour.
  void drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;
  bool onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const& p_plane,
                   pf::WindowPoint const* p_windowPoint) override;
  // The picked point chooses as a mouse move would, and ends the pick.
  bool onPoint() override;

  // The nearest pair to the point (the earlier one on equal distances).
  void choose(ON_3dPoint const& p_point);
  SlidePair const& chosen() const { return a_chosen; }

 private:
  std::list<AlignedPair> a_pairs;
  SlidePair a_chosen{nullptr, nullptr};
};

// The slide picker: a position picker whose section is the component itself, as if it were
// inserted in one virtual pipe from the far end of the pipe on its first side to the far end of
// the pipe on its second side.
class Slide::Picker : public tw::PipelinePositionPicker {
 public:
  // The candidates of the section: the component and its slide pair, nothing to choose.
  class SlideCandidates : public tw::SectionCandidates {
   public:
    // The pair of a placed copy of the catalog component (assertions "l_return" for none,
    // "l_oIt != l_oLast" for a pair it does not align).
    SlideCandidates(SlidePair const& p_pair, ::component::Component const* p_component);
    ~SlideCandidates() override;

    bool isEmpty() const override { return false; }
    bool hasCircleCandidates() const override { return true; }
    bool fitsPipe(nominalSize::Key const& p_nd) const override;
    deducedVariable::v<CirclePtr> circle(NdVariable const& p_nd) override;
    deducedVariable::v<nominalSize::OppositeCircles> oppositeCircles(
        NdVariable const& p_nd) override;

    tw::ConnectionCircle* a_first;
    tw::ConnectionCircle* a_second;
    ::component::Component const* a_component;
    // The catalog circle of a_first, and the aligned pair whose first circle it is.
    deducedVariable::s<CirclePtr> a_circle;
    deducedVariable::s<nominalSize::OppositeCircles> a_oppositeCircles;
  };

  class ComponentToSlide : public tw::SectionToPosition {
   public:
    explicit ComponentToSlide(std::shared_ptr<SlideCandidates> const& p_candidates);
    ::component::Component const* component(CirclePtr const& p_circle) const override;
    // The slide pair looked up again in the document.
    void relink(hostkit::Doc& p_doc) override;
    bool canTurnOver() const;
    SlideCandidates& slideCandidates() const;
  };

  class Context : public tw::PipelinePositionPicker::Context {
   public:
    // What lies on one side of the slide pair.
    struct OldPipe {
      ON_3dPoint a_center = ON_3dPoint::Origin;  // the far end of the virtual pipe
      tw::ConnectionCircle* a_cc = nullptr;      // the circle the far end is joined to
      tw::PipeUD* a_ud = nullptr;                // the neighbouring pipe, when it is one
    };

    Context(ComponentToSlide* p_section, CRhinoObject* p_object);

    void duplicateObjects(hostkit::Doc& p_doc) override;
    void refreshObjects(hostkit::Doc& p_doc) override;
    // The side pipes deleted and the merged pipe added between the two far ends, joined there.
    void replaceOldPipes(hostkit::Doc& p_doc);
    ComponentToSlide& section() const;
    bool has_pipe() const { return !pipes().empty(); }

    CRhinoObject* a_object;
    std::pair<OldPipe, OldPipe> a_oldPipes;
    PipePtr a_newPipe;
    std::set<CRhinoObject*, tw::ByCreation> a_movingObjects;
  };

  class PickingData : public tw::PipelinePositionPicker::PickingData {
   public:
    using tw::PipelinePositionPicker::PickingData::PickingData;
    // The component and everything moving with it under the current transform.
    void drawChange(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_reference,
                    ON_3dPoint const& p_point) override;
    // The current placement of the component's circle that is put against the target.
    ON_Plane referencePlane() const override;

   private:
    Context& slideContext() const { return static_cast<Context&>(positionContext()); }
  };

  // The accepted placement.
  struct Transformation {
    tw::ConnectionCircle* a_first = nullptr;
    tw::ConnectionCircle* a_second = nullptr;
    PipePtr a_pipe;
    tw::ConnectionCircle* a_closestCc = nullptr;
    ON_Xform a_xform;
    // Whether the pair faces the pipe's ends the other way round ("Swap").
    bool a_exchanged = false;
  };

  // p_graph: the piping graph of the component's network when the caller has built it (its
  // start is the component), else null.
  Picker(std::shared_ptr<SlideCandidates> const& p_candidates, CRhinoObject* p_object,
         hostkit::Doc& p_doc, tw::PipingGraph const* p_graph = nullptr);
  ~Picker() override;

  void commit(hostkit::Doc& p_doc) override;
  void prepare(hostkit::Doc& p_doc) override;
  bool canTurnOver() const override;

  Context& slideContext() { return static_cast<Context&>(positionContext()); }

 private:
  void buildContext(hostkit::Doc& p_doc, tw::PipingGraph const* p_graph);
  // The side of the circle: its neighbouring pipe (removed from the side set) or its link.
  static Context::OldPipe oldPipeOf(tw::ConnectionCircle* p_circle,
                                    std::set<tw::PipingElementUD*>& p_sideSet);
  CRhinoObject* transformObjects(hostkit::Doc& p_doc);
  void reconnect(hostkit::Doc& p_doc, Transformation const& p_transformation);

  std::unique_ptr<Transformation> a_transformation;
  CRhinoObject* a_newObject = nullptr;
  // The port positions of the slide pair on the component.
  std::size_t a_firstIndex = 0;
  std::size_t a_secondIndex = 0;
  // Undoes a change that fails between prepare and the end of commit.
  std::unique_ptr<tw::EditRollback> a_rollback;
};

}  // namespace commands

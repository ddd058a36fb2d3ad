#pragma once
// tw::PipelinePositionPicker: the choice of where a section of pipeline (SectionToPosition) goes
// on the registered pipes and free circles of a network. Both are snap targets and no other
// point can be picked: on a pipe the point slides along its axis within the domain that leaves
// room for the section (typed numbers are abscissae there); on a free circle the point is its
// centre and the section is put outside the free end. Without a section the position is a bare
// point on a pipe (a cut).
//
// While the mouse moves the picker keeps the rigid transform that carries the section from its
// catalog placement onto the snapped target. "Swap" measures every pipe from its other end (the
// section keeps its orientation); "TurnOver" reverses the section on a pipe. The picker changes
// nothing in the document: derived pickers and commands read snappedPipe, snappedCircle,
// get_xform and the abscissa when the pick is over.
//
// run: the reference point is taken at once, the snap targets are built, then one pick:
// 0 cancelled, 1 nothing, 2 an abscissa typed on a pipe, 4 a point picked on a target. A pipe
// too short for the section offers no target.
//
// Ownership: the picker owns its context and picking data; the context owns the section and
// shares the pipes; the snap tools share the pipes and the options. No document object or
// circle is owned.

#include <list>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "OptionCommandItem.h"
#include "PipeForInsertion.h"
#include "PipelineChangePicker.h"
#include "deducedVariable/DeducedVariable.h"
#include "nominalSize/Key.h"
#include "pick/SnapZone.h"

#include <boost/shared_ptr.hpp>

namespace tw {

class ConnectionCircle;
class PipingElementUD;
class SectionToPosition;

class PipelinePositionPicker : public PipelineChangePicker {
 public:
  typedef std::pair<ConnectionCircle*, ConnectionCircle*> CirclePair;
  typedef std::shared_ptr<PipeForInsertion> PipePtr;

  // "TurnOver" and "Swap" with their values (false at first).
  class RhinoOptions {
   public:
    RhinoOptions();
    OptionCommandItem a_turnOverItem;
    OptionCommandItem a_swapItem;
    deducedVariable::s<bool> a_turnOver;
    deducedVariable::s<bool> a_swap;
    // Exactly one of the two values is set: the section's other circle faces the first end.
    bool exchanged() const { return a_turnOver.value() != a_swap.value(); }

   private:
    void toggleTurnOver();
    void toggleSwap();
  };

  class Context : public PipelineChangePicker::Context {
   public:
    // Takes the section, which may be null.
    explicit Context(SectionToPosition* p_section);
    ~Context() override;

    // Registers a pipe of the document (assertions "l_ud", "l_ud->isPipe()",
    // "l_ud->get_ccs().size() == 2", and with a section
    // "(get_sectionToPosition() == 0) || get_sectionToPosition()->hasAlignedNcs()"); a pipe
    // whose size the section lacks is skipped.
    void addPipe(CRhinoObject* p_object);
    // A pipe given by its ends with a fixed section length (requires a section).
    PipePtr addPipe(CRhinoObject* p_object, PipeForInsertion::Ends const& p_ends, double p_length);
    // A free end; ignored when the section lacks its size (requires a section).
    void addCircle(ConnectionCircle* p_circle);

    SectionToPosition* get_sectionToPosition() const { return a_sectionToPosition.get(); }
    std::list<PipePtr> const& pipes() const { return a_pipes; }
    std::list<ConnectionCircle*> const& circles() const { return a_circles; }
    RhinoOptions& options() const { return *a_options; }

    // The pipe's two circles in the current Swap order.
    CirclePair insertionEnds(PipingElementUD const& p_pipe);
    // On a component object placed from the section: its circle of the candidate circle of the
    // size, respectively its circles of the pair, first the one facing the pipe's current first
    // end (assertion "p_obj").
    ConnectionCircle* componentCircle(nominalSize::Key const& p_nd, CRhinoObject const* p_obj);
    CirclePair componentCircles(nominalSize::Key const& p_nd, CRhinoObject const* p_obj);
    // Keeps only the pipes, respectively free circles, of those sizes.
    void retainNds(std::set<nominalSize::Key> const& p_pipeNds,
                   std::set<nominalSize::Key> const& p_circleNds);

    // Duplicates the assembly of the first target.
    void duplicateObjects(hostkit::Doc& p_doc) override;
    // Every pipe and circle looked up again by its object id.
    void refreshObjects(hostkit::Doc& p_doc) override;

   private:
    friend class PipelinePositionPicker;
    std::shared_ptr<deducedVariable::v<double>> lengthFor(nominalSize::Key const& p_nd);

    std::unique_ptr<SectionToPosition> a_sectionToPosition;
    std::list<PipePtr> a_pipes;
    std::list<ConnectionCircle*> a_circles;
    std::map<nominalSize::Key, std::shared_ptr<deducedVariable::v<double>>> a_lengthsToInsert;
    std::shared_ptr<RhinoOptions> a_options;
  };

  // A snap target: the section's circle put against it and the plane it is carried onto.
  class SnapTool : public pick::SnapTool {
   public:
    virtual ConnectionCircle* sectionCircle() const = 0;
    virtual ON_Plane targetPlane(ON_3dPoint const& p_point) const = 0;
  };

  class PickingData : public PipelineChangePicker::PickingData {
   public:
    explicit PickingData(hostkit::Doc& p_doc);
    ~PickingData() override;

    // The snapped circle's centre, or the point; with a section the transform is updated.
    boost::optional<ON_3dPoint> mapFromReference(ON_3dPoint const& p_point,
                                                 ON_3dPoint const& p_reference,
                                                 ON_Plane const& p_plane) override;
    // The snapped pipe's axis; none off a pipe or for a pipe too short.
    virtual pick::XDomainLine const* abscissaLine() const;
    // The plane, in the section's reference placement, carried onto the target plane.
    virtual ON_Plane referencePlane() const = 0;

    boost::shared_ptr<SnapTool> snappedTool() const;
    ConnectionCircle* snappedCircle() const;
    PipePtr snappedPipe() const;
    // Assertion "l_return" without a snapped tool or circle.
    ConnectionCircle* sectionCircle() const;
    bool computeTransform(ON_3dPoint const& p_point);
    ON_Xform const& get_xform() const { return a_xform; }
    void set_snapTool(pick::SnapToolPtr const& p_tool) { a_snapTool = p_tool; }

   protected:
    Context& positionContext() const { return static_cast<Context&>(*a_context); }

   private:
    pick::SnapToolPtr a_snapTool;
    ON_Xform a_xform;
  };

  ~PipelinePositionPicker() override;

  // Rebuilds the snap targets of the registered circles and pipes.
  void buildSnapTools();
  // "TurnOver" when asked for and there is a section, then "Swap"; nothing without pipes.
  virtual void attachOptions(bool p_withTurnOver);
  virtual bool canTurnOver() const = 0;

  pick::XDomainLine const* abscissaLine(ON_3dPoint const& p_point) override;
  bool onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const& p_plane,
                   pf::WindowPoint const* p_windowPoint) override;
  bool onAbscissa() override;
  bool onOption() override;
  // Maps the picked point as a mouse move would, then ends the pick.
  bool onPoint() override;
  // The prompts are not used.
  int run(wchar_t const* p_referencePrompt, wchar_t const* p_targetPrompt) override;
  // The reference stage: a reference point taken at once.
  void acceptReference();

  Context& positionContext() { return static_cast<Context&>(context()); }
  PickingData& positionData() { return static_cast<PickingData&>(pickingData()); }

 protected:
  // A derived picker builds its context and picking data first.
  PipelinePositionPicker(hostkit::Doc& p_doc, std::unique_ptr<Context> p_context,
                         std::unique_ptr<PickingData> p_pickingData);

  std::shared_ptr<RhinoOptions> a_options;

 private:
  bool mapCurrent();
};

}  // namespace tw

#pragma once
// tw::RotationPicker: the change picker of TW_Rotate. It turns one piping element about an axis
// through some of its own connection circles: those circles (the unchanged circles) keep their
// place, every other circle of the element (a changed circle) turns with it. With the option
// "RotateNeighbours" the objects hanging behind the changed circles turn too and stay joined;
// without it they stay where they are and the changed circles are left free. The option is
// offered only when no loop of the network leaves the element through an unchanged circle and
// comes back through a changed one (or the reverse): such a loop cannot turn rigidly.
//
// The angle comes from a reference point and a target point, both in the plane through the
// centre across the axis, or from a number of degrees typed at either prompt (right-hand rule
// about the axis direction); the picked angle shows in the status bar's number pane, signed
// the same way. A reference point on the axis is refused.
//
// Everything held across the change is found again by object id and circle index: the document
// replaces the objects while the change runs.
//
//   tw::RotationPicker l_picker(l_tool.a_ccs, l_doc, l_tool.axis(), l_centre, false);
//   if (l_picker.run(nullptr, nullptr) >= 2) { l_picker.prepare(l_doc); l_picker.commit(l_doc); }

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include <platform/rhino.h>

#include "OptionToggleItem.h"
#include "PipelineChangePicker.h"
#include "aster/Axis.h"
#include "deducedVariable/DeducedVariable.h"
#include "nominalSize/Circle.h"

namespace tw {

class ConnectionCircle;

class RotationPicker : public PipelineChangePicker {
 public:
  // The ids of the objects that hang behind one circle, in walk order.
  typedef std::vector<ON_UUID> Neighbours;

  // The element's circles in port order, each with what hangs behind it (none for a circle
  // that leads nowhere), and the positions of the unchanged and of the changed circles.
  struct Param {
    struct Entry {
      ConnectionCircle* a_cc = nullptr;
      std::shared_ptr<Neighbours> a_neighbours;
    };
    // Assertion "!a_unchanged.empty()" when there is none.
    Entry const& firstUnchanged() const;

    std::vector<Entry> a_circles;
    std::vector<std::uint16_t> a_unchanged;
    std::vector<std::uint16_t> a_changed;
  };

  class Context : public PipelineChangePicker::Context {
   public:
    // One circle of the rotated element, with the circle it was joined to.
    struct NeighbourData {
      ConnectionCircle* a_cc = nullptr;
      std::int32_t a_ccIndex = 0;
      ConnectionCircle* a_opposite = nullptr;
      std::shared_ptr<Neighbours> a_neighbours;
      std::int32_t a_oppositeIndex = -1;
      ON_UUID a_oppositeOwnerId = ON_nil_uuid;
      // The circle facing into the element, for drawing.
      nominalSize::Circle a_circle;
    };

    // One rotated element.
    class ItemInfo {
     public:
      // Assertions "a_cc" for an entry without circle, "a_opposite" for a link that leads to
      // no circle, "a_object == l_p.a_cc->get_assemblable()->get_owner()" for circles of two
      // objects.
      explicit ItemInfo(Param const& p_param);
      virtual ~ItemInfo();
      ItemInfo(ItemInfo const&) = delete;
      ItemInfo& operator=(ItemInfo const&) = delete;

      std::vector<NeighbourData*> unchanged();
      std::vector<NeighbourData*> changed();

      CRhinoObject const* a_object = nullptr;
      ON_UUID a_objectId = ON_nil_uuid;
      std::list<NeighbourData> a_neighbourData;
      std::vector<std::uint16_t> a_unchanged;
      std::vector<std::uint16_t> a_changed;
    };

    // Assertion "!p_param.a_unchanged.empty()" without unchanged circle.
    Context(Param const& p_param, aster::Axis const& p_axis, bool p_rotateNeighbours);
    ~Context() override;

    // The whole assembly of the first item replaced by duplicates (assertion
    // "!a_itemInfos.empty()").
    void duplicateObjects(hostkit::Doc& p_doc) override;
    void refreshObjects(hostkit::Doc& p_doc) override;
    // Assertions "!p_params.empty()" (a parameter without circle), "a_itemInfos.empty()".
    virtual void addItemInfo(Param const& p_param);

    std::list<std::unique_ptr<ItemInfo>> a_itemInfos;
    deducedVariable::s<bool> a_rotateNeighbours;
    // The first unchanged circle and the axis.
    nominalSize::Circle a_circle;
    aster::Axis a_axis;
  };

  class PickingData : public PipelineChangePicker::PickingData {
   public:
    // The rotation circle in the plane through the centre across the direction.
    PickingData(hostkit::Doc& p_doc, ON_3dPoint const& p_centre, ON_3dVector const& p_direction);
    ~PickingData() override;

    // The point of the reference circle nearest to the point; the rotation carrying the
    // reference point's half-plane onto the point's, and its angle in the number pane. None for
    // a point on the axis (the rotation stays as it was).
    boost::optional<ON_3dPoint> mapFromReference(ON_3dPoint const& p_point,
                                                 ON_3dPoint const& p_reference,
                                                 ON_Plane const& p_plane) override;
    // The point itself; the rotation circle's radius follows it.
    boost::optional<ON_3dPoint> mapPoint(ON_3dPoint const& p_point) override;
    void drawPreview(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;
    void drawChange(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_reference,
                    ON_3dPoint const& p_point) override;
    // None: the rotation makes no new object.
    virtual std::vector<CRhinoObject*> newObjects(hostkit::Doc& p_doc);

    // The reference circle and plane of an accepted reference point.
    void setReference(ON_3dPoint const& p_reference);
    // The rotation by a typed number of degrees about the axis.
    void setAngle(double p_degrees);

    ON_Xform a_xform = ON_Xform::IdentityTransformation;
    ON_Circle a_referenceCircle;
    ON_Plane a_referencePlane;
    ON_Arc a_arc;
    double a_angle = 0.0;
    ON_Circle a_rotationCircle;

   private:
    Context& rotationContext() { return static_cast<Context&>(*a_context); }
  };

  // The unchanged circles must belong to one element and lie on the axis; the centre is a
  // point of the axis. Assertions "l_ud == l_unchangedCC->get_assemblable()" for circles of
  // two elements.
  RotationPicker(std::list<ConnectionCircle*> const& p_unchangedCCs, hostkit::Doc& p_doc,
                 aster::Axis const& p_axis, ON_3dPoint const& p_centre, bool p_rotateNeighbours);
  ~RotationPicker() override;

  void commit(hostkit::Doc& p_doc) override;
  void prepare(hostkit::Doc& p_doc) override;
  // Both prompts must be null ("! (p_refPointPrompt || p_pointPrompt)"): the picker has its own.
  int run(wchar_t const* p_refPointPrompt, wchar_t const* p_pointPrompt) override;
  // Refuses a point on the axis.
  bool acceptReferencePoint() override;
  // A typed angle: the rotation is set up whole (with a reference point made when there is
  // none) and the pick ends.
  bool endOnNumber() override;

  // Whether "RotateNeighbours" is offered (the loop check passed).
  bool neighboursMayTurn() const { return a_neighboursMayTurn; }

 private:
  Context& rotationContext() { return static_cast<Context&>(context()); }
  PickingData& rotationData() { return static_cast<PickingData&>(pickingData()); }

  OptionToggleItem a_rotateNeighboursOption;
  bool a_neighboursMayTurn = false;
};

}  // namespace tw

#pragma once
// tw::ElbowOrPipeStretchPicker: the base of the change pickers that stretch piping elements. One
// end of every item stays where it is (the fixed end, chosen by the roll counter: option
// "Roll"), its other ends move with the change transform and carry what hangs behind them. The
// items themselves never move: prepare duplicates the assembly, cuts the joins of the items and
// moves the neighbours behind the moving ends; commit replaces every item by the object the
// picking data's newObjects gives (or, for none, joins the item's two neighbours) and joins the
// circles again. A derived picker supplies the point mapping and the new objects.
//
// Everything held across the change is found again by object id and circle index: the document
// replaces the objects while the change runs.

#include <list>
#include <memory>
#include <vector>

#include <platform/rhino.h>

#include "OptionCommandItem.h"
#include "PipelineChangePicker.h"
#include "nominalSize/Circle.h"

namespace tw {

class ConnectionCircle;

class ElbowOrPipeStretchPicker : public PipelineChangePicker {
 public:
  // The ids of the objects that hang behind one circle, in network order.
  typedef std::vector<ON_UUID> Neighbours;
  struct CircleParam {
    ConnectionCircle* a_cc = nullptr;
    std::shared_ptr<Neighbours> a_neighbours;
  };
  // One item: the circles that stay in place, then those that move with the change.
  struct ItemParam {
    std::list<CircleParam> a_unchanged;
    std::list<CircleParam> a_moved;
  };

  class Context : public PipelineChangePicker::Context {
   public:
    // One circle of an item, with what it is joined to.
    struct CcInfo {
      // Assertion "a_cc" for a parameter without circle.
      CcInfo(CircleParam const& p);
      ConnectionCircle* a_cc;
      int a_index;
      ON_UUID a_ownerId;
      ConnectionCircle* a_opposite;
      int a_oppositeIndex;
      ON_UUID a_oppositeOwnerId;
      std::shared_ptr<Neighbours> a_neighbours;
      // a_cc's circle, its normal reversed (facing into the item).
      nominalSize::Circle a_circle;
    };

    class ItemInfo {
     public:
      // Assertion "a_object == l_p.a_cc->get_assemblable()->get_owner()" for an unchanged
      // circle of another object.
      ItemInfo(unsigned short const& p_roll, ItemParam const& p_param);
      virtual ~ItemInfo();
      ItemInfo(ItemInfo const&) = delete;
      ItemInfo& operator=(ItemInfo const&) = delete;

      // The circle at position (roll counter mod number of circles).
      CcInfo& fixed();
      CcInfo const& fixed() const;
      // Every other circle, in order: the moving side.
      std::vector<CcInfo*> transformed();
      // The single moving circle (assertion "p.size() == 1").
      nominalSize::Circle const& movingCircle();

      std::list<CcInfo> a_circles;
      CRhinoObject const* a_object = nullptr;
      ON_UUID a_objectId;

     protected:
      unsigned short const& a_roll;
    };

    ~Context() override;
    // The whole assembly of the first item replaced by duplicates (assertion
    // "!a_itemInfos.empty()").
    void duplicateObjects(hostkit::Doc& p_doc) override;
    void refreshObjects(hostkit::Doc& p_doc) override;
    // Assertions "!p_params.empty()", "a_itemInfos.empty()".
    virtual void setParams(std::list<ItemParam> const& p_params);
    virtual void newItemInfo(ItemParam const& p_param);

    unsigned short a_roll = 0;
    std::list<std::unique_ptr<ItemInfo>> a_itemInfos;
    bool a_neighboursTransformed = false;
  };

  class PickingData : public PipelineChangePicker::PickingData {
   public:
    using PipelineChangePicker::PickingData::PickingData;
    // The neighbours behind the moving ends under the change transform.
    void drawChange(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_reference,
                    ON_3dPoint const& p_point) override;
    // One new object per item in item order (null: the item is removed); none here.
    virtual std::vector<CRhinoObject*> newObjects(hostkit::Doc& p_doc);

    ON_Xform a_xform = ON_Xform::IdentityTransformation;

   protected:
    Context& context() { return static_cast<Context&>(*a_context); }
  };

  ElbowOrPipeStretchPicker(hostkit::Doc& p_doc, std::unique_ptr<Context> p_context,
                           std::unique_ptr<PickingData> p_pickingData);
  ~ElbowOrPipeStretchPicker() override;

  void commit(hostkit::Doc& p_doc) override;
  void prepare(hostkit::Doc& p_doc) override;
  // Each item with its circles, in the selected-object colour.
  void drawPreview(pick::DisplayPipeline& p_pipeline) override;
  // The other end of every item becomes its fixed end.
  virtual void roll();
  // The one item's fixed end becomes the given circle and "Roll" is no longer offered
  // (assertions "p_ccs.size() == 1", "a_itemInfos.size() == 1").
  void pickFromCircle(std::list<ConnectionCircle*> const& p_ccs);

 protected:
  Context& stretchContext() { return static_cast<Context&>(context()); }

 private:
  OptionCommandItem a_rollOption;
};

}  // namespace tw

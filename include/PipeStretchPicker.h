#pragma once
// tw::PipeStretchPicker: the stretch picker of straight pipes. One or several parallel pipes are
// lengthened or shortened at once along their common axis: one end of every pipe stays, the
// other moves by the same translation with everything that hangs on it (up to the next
// selected pipe). The stretch value is the signed distance along the stretch direction, kept
// within the range where no pipe gets a negative length; a pipe whose new length vanishes is
// removed and its two neighbours are joined. After the reference point a typed number is the
// stretch value and ends the pick.
//
// Create first lets the designer add the network's pipes that run parallel to the picked one
// ("Choose an other pipe"); a pipe on a loop can only be stretched with a partner that cuts the
// loop into two sides.
//
//   std::unique_ptr<tw::PipeStretchPicker> l_picker = tw::PipeStretchPicker::Create(l_doc,
//   l_graph); if (!l_picker) throw hostkit::CommandException(3);

#include <list>
#include <memory>
#include <set>
#include <utility>

#include "ElbowOrPipeStretchPicker.h"
#include "PipingGraph.h"
#include "nominalSize/Cylinder.h"
#include "nominalSize/PipeDiameter.h"

namespace tw {

// The side test of a choice of pipes: true when the selected pipes (the start element among
// them) cut every loop of the graph into two sides; the list then holds, per selected pipe in
// the order the walk leaves them, its circle on the side of the start element's first circle.
bool checkSelection(std::list<ConnectionCircle*>& p_unchangedCCs,
                    std::set<PipingElementUD const*> const& p_selected, PipingGraph const& p_graph);
// The designer's choice of further pipes parallel to the graph's start element. True when the
// choice is valid (p_unchangedCCs then holds the result); false when cancelled or when every
// candidate was added and the choice is still invalid. Without candidates, at once.
bool runOtherCandidatesPicker(hostkit::Doc& p_doc, PipingGraph const& p_graph,
                              std::list<ConnectionCircle*>& p_unchangedCCs);

class PipeStretchPicker : public ElbowOrPipeStretchPicker {
 public:
  class Context : public ElbowOrPipeStretchPicker::Context {
   public:
    class PipeItemInfo : public ItemInfo {
     public:
      // info::PipeData::NoPipeClass for a pipe without pipe class,
      // pipingStandard::pipe::Class::NotFound for a class without the size of its fixed end.
      PipeItemInfo(unsigned short const& p_roll, ItemParam const& p_param);
      ~PipeItemInfo() override;

      // Between the centres of the fixed and the moving circle.
      double length();
      // (-length, +inf) when the pipe grows along the direction, else (-inf, length).
      std::pair<double, double> stretchInterval(ON_3dVector const& p_direction);
      // The pipe moved by the displacement; none when its length vanishes.
      std::shared_ptr<nominalSize::Cylinder> stretchedCylinder(ON_3dVector const& p_displacement);

      nominalSize::GenericPipeDiameter<double> a_diameter;
    };

    // Assertion "p_params.front().a_unchanged.size() == 1".
    Context(std::list<ItemParam> const& p_params);
    ~Context() override;
    void newItemInfo(ItemParam const& p_param) override;

    // The outward normal of the first item's unchanged circle, reversed after an odd roll.
    ON_3dVector direction() const;
    std::pair<double, double> interval(ON_3dVector const& p_direction);
    // The vector's part along the direction, clamped to the interval.
    void project(ON_3dVector& p_vector, double& p_value) const;
    void updateCylinders(ON_3dVector const& p_displacement,
                         std::list<std::shared_ptr<nominalSize::Cylinder>>& p_cylinders);

    ON_3dVector a_unchangedNormal;
    std::pair<double, double> a_interval;
  };

  class PickingData : public ElbowOrPipeStretchPicker::PickingData {
   public:
    using ElbowOrPipeStretchPicker::PickingData::PickingData;
    boost::optional<ON_3dPoint> mapFromReference(ON_3dPoint const& p_point,
                                                 ON_3dPoint const& p_reference,
                                                 ON_Plane const& p_plane) override;
    void drawChange(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_reference,
                    ON_3dPoint const& p_point) override;
    std::vector<CRhinoObject*> newObjects(hostkit::Doc& p_doc) override;
    // The stretch of the typed value (clamped) from the reference point.
    ON_3dPoint fromNumber(double p_number, ON_3dPoint const& p_reference);

    double a_value = 0;
    ON_3dVector a_translation = ON_3dVector(0, 0, 0);
    std::list<std::shared_ptr<nominalSize::Cylinder>> a_cylinders;

   private:
    Context& pipeContext() { return static_cast<Context&>(context()); }
    void setTranslation();
  };

  // A new picker, or none when the choice of pipes was cancelled or never valid.
  static std::unique_ptr<PipeStretchPicker> Create(hostkit::Doc& p_doc, PipingGraph const& p_graph);
  // The item parameters of the selected pipes, one per unchanged circle in order.
  static std::list<ItemParam> itemParams(std::list<ConnectionCircle*> const& p_unchangedCCs);

  PipeStretchPicker(std::list<ItemParam> const& p_params, hostkit::Doc& p_doc);
  ~PipeStretchPicker() override;

  bool acceptReferencePoint() override;
  bool endOnNumber() override;
};

}  // namespace tw

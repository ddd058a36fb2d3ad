#pragma once
// tw::tapping::AutomaticTapping: a tapping of an automatic tapping class, previewed as two
// cylinders: the main pipe over the tapping's extent along it and the branch from the tapping
// point to its end circle.

#include <memory>

#include "tapping/Tapping.h"

class ON_Cylinder;

namespace tw {
namespace tapping {

class AutomaticClass;

class AutomaticTapping : public Tapping {
 public:
  // The branch may not be larger than the main pipe ("a_nd <= a_mainND"); the tapped pipe must
  // have a pipe class ("l_pipeClass"), the class's own ("l_pipeClass == p_class->pipeClass()").
  AutomaticTapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point, Key const& p_nd,
                   AutomaticClass const* p_class);
  ~AutomaticTapping() override;

  // The main cylinder, then the branch cylinder.
  void draw(pick::DisplayPipeline& p_display) override;

  // From point - L1 main direction to point + L2 main direction; null when of no length.
  ON_Cylinder const* mainCylinder() const;
  // From the point to point + L direction.
  ON_Cylinder const* branchCylinder() const;

 private:
  struct Preview;

  // Made on the first read: most tappings are never drawn.
  Preview& preview() const;

  mutable std::unique_ptr<Preview> a_preview;
};

}  // namespace tapping
}  // namespace tw

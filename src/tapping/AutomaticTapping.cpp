/*
 * Previews an automatic tapping as two cylinders, one along the pipe and one along the branch. The
 * constructor asserts that the branch key and the pipe's class suit the tapping's class. The first
 * request for a cylinder builds a Preview, whose deduced values take the tapping's point, lengths
 * and directions as inputs, and later requests reuse it.
 */
#include "tapping/AutomaticTapping.h"

#include <boost/shared_ptr.hpp>

#include <platform/rhino.h>

#include "ConnectionCircle.h"
#include "Pipe.h"
#include "PipingElementUD.h"
#include "common/core/TW_error.h"
#include "pick/DisplayPipeline.h"
#include "tapping/AutomaticClass.h"

namespace tw {
namespace tapping {

// The two cylinders as deduced values of the tapping's.
struct AutomaticTapping::Preview {
  deducedVariable::d<boost::shared_ptr<ON_Cylinder>> a_main;
  deducedVariable::d<boost::shared_ptr<ON_Cylinder>> a_branch;
};

AutomaticTapping::AutomaticTapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point,
                                   Key const& p_nd, AutomaticClass const* p_class)
    : Tapping(p_pipeEnd, p_point, p_nd, p_class) {
  // clang-format off
  TW_ASSERT(a_nd <= a_mainND);
  // clang-format on
  pipingStandard::pipe::Class const* const l_pipeClass = p_pipeEnd->get_element()->get_pipeClass();
  TW_ASSERT(l_pipeClass);
  // AutomaticClass::lengths reads the diameters from its own pipe class, so a pipe of another
  // class would be given lengths that do not belong to it.
  TW_ASSERT(l_pipeClass == p_class->pipeClass());
}

AutomaticTapping::~AutomaticTapping() = default;

AutomaticTapping::Preview& AutomaticTapping::preview() const {
  if (!a_preview) {
    // The lambdas hold copies of the keys and get the rest as arguments, so they keep no pointer
    // to the tapping.
    Key const l_main = a_mainND;
    Key const l_branch = a_nd;
    a_preview.reset(new Preview{
        deducedVariable::d<boost::shared_ptr<ON_Cylinder>>(
            [l_main](ON_3dPoint const& p_at, Lengths const& p_lengths, ON_3dVector const& p_main) {
              // Runs from L1 before the point to L2 after it: L1 = 35.36 and L2 = 170.71 give a
              // cylinder 206.07 long.
              return boost::shared_ptr<ON_Cylinder>(Pipe::previewCylinder(
                  p_at - p_lengths.L1() * p_main, p_at + p_lengths.L2() * p_main, l_main));
            },
            a_point, a_lengths, a_mainDirection),
        deducedVariable::d<boost::shared_ptr<ON_Cylinder>>(
            [l_branch](ON_3dPoint const& p_at, Lengths const& p_lengths,
                       ON_3dVector const& p_direction) {
              return boost::shared_ptr<ON_Cylinder>(
                  Pipe::previewCylinder(p_at, p_at + p_lengths.L() * p_direction, l_branch));
            },
            a_point, a_lengths, a_direction)});
  }
  return *a_preview;
}

ON_Cylinder const* AutomaticTapping::mainCylinder() const { return preview().a_main.value().get(); }

ON_Cylinder const* AutomaticTapping::branchCylinder() const {
  return preview().a_branch.value().get();
}

void AutomaticTapping::draw(pick::DisplayPipeline& p_display) {
  if (ON_Cylinder const* const l_main = mainCylinder()) p_display.pipeline().DrawCylinder(*l_main);
  if (ON_Cylinder const* const l_branch = branchCylinder())
    p_display.pipeline().DrawCylinder(*l_branch);
}

}  // namespace tapping
}  // namespace tw

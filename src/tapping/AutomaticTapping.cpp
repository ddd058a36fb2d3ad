#include "tapping/AutomaticTapping.h"

#include <platform/rhino.h>

#include "ConnectionCircle.h"
#include "Pipe.h"
#include "PipingElementUD.h"
#include "common/core/TW_error.h"
#include "pick/DisplayPipeline.h"
#include "tapping/AutomaticClass.h"

namespace tw {
namespace tapping {

AutomaticTapping::AutomaticTapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point,
                                   Key const& p_nd, AutomaticClass const* p_class)
    : Tapping(p_pipeEnd, p_point, p_nd, p_class),
      a_mainCylinder(
          [l_key = a_mainND](ON_3dPoint const& p_at, Lengths const& p_lengths,
                             ON_3dVector const& p_main) {
            return boost::shared_ptr<ON_Cylinder>(Pipe::previewCylinder(
                p_at - p_lengths.L1() * p_main, p_at + p_lengths.L2() * p_main, l_key));
          },
          a_point, a_lengths, a_mainDirection),
      a_branchCylinder(
          [p_nd](ON_3dPoint const& p_at, Lengths const& p_lengths, ON_3dVector const& p_branch) {
            return boost::shared_ptr<ON_Cylinder>(
                Pipe::previewCylinder(p_at, p_at + p_lengths.L() * p_branch, p_nd));
          },
          a_point, a_lengths, a_direction) {
  // clang-format off
  TW_ASSERT(a_nd <= a_mainND);
  // clang-format on
  pipingStandard::pipe::Class const* const l_pipeClass = p_pipeEnd->get_element()->get_pipeClass();
  TW_ASSERT(l_pipeClass);
  TW_ASSERT(l_pipeClass == p_class->pipeClass());
}

AutomaticTapping::~AutomaticTapping() = default;

void AutomaticTapping::draw(pick::DisplayPipeline& p_display) {
  if (ON_Cylinder const* const l_main = mainCylinder()) p_display.pipeline().DrawCylinder(*l_main);
  if (ON_Cylinder const* const l_branch = branchCylinder())
    p_display.pipeline().DrawCylinder(*l_branch);
}

}  // namespace tapping
}  // namespace tw

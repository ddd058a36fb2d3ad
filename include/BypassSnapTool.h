#pragma once
// tw::BypassSnapTool: a straight branch joining two existing pipes, a tapping on each and a pipe
// between their branch ends. One tool stands for one pair of tapping angles and every position
// where that pair can be joined: parallel axes and axes that meet slide both tappings along a
// segment of each axis together; skew axes have at most one position, two points. Snapping
// places both tappings (points and branch directions); drawing shows them with the pipe.
//
// makeBypassSnapTools returns new tools, not yet owned: attachTo puts each under the shared
// pointer its snap zones hold. Lengths are in model units, angles in radians.

#include <list>

#include <boost/shared_ptr.hpp>

#include <platform/on/point.h>

#include "TappingCandidates.h"
#include "nominalSize/Key.h"
#include "pick/SnapZone.h"

namespace hostkit {
class Doc;
}
namespace pick {
class PointPicker;
}

namespace tw {

namespace tapping {
class Tapping;
}

class BypassSnapTool : public pick::SnapTool {
 public:
  // The tapping on the first pipe and the one on the second.
  struct Bypass {
    Bypass(boost::shared_ptr<tapping::Tapping> const& p_first,
           boost::shared_ptr<tapping::Tapping> const& p_second)
        : first(p_first), second(p_second) {}
    // The tappings at the points, each branch towards the other.
    void set_points(ON_3dPoint const& p_first, ON_3dPoint const& p_second);

    boost::shared_ptr<tapping::Tapping> first;
    boost::shared_ptr<tapping::Tapping> second;
  };

  BypassSnapTool(hostkit::Doc& p_doc, boost::shared_ptr<tapping::Tapping> const& p_first,
                 boost::shared_ptr<tapping::Tapping> const& p_second);
  ~BypassSnapTool() override;

  // The bypass placed for the point ("a_bypass").
  void onSnap(ON_3dPoint const& p_point) override;
  // Both tappings and, between their branch ends, the pipe by the draw mode ("a_bypass").
  void draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;
  // Registers the tool's zones on the picker, which then owns the tool.
  virtual void attachTo(pick::PointPicker& p_picker) = 0;
  // The tool's points for a cursor point; whether the first axis is the nearer one.
  virtual bool project(ON_3dPoint const& p_point) = 0;
  // The other point from the nearer one.
  virtual void complete(bool p_firstIsNearer) = 0;

  boost::shared_ptr<Bypass> const& get_bypass() const { return a_bypass; }
  ON_3dPoint const& firstPoint() const { return a_firstPoint; }
  ON_3dPoint const& secondPoint() const { return a_secondPoint; }

 protected:
  hostkit::Doc& a_doc;
  boost::shared_ptr<Bypass> a_bypass;
  ON_3dPoint a_firstPoint;
  ON_3dPoint a_secondPoint;
};

// The bypass tools between the two pipes for a pipeline of the size, in the order of the
// first pipe's angles, then the second's; the branch size is the smallest of the three. Pairs
// that cannot be joined give no tool.
std::list<BypassSnapTool*> makeBypassSnapTools(hostkit::Doc& p_doc, TappingByND& p_first,
                                               TappingByND& p_second,
                                               nominalSize::Key const& p_key);

}  // namespace tw

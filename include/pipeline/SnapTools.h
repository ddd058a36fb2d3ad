#pragma once
// The snap tools of the pipeline picker: where a pipeline can start (a free end, the usable part
// of a pipe's axis for a tapping, a bypass between two preselected pipes) and end (a free end
// through an end plugger, a tapping on a pipe), and the two passes that rebuild them: while the
// polyline is empty, and after every accepted point. The snap mode says which kinds are offered.
//
// Short pipes (shorter than two tapping lengths) and pipes without pipe class are not offered.

#include <list>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "PipelineEndSnapTool.h"
#include "PplEndPlugger.h"
#include "TappingCandidates.h"
#include "nominalSize/Key.h"
#include "pick/SnapZone.h"
#include "pick/XDomainLine.h"

namespace hostkit {
class Doc;
}
namespace pipingStandard {
namespace pipe {
class Class;
}
}  // namespace pipingStandard

namespace tw {

class ConnectionCircle;
class PipeUD;
class PipingElementUD;

namespace tapping {
class Tapping;
}

namespace pipeline {

class Picker;

namespace snaptool {

// A free end where a pipeline can start.
class CC_ST : public pick::SnapTool {
 public:
  CC_ST(hostkit::Doc& p_doc, ConnectionCircle* p_cc) : a_doc(p_doc), a_cc(p_cc) {}
  // The end's normal (20 units) and circle, thick, in the tracking colour.
  void draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;

  hostkit::Doc& a_doc;
  ConnectionCircle* a_cc;
};

// A free end where the pipeline can end through the plugger.
class CCendST : public PipelineEndSnapTool {
 public:
  // Takes the plugger over; the plane is the picker's.
  CCendST(ConnectionCircle* p_cc, PplEndPlugger* p_plugger, ON_Plane const* p_plane,
          hostkit::Doc& p_doc);
  ~CCendST() override;
  // No point needed: the preview elbow cleared; else the best arrangement's elbows
  // ("a_bestChecker").
  void onSnap(ON_3dPoint const& p_point) override;
  void plug(Polyline& p_polyline, ON_Plane const& p_plane) override;
  // The best arrangement's next point, else the end's centre.
  ON_3dPoint endPoint() override;
  void drawFeedback(PipeSegmentDrawer const& p_drawer) override;

  ConnectionCircle* a_cc;
  boost::shared_ptr<PplEndPlugger> a_plugger;
  boost::shared_ptr<PplEndPlugger::Checker> a_bestChecker;
  ON_Plane const* a_plane;
};

// A tapping on a pipe where the pipeline can end.
class EndTappingST : public PipelineEndSnapTool {
 public:
  EndTappingST(boost::shared_ptr<tapping::Tapping> const& p_tapping,
               pipingStandard::elbow::Class* p_elbowClass, ON_3dVector const* p_lastDirection,
               pipingStandard::elbow::PipelineVertex* p_lastVertex, nominalSize::Key const* p_key,
               hostkit::Doc& p_doc);
  ~EndTappingST() override;
  // The last vertex turns towards the tapping's branch end (its elbow), or loses its elbow.
  void onSnap(ON_3dPoint const& p_point) override;
  // The branch end's centre added.
  void plug(Polyline& p_polyline, ON_Plane const& p_plane) override;
  ON_3dPoint endPoint() override;
  void drawFeedback(PipeSegmentDrawer const& p_drawer) override;

  boost::shared_ptr<tapping::Tapping> a_tapping;
};

// The part of a pipe's axis where a pipeline can start with a tapping.
class AxisST : public pick::SnapTool {
 public:
  AxisST(hostkit::Doc& p_doc, PipeUD* p_pipe, pick::XDomainLine const& p_segment)
      : a_doc(p_doc), a_pipe(p_pipe), a_segment(p_segment) {}
  ~AxisST() override;
  void draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;
  // The pipe's first circle.
  ConnectionCircle* pipeEnd() const;

  hostkit::Doc& a_doc;
  PipeUD* a_pipe;
  pick::XDomainLine a_segment;
};

}  // namespace snaptool

// The tools while the polyline is empty: free ends (C), pipe axes (T), bypasses between the
// preselected pipes (B; nine or more alert "Too much pipes are selected. No bypass snap will be
// computed."); free points allowed with F.
void buildStartSnapTools(Picker& p_picker);
// The tools once the polyline has a vertex: the end plugger's only while one is in force, else
// free ends of the chosen size (C) and tappings towards the last segment (T).
void buildNextSnapTools(Picker& p_picker);
// Why the pipeline cannot end on the free end centred at the point (within the absolute
// tolerance), one where the next tools would offer an end: its end plugger's words. Empty when
// no such end lies there, when it can end there, or while an end is in force.
std::wstring endRefusal(Picker& p_picker, ON_3dPoint const& p_point);
// Whether a pipeline may start from the end: its size offered, its element's pipe class (none:
// no) in the pipe-class domain with a pipe of that size.
bool continuationAllowed(ConnectionCircle const& p_cc, std::list<nominalSize::Key> const& p_keys,
                         std::map<std::wstring, pipingStandard::pipe::Class*> const& p_pipeDomain);
// The element's pipe class, none without one.
pipingStandard::pipe::Class* pipeClassOf(PipingElementUD const& p_element);

}  // namespace pipeline
}  // namespace tw

#pragma once
// tw::PplEndPlugger: whether and how the end of the pipeline being drawn can be joined to one
// free connection circle (the target) with one or two new elbow vertices of the current elbow
// class. The first axis leaves the pipeline's end along its direction, the second leaves the
// target's centre along its normal (away from its element). Each possible arrangement is a
// checker; a checker whose vertices are determined gives the solution at once, the others
// offer snap targets on the axes where the designer places a free vertex.
//
// Construction (by the factory of the polyline, through the free-angles and locked-angles
// pluggers) throws PlugImpossible when no arrangement exists. The plugger keeps references to
// the target, the polyline's last vertex (whose preview elbow it sets) and the elbow class cell,
// which outlive it. Lengths are in model units.

#include <array>
#include <cstddef>
#include <exception>
#include <list>

#include <boost/shared_ptr.hpp>

#include <platform/on/point.h>

#include "PipelineEndSnapTool.h"
#include "aster/Axis.h"
#include "common/core/TW_error.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Elbow.h"
#include "interval_/IntervalList.h"
#include "nominalSize/Key.h"
#include "on/domain3d/Domain.h"

namespace hostkit {
class Doc;
}
namespace on {
class CommonPerpendicular;
}
namespace pick {
class PointPicker;
}

namespace tw {

class ConnectionCircle;
class PipeSegmentDrawer;
namespace pipeline {
class Polyline;
}

// No arrangement joins the pipeline's end to the target; what() says why, as the designer reads
// it (a text of static storage).
struct PlugImpossible : std::exception {
  explicit PlugImpossible(char const* p_reason) : a_reason(p_reason) {}
  char const* what() const noexcept override { return a_reason; }
  char const* a_reason;
};

class PplEndPlugger {
 public:
  typedef pipingStandard::elbow::PipelineVertex PipelineVertex;
  typedef deducedVariable::v<pipingStandard::elbow::Class*> ClassCell;

  // A vertex of an arrangement, on one of the two axes.
  class Vertex : public PipelineVertex {
   public:
    Vertex() : PipelineVertex(ON_3dPoint(0, 0, 0)) {}
    operator ON_3dPoint const&() const { return a_point; }
    interval_::IntervalList const& get_domain() const { return a_domain; }
    double get_x() const { return a_x; }
    // The abscissa x along the axis: the point moves there and loses its elbow.
    void set_x(double p_x);
    // Whether the point lies at abscissa p_x of the vertex's axis within the tolerance, measured
    // from the axis origin so that the test does not depend on where the axis lies.
    bool isAt(ON_3dPoint const& p_point, double p_x, double p_tolerance = ON_ZERO_TOLERANCE) const;
    // The same at the vertex's own abscissa.
    bool isAt(ON_3dPoint const& p_point) const { return isAt(p_point, a_x); }

    aster::Axis const* a_axis = nullptr;
    interval_::IntervalList a_domain;  // the abscissae still allowed
    double a_x = 0.0;
    bool a_fixed = false;  // placed by the designer
  };

  class Snap;

  // One way of joining the two axes.
  class Checker {
   public:
    Checker() = default;
    Checker(Checker const&) = delete;
    Checker& operator=(Checker const&) = delete;
    virtual ~Checker() = default;

    // Appends the arrangement's vertices and the target centre.
    virtual void plug(pipeline::Polyline& p_polyline) = 0;
    // May narrow the vertex domains.
    virtual bool hasSolution() = 0;
    virtual void collectSnaps(std::list<Snap*>& p_snaps) = 0;
    virtual void pick(ON_3dPoint const& p_point, bool p_onFirstAxis) = 0;
    virtual void pickDefault() = 0;
    virtual void draw(PipeSegmentDrawer const& p_drawer) const = 0;
    // locate, then pick and fixVertices when the point is allowed.
    virtual bool accept(ON_3dPoint const& p_point) = 0;
    // Where the straight run from the pipeline's end stops.
    virtual ON_3dPoint nextPoint() const = 0;
    virtual bool isComplete() const = 0;
    virtual bool isDetermined() const { return false; }
    virtual boost::shared_ptr<pipingStandard::elbow::Elbow> firstElbow() const = 0;
    virtual std::list<ON_3dPoint> vertexPoints() const { return {}; }
    virtual void updateElbows() = 0;
    virtual std::size_t vertexCount() const = 0;
    virtual bool locate(ON_3dPoint const& p_point, bool& p_onFirstAxis) = 0;
    virtual void setFromPoint(ON_3dPoint const& p_point, bool p_onFirstAxis) = 0;
    virtual void setDefault() = 0;
    virtual void fixVertices() = 0;
  };

  // A checker of _Count new vertices: vertex 0 follows the pipeline's end, vertex _Count - 1
  // precedes the target. Vertex 0 lies on the first axis, vertex 1 on the second.
  template <std::size_t _Count>
  class CheckerNVertices : public Checker {
   public:
    CheckerNVertices(aster::Axis const& p_axis1, aster::Axis const& p_axis2,
                     PipelineVertex& p_endVertex, ClassCell const& p_elbowClass,
                     hostkit::Doc& p_doc, nominalSize::Key const& p_key)
        : a_doc(p_doc),
          a_key(p_key),
          a_axis1(p_axis1),
          a_axis2(p_axis2),
          a_endVertex(p_endVertex),
          a_elbowClass(p_elbowClass) {
      a_vertices[0].a_axis = &a_axis1;
      if (_Count == 2) a_vertices[_Count - 1].a_axis = &a_axis2;
    }

    void plug(pipeline::Polyline& p_polyline) override;
    void pick(ON_3dPoint const& p_point, bool p_onFirstAxis) override {
      setFromPoint(p_point, p_onFirstAxis);
      updateElbows();
    }
    void pickDefault() override {
      setDefault();
      updateElbows();
    }
    void draw(PipeSegmentDrawer const& p_drawer) const override;
    bool accept(ON_3dPoint const& p_point) override {
      bool l_onFirstAxis = false;
      bool const l_located = locate(p_point, l_onFirstAxis);
      if (l_located) {
        pick(p_point, l_onFirstAxis);
        fixVertices();
      }
      return l_located;
    }
    ON_3dPoint nextPoint() const override;
    bool isComplete() const override {
      for (Vertex const& l_vertex : a_vertices)
        if (!l_vertex.a_fixed) return false;
      return true;
    }
    boost::shared_ptr<pipingStandard::elbow::Elbow> firstElbow() const override {
      return a_vertices[0].elbow();
    }
    void updateElbows() override;
    std::size_t vertexCount() const override { return _Count; }
    void fixVertices() override {
      for (Vertex& l_vertex : a_vertices) {
        l_vertex.a_domain.assign(l_vertex.a_x);
        l_vertex.a_fixed = true;
      }
    }

    // "p_index < _Count".
    boost::shared_ptr<pipingStandard::elbow::Elbow> elbow(std::size_t p_index) const {
      TW_ASSERT(p_index < _Count);
      return a_vertices[p_index].elbow();
    }
    void setElbow(std::size_t p_index, pipingStandard::elbow::Elbow* p_elbow) {
      TW_ASSERT(p_index < _Count);
      a_vertices[p_index].a_elbow.reset(p_elbow);
    }

    hostkit::Doc& a_doc;
    nominalSize::Key const& a_key;
    aster::Axis const& a_axis1;
    aster::Axis const& a_axis2;
    PipelineVertex& a_endVertex;
    ClassCell const& a_elbowClass;
    std::array<Vertex, _Count> a_vertices;

   protected:
    // The class's elbow of the target size at a vertex between two directions.
    pipingStandard::elbow::Elbow* makeElbow(ON_3dPoint const& p_vertex, ON_3dVector const& p_in,
                                            ON_3dVector const& p_out) const;
    // A new snap point of this checker.
    Snap* snapPoint(ON_3dPoint const& p_point, bool p_onFirstAxis) const;
    // The snap listing of a vertex: a point per interval narrower than the absolute tolerance,
    // a segment or half-line of its axis otherwise.
    void collectVertexSnaps(std::size_t p_index, bool p_onFirstAxis,
                            std::list<Snap*>& p_snaps) const;
  };

  // A snap target of a checker, registered on the picker with a new snap tool.
  class Snap {
   public:
    Snap(pipingStandard::elbow::Class* p_elbowClass, aster::Axis const* p_axis1,
         PipelineVertex& p_endVertex, nominalSize::Key const& p_key, bool p_onFirstAxis)
        : a_elbowClass(p_elbowClass),
          a_axis1(p_axis1),
          a_endVertex(p_endVertex),
          a_key(p_key),
          a_onFirstAxis(p_onFirstAxis) {}
    virtual ~Snap() = default;
    virtual void addTo(pick::PointPicker& p_picker,
                       boost::shared_ptr<Checker> const& p_checker) = 0;

    pipingStandard::elbow::Class* a_elbowClass;
    aster::Axis const* a_axis1;
    PipelineVertex& a_endVertex;
    nominalSize::Key const& a_key;
    bool a_onFirstAxis;
  };

  class SnapPoint : public Snap {
   public:
    SnapPoint(pipingStandard::elbow::Class* p_elbowClass, aster::Axis const* p_axis1,
              PipelineVertex& p_endVertex, nominalSize::Key const& p_key, bool p_onFirstAxis,
              ON_3dPoint const& p_point)
        : Snap(p_elbowClass, p_axis1, p_endVertex, p_key, p_onFirstAxis), a_point(p_point) {}
    void addTo(pick::PointPicker& p_picker, boost::shared_ptr<Checker> const& p_checker) override;
    ON_3dPoint a_point;
  };

  class SnapCurve : public Snap {
   public:
    // Takes the curve; the zone it is registered with takes it over.
    SnapCurve(pipingStandard::elbow::Class* p_elbowClass, aster::Axis const* p_axis1,
              PipelineVertex& p_endVertex, nominalSize::Key const& p_key, bool p_onFirstAxis,
              on::domain3d::Intersectable* p_curve)
        : Snap(p_elbowClass, p_axis1, p_endVertex, p_key, p_onFirstAxis), a_curve(p_curve) {}
    ~SnapCurve() override;
    void addTo(pick::PointPicker& p_picker, boost::shared_ptr<Checker> const& p_checker) override;
    on::domain3d::Intersectable* a_curve;
  };

  // The end tool of one snap target: moves its checker's vertices with the cursor.
  class SnapTool : public PipelineEndSnapTool {
   public:
    SnapTool(hostkit::Doc& p_doc, pipingStandard::elbow::Class* p_elbowClass,
             ON_3dVector const* p_lastDirection, PipelineVertex* p_lastVertex,
             nominalSize::Key const* p_key, boost::shared_ptr<Checker> const& p_checker,
             bool p_onFirstAxis)
        : PipelineEndSnapTool(p_doc, p_elbowClass, p_lastDirection, p_lastVertex, p_key),
          a_checker(p_checker),
          a_onFirstAxis(p_onFirstAxis) {}
    ~SnapTool() override;
    // Another tool of the same checker.
    bool isSame(pick::SnapTool const* p_other) const override;
    void onSnap(ON_3dPoint const& p_point) override;
    void plug(pipeline::Polyline& p_polyline, ON_Plane const& p_plane) override;
    ON_3dPoint endPoint() override;
    void drawFeedback(PipeSegmentDrawer const& p_drawer) override;

    boost::shared_ptr<Checker> a_checker;
    bool a_onFirstAxis;
  };

  PplEndPlugger(PplEndPlugger const&) = delete;
  PplEndPlugger& operator=(PplEndPlugger const&) = delete;
  virtual ~PplEndPlugger();

  // Adds the solution's points and the target centre; only when no point is needed
  // ("a_noPointNeeded").
  virtual void plug(pipeline::Polyline& p_polyline);
  std::list<ON_3dPoint> const& solution() const { return a_solution; }
  // Keeps the arrangements that accept the point (a complete one alone); whether more than one
  // remains.
  bool pick(ON_3dPoint const& p_point);
  // The arrangement to preview: the one of fewest vertices, placed at its default.
  boost::shared_ptr<Checker> bestChecker();
  // One snap tool per snap target of every remaining arrangement.
  void addSnapTools(pick::PointPicker& p_picker);

  ConnectionCircle const& a_target;
  aster::Axis a_axis1;  // the pipeline's end, along its direction
  aster::Axis a_axis2;  // the target's centre, along its normal
  PipelineVertex& a_endVertex;
  ON_3dVector a_delta;  // target centre - end point
  double a_deltaSq;
  double a_cos;
  double a_sinSq;
  double a_p1;
  double a_p2;
  boost::shared_ptr<on::CommonPerpendicular> a_commonPerpendicular;
  bool a_noPointNeeded = false;
  std::list<ON_3dPoint> a_solution;
  std::list<boost::shared_ptr<Checker>> a_checkers;
  ClassCell const& a_elbowClass;

 protected:
  // Exactly one of the start direction and the last direction is given
  // ("(!p_u1) != (!p_lastDirection)"); the target's normal must be a unit vector. A target
  // straight ahead, facing back, needs no point; straight behind, PlugImpossible ("the free
  // end lies behind the pipeline's end").
  PplEndPlugger(ON_3dVector const* p_u1, PipelineVertex& p_lastVertex,
                ConnectionCircle const& p_target, ClassCell const& p_elbowClass,
                ON_3dVector const* p_lastDirection);
  // Whether the axes meet within the absolute tolerance (never for parallel axes).
  bool axesMeet();
  // Keeps the arrangements that have a solution (PlugImpossible when none: "no elbows of the
  // pipeline's class join its end to the free end"); a lone determined
  // one gives the solution.
  void solve();
  nominalSize::Key const& targetKey() const;
};

}  // namespace tw

/*
 * Provides a curvature class filled by hand and an elbow without bend geometry, so that the base
 * classes can be tested alone. A test calls bend for each size it needs, and makeElbow then joins
 * the curved pipe of a size with a position. The elbow answers from that position, with both ends
 * at its vertex. A size must be bent before an elbow of it is asked for, because curvedPipe throws
 * on an unknown size.
 */
#pragma once
// A curvature class for the tests: bends of a fixed radius per size, elbows that only keep
// their position.
#include "elbow/CurvatureClass.h"
#include "elbow/DirectionController.h"
#include "elbow/Elbow.h"

namespace tubewright_test {

class TestElbow : public pipingStandard::elbow::Elbow {
 public:
  TestElbow(boost::shared_ptr<pipingStandard::elbow::CurvedPipe> const& p_curvedPipe,
            boost::shared_ptr<pipingStandard::elbow::Position> const& p_position)
      : Elbow(p_curvedPipe), a_position(p_position) {}
  // The class's elbow of the other size at the same position.
  Elbow* withKey(nominalSize::Key const& p_key, hostkit::Doc&) override {
    // Looks the size up in the class that owns the present curved pipe. The new elbow shares this
    // one's position object, so moving either moves both.
    return new TestElbow(a_curvedPipe->a_class->curvedPipe(p_key), a_position);
  }
  ON_3dPoint const& firstEnd() const override { return a_position->a_vertex.value(); }
  ON_3dPoint const& secondEnd() const override { return a_position->a_vertex.value(); }
  ON_3dVector const& firstDirection() const override {
    return a_position->a_firstDirection.value();
  }
  ON_3dVector const& secondDirection() const override {
    return a_position->a_secondDirection.value();
  }
  void setVertex(ON_3dPoint const& p) override { a_position->a_vertex.set(p); }
  void setFirstDirection(ON_3dVector const& p) override { a_position->a_firstDirection.set(p); }
  void setSecondDirection(ON_3dVector const& p) override { a_position->a_secondDirection.set(p); }
  void draw(pick::DisplayPipeline&) override {}
  CRhinoObject* addToDocument(hostkit::Doc&, int) override { return nullptr; }

  // Shared with whoever passed it in; the setters above write straight into it.
  boost::shared_ptr<pipingStandard::elbow::Position> a_position;
};

class TestCurvatureClass : public pipingStandard::elbow::CurvatureClass {
 public:
  TestCurvatureClass(std::wstring const& p_id, pipingStandard::pipe::Class* p_pipeClass)
      : CurvatureClass(p_id, p_pipeClass) {}
  // A bend of the radius (metres) for the size.
  void bend(nominalSize::Key const& p_key, double p_radius) {
    // The radius is in metres: 0.1 stands for 100 mm. A second call for the same size keeps the
    // first radius.
    addCurvedPipe(p_key, new pipingStandard::elbow::CurvatureCurvedPipe(
                             this, p_key, p_radius * boost::units::si::meters));
  }
  pipingStandard::elbow::Elbow* makeElbow(
      nominalSize::Key const& p_key,
      boost::shared_ptr<pipingStandard::elbow::Position> const& p_position,
      hostkit::Doc&) override {
    return new TestElbow(curvedPipe(p_key), p_position);
  }
};

}  // namespace tubewright_test

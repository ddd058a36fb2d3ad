#pragma once
// Drawing pipelines without a host: the curvature class "R" of the test bends (DN 50 of 100 mm,
// DN 80 of 200 mm), the angles 45 and 90, and the cells a pipeline picker would own (elbow
// class, free angles off, DN 50).
#include <platform/rhino.h>

#include "AngleValues.h"
#include "elbow_support.h"
#include "fixture.h"
#include "hostkit/Doc.h"

namespace tubewright_test {

class DrawingTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    a_class = new TestCurvatureClass(L"R", new pipingStandard::pipe::Class(L"P"));
    a_class->bend(dn(50), 0.1);
    a_class->bend(dn(80), 0.2);
    a_key.set(dn(50));
    a_elbowClass.set(a_class);
    tw::setAngleValues({45.f, 90.f});
  }
  void TearDown() override {
    pipingStandard::elbow::Class::Registry::Clear_Instances();
    StandardsTest::TearDown();
  }

  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};
  TestCurvatureClass* a_class = nullptr;
  deducedVariable::s<pipingStandard::elbow::Class*> a_elbowClass{nullptr};
  deducedVariable::s<bool> a_free{false};
  deducedVariable::s<nominalSize::Key> a_key{nominalSize::Key()};
};

}  // namespace tubewright_test

#pragma once
// Tapping tests share the pipe class "Steel": DN 25 with an outside diameter of 50 mm and DN 50
// with 100 mm (outside radii 25 and 50 in millimetres), and straight pipes of it.
#include <platform/rhino.h>

#include <boost/units/systems/si/length.hpp>

#include <list>

#include "ObjectLinks.h"
#include "PipeUD.h"
#include "component/Model.h"
#include "fixture.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "nominalSize/Key.h"
#include "pipe/Class.h"
#include "tapping/Class.h"

namespace tubewright_test {

inline pipingStandard::pipe::Class* newSteelClass() {
  auto* const l_steel = new pipingStandard::pipe::Class(L"Steel");
  l_steel->add(nominalSize::Key::Get_Instance(nominalSize::DN(25)), section(50, 3));
  l_steel->add(nominalSize::Key::Get_Instance(nominalSize::DN(50)), section(100, 4));
  return l_steel;
}

// A pipe of the class's size from the origin along +x (its first circle at the origin), on a
// point; without pipe class when none is given.
inline tw::PipeUD* addPipe(hostkit::Doc& p_doc, pipingStandard::pipe::Class const* p_class,
                           double p_length, unsigned p_dn) {
  nominalSize::Key const l_key = nominalSize::Key::Get_Instance(nominalSize::DN(p_dn));
  ON_3dPoint const l_from(0, 0, 0), l_to(p_length, 0, 0);
  info::PipeInfo const l_info(info::PipeData(
      p_class ? const_cast<pipingStandard::pipe::Pipe*>(&p_class->get(l_key)) : nullptr));
  return new tw::PipeUD(p_doc, l_info, p_doc.addPoint(l_from),
                        {nominalSize::Circle(ON_Plane(l_from, ON_3dVector(-1, 0, 0)), l_key),
                         nominalSize::Circle(ON_Plane(l_to, ON_3dVector(1, 0, 0)), l_key)},
                        0);
}

// A tapping class for the branches of one pipe class, with given sizes, that builds nothing;
// its imports are counted, and fail when asked to.
class KeysTappingClass : public tw::tapping::Class {
 public:
  KeysTappingClass(std::wstring const& p_id, pipingStandard::pipe::Class const* p_pipeClass,
                   std::list<Key> const& p_keys)
      : Class(p_id), a_pipeClass(p_pipeClass), a_keys(p_keys) {}
  bool acceptsMainPipeClass(PipeClass const* p) const override { return p == a_pipeClass; }
  tw::tapping::Tapping* newTapping(tw::ConnectionCircle*, ON_3dPoint const&, Key const&,
                                   hostkit::Doc&) const override {
    return nullptr;
  }
  tw::tapping::Lengths lengths(double, Key const&, Key const&) const override {
    return tw::tapping::Lengths(0, 0, 0);
  }
  Angles const& angleTable(Key const&, Key const&) const override {
    static Angles const s_none;
    return s_none;
  }
  bool acceptsOnCircle(nominalSize::Circle const&, Key const&) const override { return true; }
  bool acceptsBranchPipeClass(PipeClass const* p) const override { return p == a_pipeClass; }
  bool acceptsKeys(Key const&, Key const&) const override { return true; }
  bool acceptsBranchKey(Key const&) const override { return true; }
  std::list<Key> keys() const override { return a_keys; }
  void importModels(hostkit::Doc&) const override {
    ++a_imports;
    if (a_failImport) throw tw::component::Model::ImportFailed();
  }
  ::component::Component* buildComponent(Key const&, Key const&, double,
                                         hostkit::Doc&) const override {
    return nullptr;
  }

  pipingStandard::pipe::Class const* a_pipeClass;
  std::list<Key> a_keys;
  bool a_failImport = false;
  mutable int a_imports = 0;
};

// The steel class and a document of its own, active while the test runs.
class SteelTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    a_steel = newSteelClass();
    tw::registerLinkClassIds();
    pf::setActiveDocument(&a_host);
  }
  void TearDown() override {
    pf::setActiveDocument(nullptr);
    tw::releaseLinkClassIds();
    StandardsTest::TearDown();
  }

  pipingStandard::pipe::Class* a_steel = nullptr;
  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};
};

}  // namespace tubewright_test

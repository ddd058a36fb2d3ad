#pragma once
// tw::TappingBuilder: the builder of the automatic tapping components of one pipe class, named
// "Tapping/" + the pipe class id like their family. It is registered under that name (the
// builder registry, through which models find the builder of a component) and under its pipe
// class. One builder per pipe class is made at start-up; it goes with the pipe class.
//
// A tapping component's aster has three branches: the main inlet, the main outlet and the
// branch; its angle is the angle between the second and the third. Key lists are main, main,
// branch.

#include <list>
#include <set>
#include <string>
#include <vector>

#include "common/instance/common_indexed.h"
#include "component/Builder.h"

namespace pipingStandard {
namespace pipe {
class Class;
}
}  // namespace pipingStandard

namespace tw {

class TappingBuilder
    : public ::component::Builder,
      public instance::common_indexed<TappingBuilder, pipingStandard::pipe::Class*, 0, 0, 1> {
 public:
  typedef instance::common_indexed<TappingBuilder, pipingStandard::pipe::Class*, 0, 0, 1>
      ByPipeClass;

  // Registers under the name, then under the pipe class (a taken name or pipe class throws the
  // registry's instance::indexed_duplicate_key; nothing stays registered then).
  explicit TappingBuilder(pipingStandard::pipe::Class* p_pipeClass);
  ~TappingBuilder() override;

  using ::component::Builder::id;
  pipingStandard::pipe::Class* pipeClass() const { return ByPipeClass::id(); }

  // The family's component of the keys and aster when it has one (*p_built false); else the
  // aster must be a tapping aster (assertions "l_aster", "l_sticks.size() == 3") and the
  // automatic tapping class of the pipe class generates it (*p_built true).
  ::component::Component* build(Nds const& p_nds, boost::shared_ptr<aster::Aster> const& p_aster,
                                hostkit::Doc& p_doc, bool* p_built,
                                std::wstring const& p_name) const override;
  // L1, L2 and L of the tapping of the aster's angle, for the first and last keys.
  std::vector<double> coordinates(Nds const& p_nds,
                                  boost::shared_ptr<aster::Aster> const& p_aster) const override;
  // Generates a component for every main and branch key of the class (the branch not larger)
  // and every angle up to a right angle; a larger angle gives the component of its supplement.
  void buildAll(hostkit::Doc& p_doc) const override;
  // (m, m, b) for every key m of the set the pipe class has and every such key b up to m.
  std::list<Nds> availableKeys(boost::shared_ptr<aster::Aster> const& p_aster,
                               std::set<nominalSize::Key> const& p_keys) const override;
  // The ports of a placed tapping (main inlet, main outlet, branch): three circles, the two
  // main ones of one size facing away from each other on one axis (assertions
  // "p_circles.size() == 3", "l_mainND == l_it->get_nd()", "l_u.IsParallelTo (l_it->normal(),
  // l_angleTol) == -1", "l_u.IsParallelTo (l_it->center() - l_O1, l_angleTol) == -1"); built
  // for the aster of the branch's angle, folded to at most a right angle.
  ::component::Component* buildFromCircles(std::list<nominalSize::Circle> const& p_circles,
                                           hostkit::Doc& p_doc, bool* p_built,
                                           std::wstring const& p_name) const override;

  // The builder of the pipe class (instance::detail::indexed_lookup_failure when none).
  static TappingBuilder const* instanceFor(pipingStandard::pipe::Class* p_pipeClass);

 private:
  // The angle between the second and the third branch of a tapping aster.
  static double angleOf(boost::shared_ptr<aster::Aster> const& p_aster);
};

}  // namespace tw

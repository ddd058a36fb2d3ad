#pragma once
// tw::tapping::AutomaticClass: the tapping class of one pipe class ("Automatic:" + its id).
// Pipes of the class are tapped by branches of the same class, no larger than the main pipe,
// at 45, 90 or 135 degrees, with lengths computed from the outside diameters; the components
// that realise the tappings are generated into the family "Tapping/" + the pipe class id.
// One class per pipe class is made at start-up; it is registered both as a tapping class and
// under its pipe class, and goes with the pipe class.

#include <list>
#include <string>

#include <boost/shared_ptr.hpp>

#include "aster/Aster.h"
#include "common/instance/indexed.h"
#include "tapping/Class.h"

namespace tw {
namespace tapping {

class AutomaticClass : public Class,
                       public instance::indexed<AutomaticClass, pipingStandard::pipe::Class*> {
 public:
  typedef instance::common_indexed<AutomaticClass, pipingStandard::pipe::Class*, 1, 0, 1>
      ByPipeClass;

  // Registers the class under "Automatic:" + the pipe class id and under the pipe class (a
  // second class for the same pipe class throws instance::indexed_duplicate_key).
  explicit AutomaticClass(pipingStandard::pipe::Class* p_pipeClass);
  ~AutomaticClass() override;

  using Class::id;

  pipingStandard::pipe::Class* pipeClass() const { return a_pipeClass; }
  // "Tapping/" + the pipe class id: the family of the generated components.
  std::wstring familyName() const;
  // The class of the pipe class (instance::detail::indexed_lookup_failure when none).
  static AutomaticClass* instanceFor(pipingStandard::pipe::Class* p_pipeClass);

  bool acceptsMainPipeClass(PipeClass const* p_pipeClass) const override;
  // A new tw::tapping::AutomaticTapping (the document is not used).
  Tapping* newTapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point, Key const& p_branch,
                      hostkit::Doc& p_doc) const override;
  // At angle a, with rm and rb the outside radii of the main and branch pipes in model units:
  // L = (|cos a| rb + rm) / sin a; L1 = L2 = rb sin a, the side the branch leans towards
  // lengthened by L |cos a|. An angle within the angle tolerance of 0 is the assertion
  // "fabs (p_angle) > on::Tolerance::Angle()"; a size the pipe class lacks throws
  // pipingStandard::pipe::Class::NotFound.
  Lengths lengths(double p_angle, Key const& p_main, Key const& p_branch) const override;
  // pi/4, pi/2 and 3 pi/4, whatever the sizes.
  Angles const& angleTable(Key const& p_main, Key const& p_branch) const override;
  bool acceptsOnCircle(nominalSize::Circle const& p_pipeEnd, Key const& p_branch) const override;
  bool acceptsBranchPipeClass(PipeClass const* p_pipeClass) const override;
  // False when the branch is larger than the main pipe.
  bool acceptsKeys(Key const& p_main, Key const& p_branch) const override;
  bool acceptsBranchKey(Key const& p_branch) const override;
  // The sizes of the pipe class.
  std::list<Key> keys() const override;
  // The family's component of [main, main, branch] and the aster of the angle, generated when
  // the family has none. An angle above a right angle gives the component of its supplement
  // (the tapping seen from the pipe's other end).
  ::component::Component* buildComponent(Key const& p_main, Key const& p_branch, double p_angle,
                                         hostkit::Doc& p_doc) const override;

  // A new component of the family (which owns it): the main ends at L1 along -X and L2 along
  // +X facing outwards, the branch end at L along (cos a, sin a, 0), in the document's unit
  // system; the pipe class's tapping builder is its builder and it carries the "tapping"
  // stereotype. Its shape, the two tubes of the pipe class, is drawn by the host's Tube
  // command, selected, exported as the component's shape file and taken out of the document
  // again; the catalog files are then saved. A failure leaves neither the component, the tubes
  // nor the shape file (a failed script carries the context "create-automatic-tapping"
  // {"pipe-class"}); a place of the family already taken throws
  // ::component::ComponentAlreadyExisting.
  ::component::Component* createComponent(Key const& p_main, Key const& p_branch, double p_angle,
                                          hostkit::Doc& p_doc, std::wstring const& p_id) const;

  // Fills the angle tables once (degrees to radians; the supplement of each angle below a
  // right angle).
  static void InitAngles();
  // The radians of the tables.
  static Angles const& AllowedAngles();
  // The aster of a tapping at the allowed angle nearest to p_angle: branches -X, +X and
  // (cos a, sin a, 0) from the origin; made once per angle, in the model unit of that time.
  static boost::shared_ptr<aster::Aster> Get_Aster(double p_angle);

 private:
  pipingStandard::pipe::Class* a_pipeClass;
};

}  // namespace tapping
}  // namespace tw

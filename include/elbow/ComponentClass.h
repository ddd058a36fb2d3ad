#pragma once
// Component elbow classes: the elbows of one catalogue family that holds components of the
// "elbow" stereotype. Per size the class knows the bend angles the family offers and the
// component of each; its elbows are those components placed at the vertex (ComponentElbow).
// Id "Component:" + family name; also registered under the family name. Made and deleted by
// the "elbow" stereotype.

#include <cstddef>
#include <map>

#include <boost/shared_ptr.hpp>

#include "AngleValues.h"
#include "elbow/Class.h"
#include "extension/componentClass.h"

namespace aster {
class Aster;
}

namespace tw {
namespace elbow {

class ComponentClass
    : public extension::componentClass<ComponentClass, pipingStandard::elbow::Class> {
 public:
  typedef extension::componentClass<ComponentClass, pipingStandard::elbow::Class> Extension;

  // The components of one size. Copies share the angle map, the prefered list and the
  // catalogue.
  struct Components {
    Components();
    // Stores the component under its bend angle (radians; the same angle replaces the
    // previous one); the degree value (rounded once to float) maps to this angle.
    void add(double p_angle, ::component::Component* p);
    // The entry of exactly the angle, else the first within the angle tolerance (strictly),
    // ascending; the assertion "l_it != a_componentsByRad.end()" when none.
    ::component::Component* get(double p_angle) const;
    // Erases the component's angles (its degree values with them, unless another angle
    // rounds to the same degrees); the number erased.
    std::size_t remove(::component::Component const* p);

    std::map<double, ::component::Component*> a_componentsByRad;
    boost::shared_ptr<AngleMap> a_angles;
    boost::shared_ptr<AngleCatalog::PreferedList> a_prefered;
    boost::shared_ptr<AngleCatalog> a_catalog;
  };

  explicit ComponentClass(std::wstring const& p_familyName);
  ~ComponentClass() override;

  bool has(nominalSize::Key const& p_key) const override;
  // Always a discrete controller (free angles are not offered).
  pipingStandard::elbow::DirectionController* makeDirectionController(
      deducedVariable::v<ON_3dVector> const& p_direction,
      deducedVariable::v<pipingStandard::elbow::PipelineVertex*> const& p_vertex,
      deducedVariable::v<double> const& p_freeLength, bool p_freeAngles,
      deducedVariable::v<nominalSize::Key> const& p_key, hostkit::Doc& p_doc) override;
  // The component of the position's bend, imported into the document, placed at the vertex.
  pipingStandard::elbow::Elbow* makeElbow(
      nominalSize::Key const& p_key,
      boost::shared_ptr<pipingStandard::elbow::Position> const& p_position,
      hostkit::Doc& p_doc) override;
  // The size's own catalogue (assertion "l_it != a_components.end()" for a size it lacks).
  AngleCatalog* angleCatalog(nominalSize::Key const& p_key) const override;
  bool acceptsPipeClass(pipingStandard::pipe::Class const* p_class) const override;
  // Every size held, each needed angle matching an offered one within the angle tolerance.
  bool acceptsKeys(KeysAndAngles const& p_keys) const override;
  // The component's distance from its corner to its ports; 0 without a bend.
  double tangentLength(nominalSize::Key const& p_key, double p_cosine) const override;
  std::list<nominalSize::Key> keys() const override;
  // Imports every component of the size (ascending angle).
  void importModels(hostkit::Doc& p_doc, nominalSize::Key const& p_key) override;

  void addComponent(::component::Component* p) override;
  bool hasComponents() const override;
  // Erases the component's angle from its first size (from any size when its sizes changed
  // since it was added), and the size when no angle is left: the other components of the size
  // stay, and no size holds the component any more. The number of angles erased.
  std::size_t removeComponent(::component::Component const* p) override;

  // The component of the bend angle (radians) for the size: assertions "p_angle > l_tol" and
  // "l_it != a_components.end()", then those of Components::get.
  ::component::Component* component(nominalSize::Key const& p_key, double p_angle) const;

  std::map<nominalSize::Key, Components> const& components() const { return a_components; }

 private:
  std::map<nominalSize::Key, Components> a_components;
};

// The bend angle of an elbow component: acos(-(a . b)) of its aster's first two branch
// directions (the assertion "l" for an aster that is not two-dimensional).
double asterAngle(aster::Aster const& p_aster);
// The bend needed at the position: acos(d1 . d2) of the unitized directions; the assertions
// "l_d1.IsParallelTo (l_d2, on::Tolerance::Angle()) != 1" and
// "l_return > on::Tolerance::Angle()".
double positionAngle(pipingStandard::elbow::Position const& p_position);

}  // namespace elbow
}  // namespace tw

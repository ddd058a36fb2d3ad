#pragma once
// component::Component: one catalog component, a member of a family (component::Family) for
// one combination of nominal sizes and one arrangement of ports.
//
// It holds its port circles as drawn (the origin circles) with the unit system they were drawn
// in; everything derived from them (the circles in the document unit, the nominal keys, the
// aligned pairs, the aster data) is computed on first request, kept until the document unit
// changes, and reached through the accessors below. The circle objects are refreshed in place
// on a unit change, so shared pointers to them held elsewhere follow the new unit.
//
// Lifetime: registered under its id (unique) from the end of its construction until its
// destruction, and filed in its family, which owns it. Whoever deletes a component other than
// its family first removes it from the family (Family::erase_item) and tests has_client. A
// failed construction leaves nothing registered or filed. Not copyable.
//
// Port order: the order of the origin circles is the order of every derived list.

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include <platform/on/units.h>

#include "aster/Aster.h"
#include "aster/CoordinateSystem.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "common/instance/indexed.h"
#include "component/Dependency.h"
#include "extend/StereotypeOwner.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"
#include "nominalSize/OppositeCircles.h"

namespace component {

class Builder;
class DressedInfo;
class Family;

class Component : public extend::StereotypeOwner<Component>,
                  public attribute::sdk::WithAttributeValues,
                  public Dependency<Component>,
                  public instance::indexed<Component, std::wstring, 1, 0> {
 public:
  typedef boost::shared_ptr<nominalSize::Circle> CirclePtr;
  typedef std::list<CirclePtr> OriginCircles;
  typedef std::vector<CirclePtr> Circles;
  typedef std::list<nominalSize::Key> Nds;
  typedef std::set<nominalSize::Key> SortedNds;
  typedef std::map<nominalSize::Key, std::list<CirclePtr>> CirclesByNd;
  typedef std::list<nominalSize::OppositeCircles> OppositeCirclesList;
  typedef std::map<nominalSize::Key, OppositeCirclesList> AlignedCircles;

  // The aster of the ports, its coordinate system and the ports' coordinates in it.
  struct AsterData {
    boost::shared_ptr<aster::Aster> aster;
    boost::shared_ptr<aster::CoordinateSystem> coordinateSystem;
    std::vector<double> coordinates;
  };
  class Computed;

  // Construction. A plain component takes its own copy of each circle; a dressed one shares
  // the given circle objects, keeps a copy of the description and becomes a client of the
  // main component and of each dressing component (null ones are the assertion "p"). Both file
  // the component in p_family, which must not be null. Failures: a taken id
  // (instance::indexed_duplicate_key), a unit system without a length in metres (its
  // assertion), a place of the family already taken (ComponentAlreadyExisting), ports the
  // aster factory refuses (its failure, for instance an empty list).
  Component(Family* p_family, std::list<nominalSize::Circle> const& p_circles,
            ON_UnitSystem const& p_units, std::wstring const& p_id);
  Component(Family* p_family, OriginCircles const& p_circles, DressedInfo const& p_dressedInfo,
            ON_UnitSystem const& p_units, std::wstring const& p_id);
  // Runs the detach hooks of the stereotypes (failures dropped) and unregisters the id; does
  // not leave the family.
  ~Component() override;

  // Identity and names.
  std::wstring const& get_id() const { return id(); }
  // The family's name.
  std::wstring const& get_name() const;
  // "ND" and the DN of each key, joined by "-" ("ND50-ND50"; empty for no key).
  static std::wstring NdId(Nds const& p);
  std::wstring ndId() const;
  // The size text, then "-" and the aster text unless that is empty.
  static std::wstring IdString(std::wstring const& p_nds, std::wstring const& p_aster);
  // IdString of ndId and the aster's text: two DN 50 ports facing away from each other on one
  // axis give ND50-ND50-1_-1.
  std::wstring idString() const;
  // The family's name, "-", ndId (the hyphen also when ndId is empty).
  std::wstring fullName() const;

  // Membership and settings.
  Family* get_family() { return a_family; }
  Family const* get_family() const { return a_family; }
  // Files the component in p (Family::add_item_), then keeps p; a previous family keeps it.
  void set_family(Family* p);
  ON_UnitSystem const& get_units() const { return a_units; }
  OriginCircles const& get_originCircles() const { return a_originCircles; }
  boost::shared_ptr<DressedInfo> const& get_dressedInfo() const { return a_dressedInfo; }
  Builder const* get_automaticBuilder() const { return a_automaticBuilder; }
  void set_automaticBuilder(Builder const* p) { a_automaticBuilder = p; }
  // Replaces the origin circles (shared) and every derived value: references and circle
  // pointers handed out before are no longer refreshed. The family filing is not revisited.
  void set_originCircles(OriginCircles const& p);

  // Derived data: references to the current values, computed first when needed.
  Circles const& get_circles() const;
  // The circle of that index; an index beyond the circles is the assertion
  // "p_index < l_circles.size()".
  boost::shared_ptr<nominalSize::Circle const> get_circle(std::size_t p_index) const;
  Nds const& get_nds() const;
  SortedNds const& get_sortedNds() const;
  CirclesByNd const& get_circlesByNd() const;
  // The circles of a port key; another key is the assertion "l_it != l_byNd.end()".
  std::list<CirclePtr> const& get_circles(nominalSize::Key const& p) const;
  AlignedCircles const& get_alignedCircles() const;
  // The aligned pairs of a key; a key without is the assertion "l_it != l_byNd.end()".
  OppositeCirclesList const& get_alignedCircles(nominalSize::Key const& p) const;
  SortedNds const& get_ndsOfAlignedCircles() const;
  boost::shared_ptr<aster::Aster> const& get_aster() const;
  aster::CoordinateSystem const& get_coordinateSystem() const;
  std::vector<double> const& get_coordinatesInAster() const;

  // True when a port key is in p_any, else when p_aligned is not empty and shares a key with
  // the keys of aligned pairs.
  bool isCompatibleWith(SortedNds const& p_aligned, SortedNds const& p_any) const;
  // Asters of the same dimension that match within the model tolerances.
  bool isIsoAster(Component const& p) const;

  // Deletes every registered component, each taken out of its family first and after its
  // clients.
  static void Clear_Instances();

  // The computations, usable on circles of no component. Lengths are the length of one unit.
  // New circles: the origin circles scaled from the origin unit to the document unit.
  static Circles Init_circles(OriginCircles const* p_originCircles,
                              nominalSize::Length const& p_originUnit,
                              nominalSize::Length const& p_documentUnit);
  static Nds Compute_nds(Circles const& p);
  // The aster data of the circles' axes (centres and unit normals), in the settings' unit.
  static AsterData Compute_asterData(Circles const& p);

 private:
  void construct(Family* p_family);
  void compute_lengthUnit();
  Computed& computed() const;

  Family* a_family;
  OriginCircles a_originCircles;
  ON_UnitSystem a_units;
  nominalSize::Length a_lengthUnit;
  boost::shared_ptr<DressedInfo> a_dressedInfo;
  Builder const* a_automaticBuilder;
  std::unique_ptr<Computed> a_computed;
};

}  // namespace component

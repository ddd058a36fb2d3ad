#pragma once
// tw::SectionCandidates and tw::InsertionCandidates: the catalog components that can be put on a
// pipeline at the selected places, for one run of a command.
//
// A component goes into a pipe of size N when it has two aligned, facing circles of size N; it
// goes onto a free end of size N when it has a circle of size N. The candidates file every
// component under each selected size it fits and hand out, for the size under the cursor, the
// current component with its current circle or aligned pair. The designer cycles through them
// with "ChangeComponent" (next component of every size) and "ShiftCircle" (next circle or pair of
// the current component); both indexes wrap.
//
// The components belong to the component library; the candidates never own them. Values handed
// out are deduced values: they follow the size they were made for and both indexes.
//
//   std::shared_ptr<tw::InsertionCandidates> l_candidates =
//       tw::InsertionCandidates::Choose(l_pipeNds, l_circleNds, l_layer, p_scripted);

#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <boost/shared_ptr.hpp>

#include "OptionCommandItem.h"
#include "deducedVariable/DeducedVariable.h"
#include "hostkit/Layer.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"
#include "nominalSize/OppositeCircles.h"

namespace component {
class Component;
class Family;
}  // namespace component

namespace tw {

// What a section positioned on a pipeline may be made of.
class SectionCandidates {
 public:
  typedef boost::shared_ptr<nominalSize::Circle const> CirclePtr;
  typedef deducedVariable::v<nominalSize::Key> NdVariable;

  virtual ~SectionCandidates();
  // No candidate at all.
  virtual bool isEmpty() const = 0;
  // Some candidate can go into a pipe (it has aligned circles of a selected pipe size).
  virtual bool hasCircleCandidates() const = 0;
  // Some candidate has an aligned pair of the size.
  virtual bool fitsPipe(nominalSize::Key const& p_nd) const = 0;
  // The catalog circle to plug onto a free circle of the size.
  virtual deducedVariable::v<CirclePtr> circle(NdVariable const& p_nd) = 0;
  // The two facing circles to insert into a pipe of the size.
  virtual deducedVariable::v<nominalSize::OppositeCircles> oppositeCircles(
      NdVariable const& p_nd) = 0;
};

class InsertionCandidates : public SectionCandidates {
 public:
  typedef std::set<nominalSize::Key> Nds;
  typedef std::list<::component::Component const*> Components;
  typedef std::map<nominalSize::Key, Components> ComponentsByNd;
  // Components by their identifiers: one order in every run.
  struct ById {
    bool operator()(::component::Component const* p_a, ::component::Component const* p_b) const;
  };
  typedef std::set<::component::Component const*, ById> ComponentSet;
  typedef deducedVariable::v<::component::Component const*> ComponentVariable;

  // The options "ChangeComponent" and "ShiftCircle" with the indexes they step.
  class RhinoOptions {
   public:
    RhinoOptions();
    OptionCommandItem a_changeComponent;
    OptionCommandItem a_shiftCircle;
    deducedVariable::s<unsigned short> a_componentIndex;
    deducedVariable::s<unsigned short> a_circleIndex;

   private:
    void nextComponent();
    void nextCircle();
  };

  // Every component of the list filed, in order.
  InsertionCandidates(Components const& p_components, Nds const& p_pipeNds, Nds const& p_circleNds);
  ~InsertionCandidates() override;

  // ---- Filing ----
  // Under every pipe size among the sizes of its aligned pairs, and every free-circle size
  // among its circles' sizes; a component that fits nothing is not filed.
  void add(::component::Component const* p_component, Nds const& p_pipeNds, Nds const& p_circleNds);
  void clear();

  // ---- Queries ----
  // Every component of either map: built on the first call, then kept as it is.
  ComponentSet const& components();
  Nds pipeNds() const;
  Nds circleNds() const;
  ComponentsByNd const& componentsByPipeNd() const { return a_componentsByPipeNd; }
  ComponentsByNd const& componentsByCircleNd() const { return a_componentsByCircleNd; }
  // Whether "ShiftCircle", respectively "ChangeComponent" and "SelectComponents", change
  // anything.
  bool canShiftCircle() const;
  bool canChangeComponent() const;
  RhinoOptions& options() { return *a_options; }

  // The current component of the size, from the pipe map or the free-circle map (a copy of the
  // map taken now: a later select does not change it).
  ComponentVariable component(NdVariable const& p_nd, bool p_pipeMap);
  bool isEmpty() const override;
  bool hasCircleCandidates() const override;
  bool fitsPipe(nominalSize::Key const& p_nd) const override;
  deducedVariable::v<CirclePtr> circle(NdVariable const& p_nd) override;
  deducedVariable::v<nominalSize::OppositeCircles> oppositeCircles(NdVariable const& p_nd) override;

  // ---- The designer's choices ----
  // "Select components": keeps the components chosen in the list; nothing changes when none is
  // chosen or the list is cancelled.
  void select();

  // A family chosen among those with a component that fits the sizes and is allowed on the
  // layer: typed when scripted ("Choose component"), else in the family tree with the recent
  // families. component::NoComponentFound when no family fits; a cancel ends the command with
  // status 1; an unknown typed name is alerted (CreateByName) and gives none.
  static std::shared_ptr<InsertionCandidates> Choose(Nds const& p_pipeNds, Nds const& p_circleNds,
                                                     hostkit::Layer const& p_layer,
                                                     bool p_scripted);
  static std::shared_ptr<InsertionCandidates> Create(::component::Family const& p_family,
                                                     Nds const& p_pipeNds, Nds const& p_circleNds);
  // Create for the family of that name; otherwise the alert naming every family (or "There is
  // no component.") and none.
  static std::shared_ptr<InsertionCandidates> CreateByName(std::wstring const& p_name,
                                                           Nds const& p_pipeNds,
                                                           Nds const& p_circleNds);

  // The entry of the size at the index modulo its length (assertion "l_it != p_map.end()").
  static ::component::Component const* componentAt(ComponentsByNd const& p_map,
                                                   nominalSize::Key const& p_nd,
                                                   unsigned short p_index);
  // The component's circle, respectively aligned pair, of the size at the index modulo their
  // number.
  static CirclePtr circleOf(::component::Component const* p_component, nominalSize::Key const& p_nd,
                            unsigned short p_index);
  static nominalSize::OppositeCircles oppositeCirclesOf(::component::Component const* p_component,
                                                        nominalSize::Key const& p_nd,
                                                        unsigned short p_index);

 private:
  ComponentsByNd a_componentsByPipeNd;
  ComponentsByNd a_componentsByCircleNd;
  std::shared_ptr<ComponentSet> a_components;
  std::unique_ptr<RhinoOptions> a_options;
};

// "(" + the full name of every component, ", " between them, + ")"; flushed.
std::wostream& operator<<(std::wostream& p_out, InsertionCandidates& p_candidates);

}  // namespace tw

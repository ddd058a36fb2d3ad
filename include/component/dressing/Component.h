#pragma once
// Dressing composition: a dressed catalog item seen as a composite of elementary components,
// each of which may be replaced by an interchangeable sibling (another component of its family
// with the same aster). The composite's variants are every choice of siblings whose joined
// circles keep equal nominal sizes, one per set of free-circle sizes.
//
// Ownership: a sibling set owns its members; an elementary component only observes its set, which
// the caller holds until a composite is built of it; a composite keeps its parts' sets alive, and
// its variants set once computed.

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "nominalSize/Key.h"

namespace component {
class Component;
}

namespace dressing {

class Sibling;

// The nominal sizes of a component's circles, in circle order.
typedef std::vector<nominalSize::Key> Keys;

class Component {
 public:
  virtual ~Component();

  // A composite's variants, once computed (an elementary component's set is get_sibling's).
  boost::shared_ptr<Sibling> a_sibling;
  Keys a_keys;
};

// Interchangeable components under their sizes (a proper prefix first); the first inserted
// under some sizes stays.
class Sibling : public std::map<Keys, boost::shared_ptr<Component>> {};

// Inserts the component under its sizes unless some component is there already.
void insertElementary(Sibling& p_sibling, boost::shared_ptr<Component> const& p);

class ElementaryComponent : public Component {
 public:
  ElementaryComponent(::component::Component* p_component, bool p_isMain);

  // Once only (assertion "!a_sibling"). The set is observed, not owned: it owns its members.
  void set_sibling(boost::shared_ptr<Sibling> const& p);
  // Assertion "a_sibling" when none was set or nothing holds the set any more.
  boost::shared_ptr<Sibling> get_sibling() const;

  ::component::Component* a_component;
  bool a_isMain;

 private:
  boost::weak_ptr<Sibling> a_set;
};

class CompositeComponent : public Component,
                           public boost::enable_shared_from_this<CompositeComponent> {
 public:
  // A circle of a part: the part and the circle's index in it.
  typedef std::pair<boost::shared_ptr<Component>, std::size_t> CircleRef;
  typedef std::list<boost::shared_ptr<Component>> Parts;
  typedef std::list<std::pair<CircleRef, CircleRef>> Connections;
  typedef std::list<CircleRef> FreeCircles;

  // A joint or free circle that names no part or no circle of it, in words (the part's id).
  struct BadComposition {
    std::wstring a_text;
  };

  // The composite of the parts, each with its sibling set, joined at least once (assertion
  // "!p_connections.empty()"); its sizes are those of the free circles. It keeps the parts' sets
  // alive. A joint or free circle of a part that is not among them, or of a circle the part
  // lacks, throws BadComposition.
  static boost::shared_ptr<CompositeComponent> Build(Parts const& p_subs,
                                                     Connections const& p_connections,
                                                     FreeCircles const& p_freeCircles);
  ~CompositeComponent() override;

  // Every variant, computed at the first call: the choices of one sibling per part that the
  // joints allow (in joint order, each new part's siblings in their order), one per set of
  // free-circle sizes, the first choice kept. A part that no joint reaches is the assertion
  // "p.a_ranks.size() == a_subs.size()".
  virtual boost::shared_ptr<Sibling> const& variants();

  Parts a_subs;
  Connections a_connections;
  FreeCircles a_freeCircles;

  // Made by variants() only.
  class Variant {
    friend class CompositeComponent;
    Variant() {}
  };
  // A variant: its parts' sets and its sizes given.
  CompositeComponent(Variant, Parts&& p_subs, Connections&& p_connections,
                     FreeCircles&& p_freeCircles,
                     std::vector<boost::shared_ptr<Sibling>>&& p_partSets, Keys&& p_keys);

 private:
  // The parts' sibling sets, in part order.
  std::vector<boost::shared_ptr<Sibling>> a_partSets;

  CompositeComponent(Parts const& p_subs, Connections const& p_connections,
                     FreeCircles const& p_freeCircles);
};

}  // namespace dressing

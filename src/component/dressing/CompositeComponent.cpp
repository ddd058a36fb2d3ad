#include <cstddef>
#include <map>
#include <vector>

#include <boost/make_shared.hpp>

#include "common/core/TW_error.h"
#include "component/dressing/Component.h"

namespace dressing {

namespace {

typedef boost::shared_ptr<Component> Part;
typedef std::vector<boost::shared_ptr<ElementaryComponent>> Combination;

// Parts and the members of sibling sets are elementary components.
boost::shared_ptr<ElementaryComponent> elementary(Part const& p) {
  auto const l_elementary = boost::dynamic_pointer_cast<ElementaryComponent>(p);
  TW_ASSERT(l_elementary);
  return l_elementary;
}

// The part's set, kept alive by the composite being worked on.
Sibling const& siblingOf(Part const& p) { return *elementary(p)->get_sibling(); }

nominalSize::Key const& keyAt(Component const& p, std::size_t p_circle) {
  TW_ASSERT(p_circle < p.a_keys.size());
  return p.a_keys[p_circle];
}

// The combinations of siblings made so far and the position of each part in them.
struct Combinations {
  std::vector<Combination> a_list;
  std::map<Component const*, std::size_t> a_ranks;

  // One joint ((A, a), (B, b)), as the combinations stand.
  void join(Part const& p_a, std::size_t p_circleA, Part const& p_b, std::size_t p_circleB) {
    auto const l_a = a_ranks.find(p_a.get());
    auto const l_b = a_ranks.find(p_b.get());
    if (l_a != a_ranks.end() && l_b != a_ranks.end()) {
      std::vector<Combination> l_kept;
      for (Combination& l_combination : a_list)
        if (keyAt(*l_combination[l_a->second], p_circleA) ==
            keyAt(*l_combination[l_b->second], p_circleB))
          l_kept.push_back(std::move(l_combination));
      a_list.swap(l_kept);
    } else if (l_a != a_ranks.end()) {
      std::vector<Combination> l_extended;
      for (Combination const& l_combination : a_list)
        for (auto const& l_member : siblingOf(p_b))
          if (keyAt(*l_member.second, p_circleB) == keyAt(*l_combination[l_a->second], p_circleA)) {
            l_extended.push_back(l_combination);
            l_extended.back().push_back(elementary(l_member.second));
          }
      a_list.swap(l_extended);
      rank(p_b);
    } else if (l_b != a_ranks.end()) {
      join(p_b, p_circleB, p_a, p_circleA);
    } else {
      // Nothing ranked yet: one combination per sibling; else every combination extended by
      // every sibling (combinations that died out stay dead).
      std::vector<Combination> l_extended;
      if (a_ranks.empty())
        for (auto const& l_member : siblingOf(p_a))
          l_extended.push_back(Combination{elementary(l_member.second)});
      else
        for (Combination const& l_combination : a_list)
          for (auto const& l_member : siblingOf(p_a)) {
            l_extended.push_back(l_combination);
            l_extended.back().push_back(elementary(l_member.second));
          }
      a_list.swap(l_extended);
      rank(p_a);
      join(p_a, p_circleA, p_b, p_circleB);
    }
  }

  void rank(Part const& p) {
    std::size_t const l_rank = a_ranks.size();
    a_ranks.emplace(p.get(), l_rank);
  }
};

}  // namespace

CompositeComponent::CompositeComponent(Parts const& p_subs, Connections const& p_connections,
                                       FreeCircles const& p_freeCircles)
    : a_subs(p_subs), a_connections(p_connections), a_freeCircles(p_freeCircles) {
  for (Part const& l_part : a_subs) a_partSets.push_back(elementary(l_part)->get_sibling());
  for (CircleRef const& l_free : a_freeCircles)
    a_keys.push_back(keyAt(*l_free.first, l_free.second));
}

CompositeComponent::~CompositeComponent() = default;

boost::shared_ptr<CompositeComponent> CompositeComponent::Build(Parts const& p_subs,
                                                                Connections const& p_connections,
                                                                FreeCircles const& p_freeCircles) {
  TW_ASSERT(!p_connections.empty());
  return boost::shared_ptr<CompositeComponent>(
      new CompositeComponent(p_subs, p_connections, p_freeCircles));
}

boost::shared_ptr<Sibling> const& CompositeComponent::variants() {
  if (a_sibling) return a_sibling;
  Combinations p;
  for (auto const& l_joint : a_connections)
    p.join(l_joint.first.first, l_joint.first.second, l_joint.second.first, l_joint.second.second);
  // clang-format off
  TW_ASSERT(p.a_ranks.size() == a_subs.size());
  // clang-format on
  auto const l_variants = boost::make_shared<Sibling>();
  for (Combination const& l_combination : p.a_list) {
    std::map<Component const*, Part> l_members;
    Parts l_subs;
    for (Part const& l_part : a_subs) {
      Part const l_member = l_combination[p.a_ranks.at(l_part.get())];
      l_members.emplace(l_part.get(), l_member);
      l_subs.push_back(l_member);
    }
    auto const member = [&l_members](CircleRef const& p_ref) {
      return CircleRef(l_members.at(p_ref.first.get()), p_ref.second);
    };
    Connections l_connections;
    for (auto const& l_joint : a_connections)
      l_connections.emplace_back(member(l_joint.first), member(l_joint.second));
    FreeCircles l_free;
    for (CircleRef const& l_ref : a_freeCircles) l_free.push_back(member(l_ref));
    insertElementary(*l_variants, boost::shared_ptr<Component>(
                                      new CompositeComponent(l_subs, l_connections, l_free)));
  }
  a_sibling = l_variants;
  return a_sibling;
}

}  // namespace dressing

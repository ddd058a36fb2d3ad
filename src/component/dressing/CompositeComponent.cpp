#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "common/core/TW_error.h"
#include "component/dressing/Component.h"

namespace dressing {

namespace {

typedef boost::shared_ptr<Component> Part;

// Parts and the members of sibling sets are elementary components.
ElementaryComponent const& elementary(Part const& p) {
  auto const* const l_elementary = dynamic_cast<ElementaryComponent const*>(p.get());
  TW_ASSERT(l_elementary);
  return *l_elementary;
}

nominalSize::Key const& keyAt(Component const& p, std::size_t p_circle) {
  TW_ASSERT(p_circle < p.a_keys.size());
  return p.a_keys[p_circle];
}

// A member of a part's sibling set, held by the set, which the composite keeps alive.
typedef Part const* Member;
typedef std::vector<Member> Combination;

// The combinations of siblings made so far and the position of each part in them.
struct Combinations {
  std::vector<Combination> a_list;
  std::map<Component const*, std::size_t> a_ranks;
  // The members of each part's set (held here too), each checked elementary once.
  std::map<Component const*, std::pair<boost::shared_ptr<Sibling>, std::vector<Member>>> a_members;

  std::vector<Member> const& membersOf(Part const& p) {
    auto l_it = a_members.find(p.get());
    if (l_it != a_members.end()) return l_it->second.second;
    auto& l_entry = a_members[p.get()];
    l_entry.first = elementary(p).get_sibling();
    for (auto const& l_member : *l_entry.first) {
      elementary(l_member.second);
      l_entry.second.push_back(&l_member.second);
    }
    return l_entry.second;
  }

  // One joint ((A, a), (B, b)), as the combinations stand.
  void join(Part const& p_a, std::size_t p_circleA, Part const& p_b, std::size_t p_circleB) {
    auto const l_a = a_ranks.find(p_a.get());
    auto const l_b = a_ranks.find(p_b.get());
    if (l_a != a_ranks.end() && l_b != a_ranks.end()) {
      std::vector<Combination> l_kept;
      for (Combination& l_combination : a_list)
        if (keyAt(**l_combination[l_a->second], p_circleA) ==
            keyAt(**l_combination[l_b->second], p_circleB))
          l_kept.push_back(std::move(l_combination));
      a_list.swap(l_kept);
    } else if (l_a != a_ranks.end()) {
      std::vector<Member> const& l_members = membersOf(p_b);
      std::vector<Combination> l_extended;
      for (Combination const& l_combination : a_list) {
        nominalSize::Key const& l_key = keyAt(**l_combination[l_a->second], p_circleA);
        for (Member const l_member : l_members)
          if (keyAt(**l_member, p_circleB) == l_key) {
            l_extended.emplace_back();
            l_extended.back().reserve(l_combination.size() + 1);
            l_extended.back() = l_combination;
            l_extended.back().push_back(l_member);
          }
      }
      a_list.swap(l_extended);
      rank(p_b);
    } else if (l_b != a_ranks.end()) {
      join(p_b, p_circleB, p_a, p_circleA);
    } else {
      // Nothing ranked yet: one combination per sibling; else every combination extended by
      // every sibling (combinations that died out stay dead).
      std::vector<Member> const& l_members = membersOf(p_a);
      std::vector<Combination> l_extended;
      if (a_ranks.empty())
        for (Member const l_member : l_members) l_extended.push_back(Combination{l_member});
      else
        for (Combination const& l_combination : a_list)
          for (Member const l_member : l_members) {
            l_extended.push_back(l_combination);
            l_extended.back().push_back(l_member);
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

// A circle of the composite as a part's rank in the combinations and the circle's index.
typedef std::pair<std::size_t, std::size_t> RankedCircle;

}  // namespace

CompositeComponent::CompositeComponent(Parts const& p_subs, Connections const& p_connections,
                                       FreeCircles const& p_freeCircles)
    : a_subs(p_subs), a_connections(p_connections), a_freeCircles(p_freeCircles) {
  for (Part const& l_part : a_subs) a_partSets.push_back(elementary(l_part).get_sibling());
  for (CircleRef const& l_free : a_freeCircles)
    a_keys.push_back(keyAt(*l_free.first, l_free.second));
}

CompositeComponent::CompositeComponent(Parts&& p_subs, Connections&& p_connections,
                                       FreeCircles&& p_freeCircles,
                                       std::vector<boost::shared_ptr<Sibling>>&& p_partSets,
                                       Keys&& p_keys)
    : a_subs(std::move(p_subs)),
      a_connections(std::move(p_connections)),
      a_freeCircles(std::move(p_freeCircles)),
      a_partSets(std::move(p_partSets)) {
  a_keys = std::move(p_keys);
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
  // Where each part, joint and free circle is in a combination, once.
  std::vector<std::size_t> l_parts;
  for (Part const& l_part : a_subs) l_parts.push_back(p.a_ranks.at(l_part.get()));
  auto const ranked = [&p](CircleRef const& p_ref) {
    return RankedCircle(p.a_ranks.at(p_ref.first.get()), p_ref.second);
  };
  std::vector<std::pair<RankedCircle, RankedCircle>> l_joints;
  for (auto const& l_joint : a_connections)
    l_joints.emplace_back(ranked(l_joint.first), ranked(l_joint.second));
  std::vector<RankedCircle> l_free;
  for (CircleRef const& l_ref : a_freeCircles) l_free.push_back(ranked(l_ref));
  // The sets of the members met, each taken once.
  std::map<Member, boost::shared_ptr<Sibling>> l_sets;
  auto const setOf = [&l_sets](Member p_member) -> boost::shared_ptr<Sibling> const& {
    auto l_it = l_sets.find(p_member);
    if (l_it == l_sets.end())
      l_it = l_sets.emplace(p_member, elementary(*p_member).get_sibling()).first;
    return l_it->second;
  };

  auto const l_variants = boost::make_shared<Sibling>();
  for (Combination const& l_combination : p.a_list) {
    // The first combination of some free sizes stays: a later one is not built.
    Keys l_keys;
    l_keys.reserve(l_free.size());
    for (RankedCircle const& l_ref : l_free)
      l_keys.push_back(keyAt(**l_combination[l_ref.first], l_ref.second));
    auto const l_at = l_variants->lower_bound(l_keys);
    if (l_at != l_variants->end() && !(l_keys < l_at->first)) continue;
    Parts l_subs;
    std::vector<boost::shared_ptr<Sibling>> l_partSets;
    l_partSets.reserve(l_parts.size());
    for (std::size_t const l_rank : l_parts) {
      l_subs.push_back(*l_combination[l_rank]);
      l_partSets.push_back(setOf(l_combination[l_rank]));
    }
    auto const member = [&l_combination](RankedCircle const& p_ref) {
      return CircleRef(*l_combination[p_ref.first], p_ref.second);
    };
    Connections l_connections;
    for (auto const& l_joint : l_joints)
      l_connections.emplace_back(member(l_joint.first), member(l_joint.second));
    FreeCircles l_freeCircles;
    for (RankedCircle const& l_ref : l_free) l_freeCircles.push_back(member(l_ref));
    boost::shared_ptr<Component> const l_variant(
        new CompositeComponent(std::move(l_subs), std::move(l_connections),
                               std::move(l_freeCircles), std::move(l_partSets), std::move(l_keys)));
    l_variants->emplace_hint(l_at, l_variant->a_keys, l_variant);
  }
  a_sibling = l_variants;
  return a_sibling;
}

}  // namespace dressing

#include <algorithm>
#include <cstddef>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/dressing/Component.h"

namespace dressing {

namespace {

typedef boost::shared_ptr<Component> Part;

// Parts and the members of sibling sets are elementary components.
ElementaryComponent const& elementary(Component const* p) {
  // Their own class first: it needs no walk of the class tree.
  auto const* const l_elementary = p && typeid(*p) == typeid(ElementaryComponent)
                                       ? static_cast<ElementaryComponent const*>(p)
                                       : dynamic_cast<ElementaryComponent const*>(p);
  TW_ASSERT(l_elementary);
  return *l_elementary;
}

nominalSize::Key const& keyAt(Component const& p, std::size_t p_circle) {
  TW_ASSERT(p_circle < p.a_keys.size());
  return p.a_keys[p_circle];
}

// A member of a part's sibling set, held by the set, which the composite keeps alive.
struct Member {
  Part const* a_part;
  ElementaryComponent const* a_elementary;

  Component const& component() const { return *a_elementary; }
};

// The members of a part's set (the set held here too), each checked elementary once.
struct PartMembers {
  Component const* a_part;
  boost::shared_ptr<Sibling> a_set;
  std::vector<Member> a_members;
};

// Parts by their position in the combinations, in the order they were ranked; few, so looked up
// in turn.
struct Ranks {
  std::vector<Component const*> a_parts;

  std::size_t size() const { return a_parts.size(); }
  bool empty() const { return a_parts.empty(); }
  // The part's rank, or size() when it has none.
  std::size_t find(Component const* p) const {
    std::size_t l_rank = 0;
    while (l_rank < a_parts.size() && a_parts[l_rank] != p) ++l_rank;
    return l_rank;
  }
  std::size_t at(Component const* p) const {
    std::size_t const l_rank = find(p);
    TW_ASSERT(l_rank < a_parts.size());
    return l_rank;
  }
};

// The combinations of siblings made so far, each as many members as parts are ranked, one after
// the other in one list, and the position of each part in them.
struct Combinations {
  std::vector<Member const*> a_list;
  Ranks a_ranks;
  std::vector<PartMembers> a_members;

  std::size_t width() const { return a_ranks.size(); }
  std::size_t count() const { return width() ? a_list.size() / width() : 0; }
  Member const* const* combination(std::size_t p_index) const {
    return a_list.data() + p_index * width();
  }

  std::vector<Member> const& membersOf(Part const& p) {
    for (PartMembers& l_entry : a_members)
      if (l_entry.a_part == p.get()) return l_entry.a_members;
    a_members.push_back(PartMembers{p.get(), elementary(p.get()).get_sibling(), {}});
    PartMembers& l_entry = a_members.back();
    l_entry.a_members.reserve(l_entry.a_set->size());
    for (auto const& l_member : *l_entry.a_set)
      l_entry.a_members.push_back(Member{&l_member.second, &elementary(l_member.second.get())});
    return l_entry.a_members;
  }

  // One joint ((A, a), (B, b)), as the combinations stand.
  void join(Part const& p_a, std::size_t p_circleA, Part const& p_b, std::size_t p_circleB) {
    std::size_t const l_a = a_ranks.find(p_a.get());
    std::size_t const l_b = a_ranks.find(p_b.get());
    std::size_t const l_width = width();
    std::size_t const l_count = count();
    if (l_a != l_width && l_b != l_width) {
      std::size_t l_kept = 0;
      for (std::size_t l_c = 0; l_c < l_count; ++l_c) {
        Member const* const* const l_combination = combination(l_c);
        if (keyAt(l_combination[l_a]->component(), p_circleA) ==
            keyAt(l_combination[l_b]->component(), p_circleB)) {
          if (l_kept != l_c)
            std::copy(l_combination, l_combination + l_width, a_list.begin() + l_kept * l_width);
          ++l_kept;
        }
      }
      a_list.resize(l_kept * l_width);
    } else if (l_a != l_width) {
      std::vector<Member> const& l_members = membersOf(p_b);
      std::vector<Member const*> l_extended;
      l_extended.reserve(a_list.size() + l_count);
      for (std::size_t l_c = 0; l_c < l_count; ++l_c) {
        Member const* const* const l_combination = combination(l_c);
        nominalSize::Key const& l_key = keyAt(l_combination[l_a]->component(), p_circleA);
        for (Member const& l_member : l_members)
          if (keyAt(l_member.component(), p_circleB) == l_key) {
            l_extended.insert(l_extended.end(), l_combination, l_combination + l_width);
            l_extended.push_back(&l_member);
          }
      }
      a_list.swap(l_extended);
      rank(p_b);
    } else if (l_b != l_width) {
      join(p_b, p_circleB, p_a, p_circleA);
    } else {
      // Nothing ranked yet: one combination per sibling; else every combination extended by
      // every sibling (combinations that died out stay dead).
      std::vector<Member> const& l_members = membersOf(p_a);
      std::vector<Member const*> l_extended;
      l_extended.reserve((l_count ? l_count : 1) * l_members.size() * (l_width + 1));
      if (a_ranks.empty())
        for (Member const& l_member : l_members) l_extended.push_back(&l_member);
      else
        for (std::size_t l_c = 0; l_c < l_count; ++l_c) {
          Member const* const* const l_combination = combination(l_c);
          for (Member const& l_member : l_members) {
            l_extended.insert(l_extended.end(), l_combination, l_combination + l_width);
            l_extended.push_back(&l_member);
          }
        }
      a_list.swap(l_extended);
      rank(p_a);
      join(p_a, p_circleA, p_b, p_circleB);
    }
  }

  void rank(Part const& p) { a_ranks.a_parts.push_back(p.get()); }
};

// The catalog id of a part, for messages.
std::wstring idOf(Component const* p) {
  auto const* const l_elementary = dynamic_cast<ElementaryComponent const*>(p);
  return l_elementary && l_elementary->a_component ? l_elementary->a_component->get_id()
                                                   : std::wstring(L"a composite part");
}

// A joint or a free circle names one of the parts and one of its circles.
void checkCircle(CompositeComponent::Parts const& p_subs, CompositeComponent::CircleRef const& p) {
  if (std::find(p_subs.begin(), p_subs.end(), p.first) == p_subs.end())
    throw CompositeComponent::BadComposition{L"a joint or a free circle names '" +
                                             idOf(p.first.get()) +
                                             L"', which is not one of the parts"};
  if (p.second >= p.first->a_keys.size())
    throw CompositeComponent::BadComposition{L"a joint or a free circle names circle " +
                                             std::to_wstring(p.second) + L" of '" +
                                             idOf(p.first.get()) + L"', which has " +
                                             std::to_wstring(p.first->a_keys.size()) + L" circles"};
}

// A circle of the composite as a part's rank in the combinations and the circle's index.
typedef std::pair<std::size_t, std::size_t> RankedCircle;

}  // namespace

CompositeComponent::CompositeComponent(Parts const& p_subs, Connections const& p_connections,
                                       FreeCircles const& p_freeCircles)
    : a_subs(p_subs), a_connections(p_connections), a_freeCircles(p_freeCircles) {
  a_partSets.reserve(a_subs.size());
  for (Part const& l_part : a_subs) a_partSets.push_back(elementary(l_part.get()).get_sibling());
  a_keys.reserve(a_freeCircles.size());
  for (CircleRef const& l_free : a_freeCircles)
    a_keys.push_back(keyAt(*l_free.first, l_free.second));
}

CompositeComponent::CompositeComponent(Variant, Parts&& p_subs, Connections&& p_connections,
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
  for (auto const& l_joint : p_connections) {
    checkCircle(p_subs, l_joint.first);
    checkCircle(p_subs, l_joint.second);
  }
  for (CircleRef const& l_free : p_freeCircles) checkCircle(p_subs, l_free);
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
  l_parts.reserve(a_subs.size());
  for (Part const& l_part : a_subs) l_parts.push_back(p.a_ranks.at(l_part.get()));
  auto const ranked = [&p](CircleRef const& p_ref) {
    return RankedCircle(p.a_ranks.at(p_ref.first.get()), p_ref.second);
  };
  std::vector<std::pair<RankedCircle, RankedCircle>> l_joints;
  l_joints.reserve(a_connections.size());
  for (auto const& l_joint : a_connections)
    l_joints.emplace_back(ranked(l_joint.first), ranked(l_joint.second));
  std::vector<RankedCircle> l_free;
  l_free.reserve(a_freeCircles.size());
  for (CircleRef const& l_ref : a_freeCircles) l_free.push_back(ranked(l_ref));

  auto const l_variants = boost::make_shared<Sibling>();
  std::size_t const l_count = p.count();
  for (std::size_t l_c = 0; l_c < l_count; ++l_c) {
    Member const* const* const l_combination = p.combination(l_c);
    // The first combination of some free sizes stays: a later one is not built.
    Keys l_keys;
    l_keys.reserve(l_free.size());
    for (RankedCircle const& l_ref : l_free)
      l_keys.push_back(keyAt(l_combination[l_ref.first]->component(), l_ref.second));
    auto const l_at = l_variants->lower_bound(l_keys);
    if (l_at != l_variants->end() && !(l_keys < l_at->first)) continue;
    Parts l_subs;
    std::vector<boost::shared_ptr<Sibling>> l_partSets;
    l_partSets.reserve(l_parts.size());
    for (std::size_t const l_rank : l_parts) {
      l_subs.push_back(*l_combination[l_rank]->a_part);
      l_partSets.push_back(l_combination[l_rank]->a_elementary->get_sibling());
    }
    auto const member = [l_combination](RankedCircle const& p_ref) {
      return CircleRef(*l_combination[p_ref.first]->a_part, p_ref.second);
    };
    Connections l_connections;
    for (auto const& l_joint : l_joints)
      l_connections.emplace_back(member(l_joint.first), member(l_joint.second));
    FreeCircles l_freeCircles;
    for (RankedCircle const& l_ref : l_free) l_freeCircles.push_back(member(l_ref));
    boost::shared_ptr<Component> l_variant = boost::make_shared<CompositeComponent>(
        Variant(), std::move(l_subs), std::move(l_connections), std::move(l_freeCircles),
        std::move(l_partSets), std::move(l_keys));
    l_variants->emplace_hint(l_at, l_variant->a_keys, std::move(l_variant));
  }
  a_sibling = l_variants;
  return a_sibling;
}

}  // namespace dressing

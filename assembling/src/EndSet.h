#pragma once
// A set of link ends in one open-addressed table (linear probing, a power-of-two number of
// slots, an empty slot is null), so that registering the ends of a whole model allocates no
// node per end. Erasing shifts the following entries back: no tombstones.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assembling {

class ObjectLink;

namespace detail {

class EndSet {
 public:
  bool contains(ObjectLink const* p) const { return a_size != 0 && *find(p) == p; }

  // False when p was in already.
  bool insert(ObjectLink const* p) {
    if (2 * (a_size + 1) > a_slots.size()) grow();
    ObjectLink const** l_slot = find(p);
    if (*l_slot == p) return false;
    *l_slot = p;
    ++a_size;
    return true;
  }

  // The number of ends removed (0 or 1).
  std::size_t erase(ObjectLink const* p) {
    if (a_size == 0) return 0;
    std::size_t l_hole = static_cast<std::size_t>(find(p) - a_slots.data());
    if (a_slots[l_hole] != p) return 0;
    std::size_t const l_mask = a_slots.size() - 1;
    for (std::size_t l_next = (l_hole + 1) & l_mask; a_slots[l_next];
         l_next = (l_next + 1) & l_mask) {
      // An entry moves into the hole unless its home lies cyclically in (hole, next].
      std::size_t const l_home = home(a_slots[l_next]);
      if (((l_next - l_home) & l_mask) < ((l_next - l_hole) & l_mask)) continue;
      a_slots[l_hole] = a_slots[l_next];
      l_hole = l_next;
    }
    a_slots[l_hole] = nullptr;
    --a_size;
    return 1;
  }

  // Keeps the slots for the next save of the same size.
  void clear() {
    if (a_size == 0) return;
    a_slots.assign(a_slots.size(), nullptr);
    a_size = 0;
  }

  std::size_t size() const { return a_size; }

 private:
  std::size_t home(ObjectLink const* p) const {
    std::uint64_t const l_bits = reinterpret_cast<std::uintptr_t>(p) >> 3;
    return static_cast<std::size_t>((l_bits * 0x9E3779B97F4A7C15ull) >> a_shift);
  }

  // The slot holding p, else the empty slot where it would go.
  ObjectLink const** find(ObjectLink const* p) {
    std::size_t const l_mask = a_slots.size() - 1;
    std::size_t l_at = home(p);
    while (a_slots[l_at] && a_slots[l_at] != p) l_at = (l_at + 1) & l_mask;
    return &a_slots[l_at];
  }
  ObjectLink const* const* find(ObjectLink const* p) const {
    return const_cast<EndSet*>(this)->find(p);
  }

  void grow() {
    std::vector<ObjectLink const*> l_old(a_slots.empty() ? 16 : 2 * a_slots.size(), nullptr);
    l_old.swap(a_slots);
    a_shift = 64;
    for (std::size_t l_n = a_slots.size(); l_n > 1; l_n /= 2) --a_shift;
    for (ObjectLink const* l_end : l_old)
      if (l_end) *find(l_end) = l_end;
  }

  std::vector<ObjectLink const*> a_slots;
  std::size_t a_size = 0;
  unsigned a_shift = 64;
};

}  // namespace detail
}  // namespace assembling

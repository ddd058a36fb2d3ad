#include "attribute/sdk/ValueSort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>
#include <utility>

#include <platform/rhino.h>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Quantities.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WithAttributeValues.h"

namespace attribute {
namespace sdk {

namespace {

// How far ahead of the read the objects are fetched.
constexpr std::size_t g_ahead = 8;

// Asks for the first bytes of the object's attributes, where their user strings begin.
void fetch(CRhinoObject const* p_object) {
  char const* const l_attributes = reinterpret_cast<char const*>(&p_object->Attributes());
  __builtin_prefetch(l_attributes);
  __builtin_prefetch(l_attributes + 64);
}

typedef double (*NumberReader)(Type const*, std::wstring const&);

double numberOf(double p) { return p; }
double numberOf(int p) { return p; }
template <class Unit>
double numberOf(boost::units::quantity<Unit> const& p) {
  return p.value();
}

template <class T>
double readNumber(Type const* p_type, std::wstring const& p_text) {
  return numberOf(static_cast<CppType<T> const*>(p_type)->read(p_text));
}

template <class T>
bool is(Type const* p_type) {
  return p_type == CppType<T>::Get();
}

// The reader of a type whose typed values order as one double each (a double that is not a
// number after every number), or null.
NumberReader numberReader(Type const* p_type) {
  if (is<double>(p_type)) return &readNumber<double>;
  if (is<int>(p_type)) return &readNumber<int>;
  if (is<Length>(p_type)) return &readNumber<Length>;
  if (is<Angle>(p_type)) return &readNumber<Angle>;
  if (is<Mass>(p_type)) return &readNumber<Mass>;
  if (is<LineicMass>(p_type)) return &readNumber<LineicMass>;
  if (is<Pressure>(p_type)) return &readNumber<Pressure>;
  return nullptr;
}

// The attribute's user string of the object, read into a kept buffer; else its default;
// else NoValue, as StoredAttribute::valueString gives it.
class StoredText {
 public:
  explicit StoredText(StoredAttribute const& p_attribute) : a_attribute(p_attribute) {}

  std::wstring const& operator()(CRhinoObject const* p_object) {
    if (p_object->Attributes().GetUserString(a_attribute.get_name().c_str(), a_text))
      return a_text.Std();
    if (a_attribute.get_default()) return *a_attribute.get_default();
    throw NoValue(a_attribute.get_name());
  }

 private:
  StoredAttribute const& a_attribute;
  ON_wString a_text;
};

// The bits of a number, as an unsigned integer that orders as the numbers do: every NaN after
// every number and equal to each other, -0 equal to +0.
std::uint64_t orderBits(double p_number) {
  if (std::isnan(p_number)) return ~std::uint64_t{0};
  if (p_number == 0.) p_number = 0.;
  std::uint64_t l_bits = 0;
  std::memcpy(&l_bits, &p_number, sizeof l_bits);
  std::uint64_t const l_sign = std::uint64_t{1} << 63;
  return (l_bits & l_sign) ? ~l_bits : l_bits | l_sign;
}

// A value under a key.
template <class T>
struct Keyed {
  std::uint64_t a_key;
  T a_value;
};

// Below this count a comparison sort costs less than the radix passes' tables.
constexpr std::size_t g_radixFrom = 256;

// A stable sort by key, one pass per byte from the lowest (passes where every key has the same
// byte are skipped); p_other is room of the same size.
template <class T>
void radixSort(std::vector<Keyed<T>>& p_keyed, std::vector<Keyed<T>>& p_other) {
  std::size_t const l_count = p_keyed.size();
  if (l_count < g_radixFrom) {
    std::stable_sort(p_keyed.begin(), p_keyed.end(),
                     [](Keyed<T> const& a, Keyed<T> const& b) { return a.a_key < b.a_key; });
    return;
  }
  std::array<std::array<std::size_t, 256>, sizeof(std::uint64_t)> l_counts{};
  for (Keyed<T> const& l_entry : p_keyed)
    for (std::size_t l_byte = 0; l_byte < sizeof(std::uint64_t); ++l_byte)
      ++l_counts[l_byte][(l_entry.a_key >> (8 * l_byte)) & 0xFF];
  p_other.resize(l_count);
  Keyed<T>* l_from = p_keyed.data();
  Keyed<T>* l_to = p_other.data();
  for (std::size_t l_byte = 0; l_byte < sizeof(std::uint64_t); ++l_byte) {
    std::array<std::size_t, 256>& l_places = l_counts[l_byte];
    unsigned const l_shift = static_cast<unsigned>(8 * l_byte);
    if (l_places[(l_from[0].a_key >> l_shift) & 0xFF] == l_count) continue;
    std::size_t l_place = 0;
    for (std::size_t& l_slot : l_places) l_place += std::exchange(l_slot, l_place);
    for (std::size_t l_index = 0; l_index < l_count; ++l_index) {
      Keyed<T> const& l_entry = l_from[l_index];
      l_to[l_places[(l_entry.a_key >> l_shift) & 0xFF]++] = l_entry;
    }
    std::swap(l_from, l_to);
  }
  if (l_from != p_keyed.data()) std::copy(l_from, l_from + l_count, p_keyed.data());
}

// The tables of a sort by numbers, kept from one sort to the next: fresh memory costs a page
// fault per page, more than the sort itself.
struct NumberTables {
  std::vector<Keyed<std::size_t>> a_visits, a_otherVisits;
  std::vector<std::uint64_t> a_keys;
  std::vector<Keyed<CRhinoObject const*>> a_keyed, a_otherKeyed;
};

// The objects' keys, read in the order of the objects' addresses (objects made one after
// another lie together in memory, so the reads follow the memory instead of jumping).
template <class Read>
void keysInMemoryOrder(std::vector<CRhinoObject const*> const& p_objects, Read&& p_read,
                       NumberTables& p_tables) {
  std::size_t const l_count = p_objects.size();
  std::vector<Keyed<std::size_t>>& l_visits = p_tables.a_visits;
  l_visits.clear();
  for (std::size_t l_index = 0; l_index < l_count; ++l_index)
    l_visits.push_back({reinterpret_cast<std::uintptr_t>(p_objects[l_index]), l_index});
  radixSort(l_visits, p_tables.a_otherVisits);
  p_tables.a_keys.resize(l_count);
  for (std::size_t l_visit = 0; l_visit < l_count; ++l_visit) {
    if (l_visit + g_ahead < l_count) fetch(p_objects[l_visits[l_visit + g_ahead].a_value]);
    std::size_t const l_index = l_visits[l_visit].a_value;
    p_tables.a_keys[l_index] = p_read(p_objects[l_index]);
  }
}

}  // namespace

void sortByValue(Attribute const& p_attribute, std::vector<CRhinoObject const*>& p_objects) {
  Type const* const l_type = p_attribute.get_type();
  std::size_t const l_count = p_objects.size();
  // A stored attribute's typed value is its type's value of its text.
  StoredAttribute const* const l_stored = typeid(p_attribute) == typeid(StoredAttribute)
                                              ? static_cast<StoredAttribute const*>(&p_attribute)
                                              : nullptr;
  NumberReader const l_number = l_stored ? numberReader(l_type) : nullptr;
  if (l_number) {
    thread_local NumberTables l_tables;
    StoredText l_text(*l_stored);
    keysInMemoryOrder(
        p_objects,
        [&](CRhinoObject const* p_object) { return orderBits(l_number(l_type, l_text(p_object))); },
        l_tables);
    std::vector<Keyed<CRhinoObject const*>>& l_keyed = l_tables.a_keyed;
    l_keyed.clear();
    for (std::size_t l_index = 0; l_index < l_count; ++l_index)
      l_keyed.push_back({l_tables.a_keys[l_index], p_objects[l_index]});
    radixSort(l_keyed, l_tables.a_otherKeyed);
    for (std::size_t l_index = 0; l_index < l_count; ++l_index)
      p_objects[l_index] = l_keyed[l_index].a_value;
    return;
  }
  std::vector<std::pair<TypedValuePtr, CRhinoObject const*>> l_keyed;
  l_keyed.reserve(l_count);
  if (l_stored) {
    StoredText l_text(*l_stored);
    for (CRhinoObject const* l_object : p_objects)
      l_keyed.emplace_back(l_type->typedValue(l_text(l_object)), l_object);
  } else {
    for (CRhinoObject const* l_object : p_objects)
      l_keyed.emplace_back(p_attribute.typedValue(l_object), l_object);
  }
  std::stable_sort(l_keyed.begin(), l_keyed.end(),
                   [](auto const& a, auto const& b) { return *a.first < *b.first; });
  for (std::size_t l_index = 0; l_index < l_count; ++l_index)
    p_objects[l_index] = l_keyed[l_index].second;
}

}  // namespace sdk
}  // namespace attribute

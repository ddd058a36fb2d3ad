/*
 * Keeps the nominal sizes in a registry and hands out keys to them. A key is a pointer to an Impl,
 * which carries a DN and an NPS and is listed in one map for each. Lookups search these maps and
 * wrap the Impl found, so keys of one size share one record. Comparisons rely on DN and NPS rising
 * together, which CheckOrder tests over the whole registry. A size leaves the registry either by
 * Retire, which keeps its record alive, or by Remove_Instance, which deletes it.
 */
#include "nominalSize/Key.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "common/core/TW_error.h"
#include "common/core/Translation.h"
#include "common/core/convert.h"
#include "nominalSize/io/DN.h"
#include "nominalSize/io/NPS.h"

namespace nominalSize {

namespace {
std::string const g_prefix = "ND";
std::wstring const g_wprefix = L"ND";

// Retired Impls: out of the registry, alive until the process ends so that the keys still
// designating them stay valid.
std::vector<std::unique_ptr<Key::Impl>>& retired() {
  // The vector is allocated once and never deleted. A plain static one would destroy its Impls
  // during static destruction, while other static objects could still hold keys to them.
  static auto* l_retired = new std::vector<std::unique_ptr<Key::Impl>>();
  return *l_retired;
}

std::wstring dnText(Key const& p) {
  std::wostringstream l_text;
  l_text << p.get_DN();
  return l_text.str();
}

TW_error::TextOf<Key::UnknownKey> const g_unknownKeyText{
    [](Key::UnknownKey const& p) { return L"Unknown nominal size '" + p.a_text + L"'."; }};
TW_error::TextOf<Key::OrderError> const g_orderErrorText{[](Key::OrderError const& p) {
  return L"The nominal sizes " + dnText(p.a_first) + L" and " + dnText(p.a_second) +
         L" are not in the same order by DN and by NPS.";
}};

}  // namespace

char const* Key::UnknownKey::what() const noexcept { return "nominalSize::Key::UnknownKey"; }

// Impl ----------------------------------------------------------------------------------------

Key::Impl::Impl(DN const& p_dn, NPS const& p_nps) : ByDN(p_dn), ByNPS(p_nps) {}

Key::Impl::~Impl() {}

// Compares by DN and by NPS and throws OrderError when the two disagree. With DN 40 / NPS count 12
// against DN 50 / NPS count 10, the DN says less and the NPS does not, so it throws. Sorting or
// comparing keys can therefore throw.
bool Key::Impl::operator<(Impl const& p) const {
  bool const l_r = get_DN() < p.get_DN();
  bool const l_s = get_NPS() < p.get_NPS();
  if (l_r != l_s) throw OrderError{Key(this), Key(&p)};
  return l_r;
}

// The caller's order replaces that of the map, so the result need not be the map's first entry.
// Among equals the first in map order wins; an empty registry gives null.
Key::Impl* Key::Impl::MinElement(boost::function<bool(DN const&, DN const&)> const& p_less) {
  DNMap const& l_map = ByDN::Get_Instances();
  auto l_it = std::min_element(l_map.begin(), l_map.end(),
                               [&](DNMap::value_type const& p_a, DNMap::value_type const& p_b) {
                                 return p_less(p_a.first, p_b.first);
                               });
  return l_it == l_map.end() ? nullptr : l_it->second;
}

void Key::Impl::CheckOrder() {
  DNMap const& l_byDN = ByDN::Get_Instances();
  NPSMap const& l_byNPS = ByNPS::Get_Instances();
  TW_ASSERT(l_byDN.size() == l_byNPS.size());
  auto l_nps = l_byNPS.begin();
  // Both maps are sorted, so walking them in step must meet the same Impl at each position. If DN
  // 40 has the larger NPS of two sizes, the first step already pairs it with the other size and
  // throws. The equal sizes asserted above keep l_nps in range.
  for (auto l_dn = l_byDN.begin(); l_dn != l_byDN.end(); ++l_dn, ++l_nps) {
    if (l_dn->second != l_nps->second) throw OrderError{Key(l_dn->second), Key(l_nps->second)};
  }
}

void Key::Impl::unregister() {
  if (!a_registered) return;
  ByNPS::Instances().erase(get_NPS());
  // The preferred list holds raw pointers as well. Left there, the size would still be offered by
  // Prefered() after lookups had stopped finding it.
  ByDN::Prefered().remove(this);
  ByDN::Instances().erase(get_DN());
  a_registered = false;
}

// Key -----------------------------------------------------------------------------------------

Key::Key(DN const& p_dn, NPS const& p_nps) : a_impl(new Impl(p_dn, p_nps)) {}

DN const& Key::get_DN() const {
  TW_ASSERT(a_impl);
  return a_impl->get_DN();
}

NPS const& Key::get_NPS() const {
  TW_ASSERT(a_impl);
  return a_impl->get_NPS();
}

Length Key::diameter() const { return get_DN().diameter(); }
Length Key::radius() const { return get_DN().radius(); }

bool Key::operator<(Key const& p) const {
  TW_ASSERT(a_impl && p.a_impl);
  return *a_impl < *p.a_impl;
}

std::string Key::toString() const {
  return g_prefix + boost::lexical_cast<std::string>(get_DN().get_val());
}

std::wstring Key::toWString() const {
  return g_wprefix + boost::lexical_cast<std::wstring>(get_DN().get_val());
}

// Reverse of toString: "ND40" gives the registered record of DN 40. What follows the prefix must
// be a number as a whole; lexical_cast throws bad_lexical_cast on "ND40x".
void Key::fromString(std::string const& p) {
  // clang-format off
  TW_ASSERT(p.substr (0, g_prefix.length()) == g_prefix);
  // clang-format on
  unsigned int const l_dn = boost::lexical_cast<unsigned int>(p.substr(g_prefix.length()));
  a_impl = Impl::Get_Instance(DN(l_dn));
}

void Key::fromString(std::wstring const& p) {
  // clang-format off
  TW_ASSERT(p.substr (0, g_wprefix.length()) == g_wprefix);
  // clang-format on
  unsigned int const l_dn = boost::lexical_cast<unsigned int>(p.substr(g_wprefix.length()));
  a_impl = Impl::Get_Instance(DN(l_dn));
}

Key Key::Get_Instance(DN const& p_dn) {
  auto const& l_map = Impl::Get_Instances();
  auto l_it = l_map.find(p_dn);
  // Unlike Key::load, which leaves the key empty, an unregistered DN is an error here, and the
  // exception carries its text for the message.
  if (l_it == l_map.end()) {
    UnknownKey l_error;
    std::wostringstream l_text;
    l_text << p_dn;
    l_error.a_text = l_text.str();
    throw l_error;
  }
  return Key(l_it->second);
}

Key Key::Get_Instance(NPS const& p_nps) {
  // The null pointer is never read; its type selects the overload that returns the map keyed by
  // NPS.
  auto const& l_map = Impl::Get_Instances(static_cast<NPS const*>(nullptr));
  auto l_it = l_map.find(p_nps);
  if (l_it == l_map.end()) {
    UnknownKey l_error;
    std::wostringstream l_text;
    l_text << p_nps;
    l_error.a_text = l_text.str();
    throw l_error;
  }
  return Key(l_it->second);
}

std::list<Key> Key::Keys() {
  std::list<Key> l_keys;
  for (auto const& l_entry : Impl::Get_Instances()) l_keys.push_back(Key(l_entry.second));
  return l_keys;
}

std::list<DN> Key::DNs() {
  std::list<DN> l_dns;
  for (auto const& l_entry : Impl::Get_Instances()) l_dns.push_back(l_entry.first);
  return l_dns;
}

std::list<Key> Key::Prefered() {
  std::list<Key> l_keys;
  for (Impl* l_impl : Impl::ByDN::Prefered()) l_keys.push_back(Key(l_impl));
  return l_keys;
}

Key Key::Default() { return Key(Impl::ByDN::Default()); }

void Key::Set_Default(Key const& p_key) {
  TW_ASSERT(p_key.a_impl);
  // A key holds its record as const, while the registry's default is set through a non-const
  // pointer.
  Impl::ByDN::Set_Default(const_cast<Impl*>(p_key.a_impl));
}

void Key::Set_Default(DN const& p_dn) { Impl::ByDN::Set_Default(p_dn); }

DN Key::DefaultDN() { return Impl::ByDN::DefaultStr(); }

Key Key::FindClosest(Length const& p_radius) {
  auto const& l_map = Impl::Get_Instances();
  TW_ASSERT(!l_map.empty());
  double const l_r = p_radius.value();
  Impl const* l_best = nullptr;
  double l_bestD = 0.0;
  for (auto const& l_entry : l_map) {
    double const l_R = l_entry.first.radius().value();
    double const l_d = std::fabs((l_R - l_r) / (l_R + l_r)) * 0.5;
    if (!l_best || l_d < l_bestD) {
      l_best = l_entry.second;
      l_bestD = l_d;
    }
  }
  return Key(l_best);
}

// Deletes the record itself, so no key to this size may be in use afterwards; Retire is the way
// out for a size that still has keys.
void Key::Remove_Instance(DN const& p_dn) { delete Impl::Get_Instance(p_dn); }

void Key::Clear_Instances() { Impl::ByDN::Clear_Instances(); }

void Key::CheckOrder() { Impl::CheckOrder(); }

void Key::Retire(Key const& p_key) {
  TW_ASSERT(p_key.a_impl);
  Impl* const l_impl = const_cast<Impl*>(p_key.a_impl);
  // A second call must stop here: the record already belongs to retired(), and adding it again
  // would give it two owners and a double delete.
  if (!l_impl->a_registered) return;
  l_impl->unregister();
  retired().emplace_back(l_impl);
}

}  // namespace nominalSize

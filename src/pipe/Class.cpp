/*
 * Implements a pipe class, a table from size to pipe, and questions across all registered classes.
 * add() and setDiameter() are kept apart: the first demands a new size, the second an existing
 * one. Lookups that find nothing throw NotFound, while broken preconditions fail an assertion. The
 * catalogue is built on demand, and hooks tell other code when a class goes away.
 */
#include "pipe/Class.h"

#include "common/core/TW_error.h"
#include "common/core/Translation.h"

namespace pipingStandard {
namespace pipe {

namespace {
// A static inside the function exists from its first use, so hooks can be added while other files
// are still initialising their globals.
std::list<Class::DestroyHook>& destroyHooks() {
  static std::list<Class::DestroyHook> s_hooks;
  return s_hooks;
}

TW_error::TextOf<Class::NotFound> const g_notFoundText{[](Class::NotFound const&) {
  return std::wstring(L"The pipe class has no pipe of the size asked for.");
}};
TW_error::TextOf<MissingClass> const g_missingClassText{
    [](MissingClass const& p) { return L"The pipe class '" + p.a_id + L"' is not defined."; }};
}  // namespace

Class::Class(std::wstring const& p_id) : WithDefault(p_id) {}

// The hooks run in the order in which they were added. The members are destroyed after this body,
// so a hook still finds the pipes in place. It must not throw, since an exception leaving a
// destructor ends the program.
Class::~Class() {
  for (DestroyHook const& l_hook : destroyHooks()) l_hook(this);
}

bool Class::has(nominalSize::Key const& p_key) const { return a_pipes.count(p_key) != 0; }

Pipe& Class::add(nominalSize::Key const& p_key, nominalSize::PipeDiameter const& p_diameter) {
  // Tables come in key order: the end is the place to try first.
  std::size_t const l_count = a_pipes.size();
  // emplace_hint() returns an iterator but does not say whether it inserted anything. An unchanged
  // size shows that the key was already there, and the assertion then fails.
  auto const l_it = a_pipes.emplace_hint(a_pipes.end(), p_key, Pipe(this, p_key, p_diameter));
  std::pair<decltype(l_it), bool> const l_status{l_it, a_pipes.size() != l_count};
  // clang-format off
  TW_ASSERT(l_status.second);
  // clang-format on
  return l_status.first->second;
}

Pipe& Class::setDiameter(nominalSize::Key const& p_key,
                         nominalSize::PipeDiameter const& p_diameter) {
  auto const l_it = a_pipes.find(p_key);
  TW_ASSERT(l_it != a_pipes.end());
  // Changed in place, so code that holds a pointer to this pipe sees the new diameter.
  l_it->second.a_diameter = p_diameter;
  return l_it->second;
}

Pipe const& Class::get(nominalSize::Key const& p_key) const {
  auto const l_it = a_pipes.find(p_key);
  if (l_it == a_pipes.end()) throw NotFound();
  return l_it->second;
}

// Returns the first match in the order of the table. The reference points into the class, not to a
// copy.
Class::Entry const& Class::findPipe(std::function<bool(Entry const&)> const& p_predicate) const {
  for (Entry const& l_entry : a_pipes)
    if (p_predicate(l_entry)) return l_entry;
  throw NotFound();
}

std::list<nominalSize::Key> Class::keys() const {
  std::list<nominalSize::Key> l_keys;
  for (Entry const& l_entry : a_pipes) l_keys.push_back(l_entry.first);
  return l_keys;
}

// Needs at least one pipe. Among equals the first one counts, which makes no difference to the
// result.
nominalSize::Length Class::minimumThickness() const {
  TW_ASSERT(!a_pipes.empty());
  Pipe const* l_thinnest = nullptr;
  for (Entry const& l_entry : a_pipes)
    if (!l_thinnest || l_entry.second.a_diameter.thickness() < l_thinnest->a_diameter.thickness())
      l_thinnest = &l_entry.second;
  return l_thinnest->a_diameter.thickness();
}

// The smallest thickness over all registered classes: minima of 3.2, 2.6 and 4 mm give 2.6 mm.
// There has to be a class, and a registered class without pipes fails the assertion in
// minimumThickness().
nominalSize::Length Class::MinimumThickness() {
  Registry::Map const& l_Instances = Registry::Get_Instances();
  TW_ASSERT(!l_Instances.empty());
  // The first thickness is taken as it is, because l_result has no meaningful value before that.
  bool l_first = true;
  nominalSize::Length l_result;
  for (auto const& l_entry : l_Instances) {
    nominalSize::Length const l_thickness = l_entry.second->minimumThickness();
    if (l_first || l_thickness < l_result) l_result = l_thickness;
    l_first = false;
  }
  return l_result;
}

Class::Catalogue* Class::Get_Catalog() {
  if (!Catalogue::Get_Instance()) {
    // The keys are checked before the catalogue is stored. If the check throws, no catalogue is
    // set and the next call checks again.
    nominalSize::checkCatalogKeys(Instances(), L"pipe");
    Catalogue::Set_Instance(new Catalogue(&Instances(), &Prefered()));
  }
  return Catalogue::Get_Instance().get();
}

// Hooks stay for the rest of the run, so what they refer to has to live as long as classes are
// destroyed.
void Class::Add_DestroyHook(DestroyHook p_hook) { destroyHooks().push_back(std::move(p_hook)); }

}  // namespace pipe
}  // namespace pipingStandard

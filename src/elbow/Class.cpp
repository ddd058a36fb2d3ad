/*
 * Holds the behaviour shared by elbow classes: a map from nominal size to curved pipe, plus
 * default answers for angles and pipe classes. Static functions search the registry of instances
 * and create its catalogue on first demand.
 */
#include "elbow/Class.h"

#include "common/core/TW_error.h"
#include "pipe/Class.h"

namespace pipingStandard {
namespace elbow {

Class::Class(std::wstring const& p_id) : WithDefault(p_id) {}

Class::~Class() = default;

bool Class::has(nominalSize::Key const& p_key) const { return a_curvedPipes.count(p_key) != 0; }

tw::AngleCatalog* Class::angleCatalog(nominalSize::Key const&) const { return tw::angleCatalog(); }

std::list<nominalSize::Key> Class::keys() const {
  std::list<nominalSize::Key> l_keys;
  for (auto const& l_entry : a_curvedPipes) l_keys.push_back(l_entry.first);
  return l_keys;
}

pipe::Class* Class::pipeClass() const { return nullptr; }
pipe::Class* Class::basePipeClass() const { return nullptr; }
void Class::importModels(hostkit::Doc&, nominalSize::Key const&) {}

// Looks for the first angle not below p_angle and compares it with the one before. With 45 and 90
// available, 60 gives 45, while the tie 67.5 gives 90 because the comparison is strict. Values
// outside the range get the first or last entry.
std::pair<float, double> Class::nearestAngle(float p_angle, nominalSize::Key const& p_key) const {
  tw::AngleMap const* const l_catalog = angleCatalog(p_key)->a_items;
  TW_ASSERT(!l_catalog->empty());
  auto l_it = l_catalog->lower_bound(p_angle);
  if (l_it == l_catalog->end()) return *l_catalog->rbegin();
  if (l_it == l_catalog->begin()) return *l_it;
  auto const l_previous = std::prev(l_it);
  if (p_angle - l_previous->first < l_it->first - p_angle) return *l_previous;
  return *l_it;
}

// A class must accept each pipe class and all the keys; an empty set of pipe classes excludes
// nobody.
std::set<std::wstring> Class::compatibleClasses(KeysAndAngles const& p_keys,
                                                std::set<pipe::Class*> const& p_pipeClasses) {
  std::set<std::wstring> l_ids;
  for (auto const& l_entry : Registry::Get_Instances()) {
    Class const* const l_class = l_entry.second;
    bool l_accepts = true;
    for (pipe::Class const* l_pipeClass : p_pipeClasses)
      if (!l_class->acceptsPipeClass(l_pipeClass)) l_accepts = false;
    if (l_accepts && l_class->acceptsKeys(p_keys)) l_ids.insert(l_entry.first);
  }
  return l_ids;
}

boost::shared_ptr<CurvedPipe> Class::curvedPipe(nominalSize::Key const& p_key) const {
  auto const l_it = a_curvedPipes.find(p_key);
  if (l_it == a_curvedPipes.end()) throw CPlookupFailure();
  return l_it->second;
}

void Class::removeCurvedPipe(nominalSize::Key const& p_key) { a_curvedPipes.erase(p_key); }

// The keys are checked once, before the catalogue is first built.
Class::Catalogue* Class::Get_Catalog() {
  if (!Catalogue::Get_Instance()) {
    nominalSize::checkCatalogKeys(Instances(), L"elbow");
    Catalogue::Set_Instance(new Catalogue(&Instances(), &Prefered()));
  }
  return Catalogue::Get_Instance().get();
}

// Takes ownership of p. If the size already has a curved pipe, that one is kept and returned, and
// p is freed.
boost::shared_ptr<CurvedPipe> Class::addCurvedPipe(nominalSize::Key const& p_key, CurvedPipe* p) {
  boost::shared_ptr<CurvedPipe> l_new(p);
  return a_curvedPipes.emplace(p_key, l_new).first->second;
}

}  // namespace elbow
}  // namespace pipingStandard

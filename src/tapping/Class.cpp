#include "tapping/Class.h"

#include <cmath>
#include <iterator>

#include "common/core/TW_error.h"
#include "on/Tolerance.h"
#include "on/numbers.h"
#include "tapping/Tapping.h"

namespace tw {
namespace tapping {

namespace {

// The catalogue's own preferred list, empty at creation.
Class::Catalogue::PreferedList& cataloguePrefered() {
  static auto* s_list = new Class::Catalogue::PreferedList;
  return *s_list;
}

}  // namespace

Class::Class(std::wstring const& p_id) : WithDefault(p_id) {}

Class::~Class() {
  if (Catalogue::Get_Instance()) cataloguePrefered().remove(this);
}

Class const* Class::asClass(PipeClass const*) const { return this; }

void Class::importModels(hostkit::Doc&) const {}

Class::Angles Class::angles(Key const& p_main, Key const& p_branch,
                            MaximumLengths const& p_maximum) const {
  Angles l_fitting;
  for (double const l_angle : angleTable(p_main, p_branch)) {
    Lengths const l_lengths = lengths(l_angle, p_main, p_branch);
    if (l_lengths.L1() <= p_maximum.first && l_lengths.L2() <= p_maximum.second)
      l_fitting.insert(l_fitting.end(), l_angle);
  }
  return l_fitting;
}

double Class::allowedAngle(ON_3dVector const& p_mainDirection, ON_3dVector const& p_branchDirection,
                           Key const& p_main, Key const& p_branch,
                           MaximumLengths const& p_maximum) const {
  double const l_candidate = on::clampedAcos(ON_DotProduct(p_mainDirection, p_branchDirection));
  return NearestAngle(l_candidate, angles(p_main, p_branch, p_maximum));
}

boost::shared_ptr<Tapping> Class::createTapping(ConnectionCircle* p_pipeEnd,
                                                ON_3dPoint const& p_point, Key const& p_branch,
                                                hostkit::Doc& p_doc, ON_3dPoint& p_target) const {
  boost::shared_ptr<Tapping> const l_tapping(newTapping(p_pipeEnd, p_point, p_branch, p_doc));
  l_tapping->orientTowards(p_target);
  return l_tapping;
}

Class::Catalogue* Class::Catalog() {
  if (!Catalogue::Get_Instance()) {
    nominalSize::checkCatalogKeys(Instances(), L"tapping");
    Catalogue::Set_Instance(new Catalogue(&Instances(), &cataloguePrefered()));
  }
  return Catalogue::Get_Instance().get();
}

double Class::NearestAngle(double p_candidate, Angles const& p_angles) {
  if (p_angles.empty()) throw NoAngle();
  auto const l_it = p_angles.lower_bound(p_candidate);
  if (l_it == p_angles.end()) return *p_angles.rbegin();
  // clang-format off
  TW_ASSERT(! (*l_it < p_candidate - on::Tolerance::Angle()));
  // clang-format on
  if (std::fabs(p_candidate - *l_it) <= on::Tolerance::Angle() || l_it == p_angles.begin())
    return *l_it;
  auto const l_lowerIt = std::prev(l_it);
  // clang-format off
  TW_ASSERT(p_candidate > *l_lowerIt);
  // clang-format on
  return *l_it - p_candidate <= p_candidate - *l_lowerIt ? *l_it : *l_lowerIt;
}

}  // namespace tapping
}  // namespace tw

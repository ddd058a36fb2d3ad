#include "tapping/Class.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include <settingskit/actualOptions.h>

#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "PipeUD.h"
#include "aster/CoordinateSystem.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/Model.h"
#include "on/Tolerance.h"
#include "on/numbers.h"
#include "pipeline/Polyline.h"
#include "tapping/Tapping.h"

namespace tw {
namespace tapping {

namespace {

bool exactlyTiny(ON_3dVector const& p) {
  return std::fabs(p.x) <= ON_ZERO_TOLERANCE && std::fabs(p.y) <= ON_ZERO_TOLERANCE &&
         std::fabs(p.z) <= ON_ZERO_TOLERANCE;
}

// The catalogue's own preferred list, empty at creation.
Class::Catalogue::PreferedList& cataloguePrefered() {
  static auto* s_list = new Class::Catalogue::PreferedList;
  return *s_list;
}

bool fits(Class const& p_class, double p_angle, Class::Key const& p_main,
          Class::Key const& p_branch, Class::MaximumLengths const& p_maximum) {
  // A tapping that just fits (placed at the end of its domain, the distances computed from
  // the point) fits within the model's tolerance.
  double const l_tolerance = on::Tolerance::Absolute();
  Lengths const l_lengths = p_class.lengths(p_angle, p_main, p_branch);
  return l_lengths.L1() <= p_maximum.first + l_tolerance &&
         l_lengths.L2() <= p_maximum.second + l_tolerance;
}

// NearestAngle's choice between the nearest angle not below the candidate and the nearest below
// it (null when there is none).
double nearestOf(double p_candidate, double const* p_above, double const* p_below) {
  if (!p_above && !p_below) throw Class::NoAngle();
  if (!p_above) return *p_below;
  // clang-format off
  TW_ASSERT(! (*p_above < p_candidate - on::Tolerance::Angle()));
  // clang-format on
  if (std::fabs(p_candidate - *p_above) <= on::Tolerance::Angle() || !p_below) return *p_above;
  // clang-format off
  TW_ASSERT(p_candidate > *p_below);
  // clang-format on
  return *p_above - p_candidate <= p_candidate - *p_below ? *p_above : *p_below;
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
  for (double const l_angle : angleTable(p_main, p_branch))
    if (fits(*this, l_angle, p_main, p_branch, p_maximum))
      l_fitting.insert(l_fitting.end(), l_angle);
  return l_fitting;
}

double Class::allowedAngle(ON_3dVector const& p_mainDirection, ON_3dVector const& p_branchDirection,
                           Key const& p_main, Key const& p_branch,
                           MaximumLengths const& p_maximum) const {
  double const l_candidate = on::clampedAcos(ON_DotProduct(p_mainDirection, p_branchDirection));
  // Only the fitting angles nearest to the candidate on either side can be chosen: the
  // lengths of the others are not computed.
  Angles const& l_table = angleTable(p_main, p_branch);
  auto const l_fits = [&](double p_angle) {
    return fits(*this, p_angle, p_main, p_branch, p_maximum);
  };
  auto const l_from = l_table.lower_bound(l_candidate);
  auto const l_upper = std::find_if(l_from, l_table.end(), l_fits);
  double const* l_above = l_upper == l_table.end() ? nullptr : &*l_upper;
  if (l_above && std::fabs(l_candidate - *l_above) <= on::Tolerance::Angle()) return *l_above;
  auto const l_lower = std::find_if(std::make_reverse_iterator(l_from), l_table.rend(), l_fits);
  double const* l_below = l_lower == l_table.rend() ? nullptr : &*l_lower;
  return nearestOf(l_candidate, l_above, l_below);
}

boost::shared_ptr<Tapping> Class::createTapping(ConnectionCircle* p_pipeEnd,
                                                ON_3dPoint const& p_point, Key const& p_branch,
                                                hostkit::Doc& p_doc, ON_3dPoint& p_target) const {
  boost::shared_ptr<Tapping> const l_tapping(newTapping(p_pipeEnd, p_point, p_branch, p_doc));
  l_tapping->orientTowards(p_target);
  return l_tapping;
}

ConnectionCircle* Class::createInDocument(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point,
                                          Key const& p_branch, double p_angle,
                                          ON_3dVector const& p_direction, hostkit::Doc& p_doc,
                                          PipeEnds* p_out) const {
  double l_angle = p_angle;
  ConnectionCircle* l_end = p_pipeEnd;
  bool const l_folded = 0.5 * ON_PI - l_angle < -on::Tolerance::Angle();
  if (l_folded) {
    l_angle = ON_PI - l_angle;
    l_end = l_end->otherCC();
  }
  int const l_layer = l_end->layerIndex();
  ::component::Component* const l_component =
      buildComponent(l_end->circle.a_nd, p_branch, l_angle, p_doc);
  TW_ASSERT(l_component);
  component::Model::Import(*l_component, p_doc);
  aster::CoordinateSystem2 const* const l_cs =
      dynamic_cast<aster::CoordinateSystem2 const*>(&l_component->get_coordinateSystem());
  TW_ASSERT(l_cs);
  ON_Plane const& l_from = l_cs->a_plane;
  ON_Plane const l_to(p_point, l_end->circle.normal(), p_direction);
  double const l_degree = 0.017453292519943295;
  ON_Xform l_xform;
  if (l_from.xaxis.IsParallelTo(l_to.xaxis, l_degree) == 1 &&
      l_from.yaxis.IsParallelTo(l_to.yaxis, l_degree) == 1)
    l_xform.Translation(p_point - l_from.origin);
  else
    l_xform.Rotation(l_from, l_to);
  CRhinoObject* const l_object =
      component::Model::AddInstance(*l_component, p_doc, l_xform, true, l_layer);
  PipingElementUD::CCs const l_ccs = ComponentUD::Get(l_object)->get_ccs();
  // clang-format off
  TW_ASSERT(l_ccs.size() == 3);
  // clang-format on
  auto l_it = l_ccs.begin();
  ConnectionCircle* const l_first = *l_it++;
  ConnectionCircle* const l_second = *l_it++;
  CirclePair l_pieces = replacePipeByTwo(p_doc, l_end, CirclePair(l_first, l_second));
  if (l_folded) std::swap(l_pieces.first, l_pieces.second);
  if (p_out) *p_out = l_pieces;
  return *l_it;
}

Class::Candidates Class::candidatesFromPolyline(pipeline::Polyline& p_polyline, Key const& p_branch,
                                                boost::shared_ptr<Tapping> const& p_start,
                                                ConnectionCircle* p_pipeEnd,
                                                hostkit::Doc& p_doc) const {
  // clang-format off
  TW_ASSERT(!p_polyline.empty());
  // clang-format on
  Candidates l_candidates;
  ON_3dPoint const l_P = p_polyline.lastPoint();
  ON_3dPoint const l_C0 = p_pipeEnd->circle.center();
  ON_3dVector const l_along = p_pipeEnd->otherCC()->circle.center() - l_C0;
  double const l_length = l_along.Length();
  if (!(l_length > 0)) return l_candidates;
  ON_3dVector const l_axis = l_along / l_length;
  ON_3dVector const l_toP = l_P - l_C0;
  // The last point's coordinates along the axis and away from it.
  double const l_e = l_toP * l_axis;
  double const l_f = (l_toP - l_e * l_axis).Length();
  double const l_tolerance = actualOptions::Tolerance::Absolute();
  // No plane through the axis and a point on it.
  if (l_f <= l_tolerance) return l_candidates;
  Key const& l_main = p_pipeEnd->circle.a_nd;
  PipeUD const* l_pud = nullptr;
  bool l_accepted = false;
  for (double const l_angle : angleTable(l_main, p_branch)) {
    double const l_K = l_e - l_f * std::cos(l_angle) / std::sin(l_angle);
    if (!(0 < l_K && l_K < l_length)) continue;
    ON_3dPoint const l_T = l_C0 + l_K * l_axis;
    if (!l_pud) {
      l_pud = dynamic_cast<PipeUD const*>(p_pipeEnd->get_element());
      TW_ASSERT(l_pud);
    }
    // From the pipe's end, so that the test does not depend on where the pipe lies.
    if (exactlyTiny(l_K * l_axis - l_toP)) continue;
    // Asked once, when first needed.
    if (!l_accepted) {
      if (!acceptsMainPipeClass(l_pud->pipeClass())) return l_candidates;
      l_accepted = true;
    }
    // A tapping that keeps this angle has these lengths, measured from the end its angle
    // gives it (the other end of the pipe above a right angle, where it is stored folded): the
    // footprint must stay strictly inside the pipe and the branch end be reached. Checked
    // before the tapping is made.
    bool const l_folded = l_angle > 0.5 * ON_PI;
    Lengths const l_lengths = lengths(l_folded ? ON_PI - l_angle : l_angle, l_main, p_branch);
    double const l_fromReference = l_folded ? l_length - l_K : l_K;
    if (!(l_fromReference > l_lengths.L1() && l_fromReference < l_length - l_lengths.L2()))
      continue;
    if (l_T.DistanceTo(l_P) < l_lengths.L() - l_tolerance) continue;
    ON_3dPoint l_target = l_P;
    boost::shared_ptr<Tapping> l_tapping;
    try {
      l_tapping = createTapping(p_pipeEnd, l_T, p_branch, p_doc, l_target);
    } catch (NoAngle const&) {
      continue;
    }
    // The allowed angle nearest to the real one is this one.
    if (!(l_target - l_P).IsTiny(l_tolerance)) continue;
    ON_3dPoint const l_branchEnd = l_tapping->circle().center();
    ON_3dPoint l_checked = l_branchEnd;
    boost::shared_ptr<pipingStandard::elbow::Elbow> l_elbow;
    p_polyline.elbowTowards(l_checked, ON_Plane(l_C0, l_along, l_toP), l_elbow);
    if (!(l_checked - l_branchEnd).IsTiny(l_tolerance)) continue;
    if (p_start && l_tapping->overlaps(*p_start)) continue;
    l_candidates.push_back(l_tapping);
  }
  return l_candidates;
}

Class::Catalogue* Class::Catalog() {
  if (!Catalogue::Get_Instance()) {
    nominalSize::checkCatalogKeys(Instances(), L"tapping");
    Catalogue::Set_Instance(new Catalogue(&Instances(), &cataloguePrefered()));
  }
  return Catalogue::Get_Instance().get();
}

double Class::NearestAngle(double p_candidate, Angles const& p_angles) {
  auto const l_it = p_angles.lower_bound(p_candidate);
  double const* const l_above = l_it == p_angles.end() ? nullptr : &*l_it;
  double const* const l_below = l_it == p_angles.begin() ? nullptr : &*std::prev(l_it);
  return nearestOf(p_candidate, l_above, l_below);
}

}  // namespace tapping
}  // namespace tw

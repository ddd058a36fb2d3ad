/*
 * Holds the elbow's own part of the piping user data. It registers the class with Rhino, derives
 * the bend angle from the end circles, and publishes elbow class, curvature and angle as
 * attributes of the elbow population. DeclareAttributes makes these computed attributes first and
 * then the pending catalogue ones, which find their record through holderOf.
 */
#include "ElbowUD.h"

#include "TubewrightPlugIn.h"

#include <algorithm>
#include <cmath>

#include <boost/math/constants/constants.hpp>

#include "ConnectionCircle.h"
#include "ElementAttributes.h"
#include "attribute/sdk/Quantities.h"
#include "elbow/Config.h"
#include "elbow/CurvatureClass.h"
#include "pipe/Class.h"

namespace tw {

// Saved data is matched to this class by its UUID, so changing it would leave elbows in existing
// files unrecognised. The second name must be the one under which the base class is registered.
const ON_ClassId ElbowUD::m_ElbowUD_class_id("ElbowUD", "PipingElementUD",
                                             &TubewrightPlugIn::CreateWhenLoaded<ElbowUD>, &CopyTo,
                                             "508098C1-F247-46A9-B758-DD42435F19C7");
PF_OBJECT_IMPLEMENT_COMMON(ElbowUD)

ElbowUD::ElbowUD() = default;

ElbowUD::ElbowUD(hostkit::Doc& p_doc, info::ElbowInfo const& p_info, CRhinoObject* p_owner,
                 Circles const& p_circles, int p_layer)
    : TypedPipingElementUD(p_doc, p_info, p_owner, p_circles, p_layer) {}

ON_Object* ElbowUD::DuplicateObject() const { return duplicate(); }

ElbowUD* ElbowUD::Get(CRhinoObject const* p_object) { return Find(p_object); }

// Needs the first circle's a_nd, and so at least one circle, but only for old data; other data
// returns at once.
void ElbowUD::upgrade() {
  if (!a_data.a_old) return;
  CCs const l_ccs = get_ccs();
  TW_ASSERT(!l_ccs.empty());
  a_data.upgrade(l_ccs.front()->circle.a_nd);
}

pipingStandard::pipe::Class* ElbowUD::get_pipeClass() const {
  if (!a_data.a_curvedPipe) return nullptr;
  return a_data.a_curvedPipe->pipe()->a_class;
}

double ElbowUD::angle() const {
  CCs const l_ccs = get_ccs();
  TW_ASSERT(!l_ccs.empty());
  // With unit normals, the sign change turns the opposed normals of a straight run into a cosine
  // of 1 and an angle of 0. A product of -0.5 gives 60 degrees, and a product of 0 gives 90.
  double const l_cosine = -(l_ccs.front()->circle.normal() * l_ccs.back()->circle.normal());
  // Rounding may take the product just past 1.
  return std::acos(std::max(-1.0, std::min(1.0, l_cosine)));
}

attribute::sdk::Population* ElbowUD::Get_Population() {
  static attribute::sdk::Population* const s_population =
      new detail::ElementPopulation<ElbowUD>(L"Elbow", PipingElementUD::Get_Population());
  return s_population;
}

namespace {

pipingStandard::elbow::CurvatureCurvedPipe const& curvedPipeOf(ElbowUD const& p) {
  // A missing pipe is reported as a read error of the attribute, whereas holderOf returns null for
  // it.
  if (!p.get_data().a_curvedPipe)
    throw attribute::sdk::Attribute::ValueReadError{L"The elbow has no curved pipe."};
  return *p.get_data().a_curvedPipe;
}

pipingStandard::elbow::CurvatureCurvedPipe* holderOf(CRhinoObject const* p_object) {
  TW_ASSERT(p_object);
  ElbowUD const* const l_ud = ElbowUD::Get(p_object);
  TW_ASSERT(l_ud);
  return l_ud->get_data().a_curvedPipe.get();
}

}  // namespace

void ElbowUD::DeclareAttributes(boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates) {
  using attribute::sdk::Angle;
  using attribute::sdk::Length;
  attribute::sdk::Type::Init();
  attribute::sdk::Population* const l_population = Get_Population();
  detail::declareInner<std::wstring, ElbowUD>(
      L"tubewright:elbow_class", l_population,
      [](ElbowUD const& p) { return curvedPipeOf(p).a_class->id(); }, p_duplicates);
  detail::declareInner<Length, ElbowUD>(
      L"tubewright:curvature", l_population,
      [](ElbowUD const& p) { return curvedPipeOf(p).a_radius; }, p_duplicates);
  detail::declareInner<Angle, ElbowUD>(
      L"tubewright:angle", l_population,
      [](ElbowUD const& p) {
        return Angle(p.angle() * 180.0 / boost::math::constants::pi<double>() *
                     boost::units::degree::degrees);
      },
      p_duplicates);
  // This empties the pending declarations, so they must be registered before the call.
  detail::declareRelocated<pipingStandard::elbow::CurvatureCurvedPipe>(
      elbow::pendingCurvedPipeAttributes(), l_population, &holderOf, p_duplicates);
}

}  // namespace tw

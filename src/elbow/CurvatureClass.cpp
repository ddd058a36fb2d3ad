/*
 * Provides the elbow classes that belong to one pipe class and give each of their sizes a bend
 * radius. The radius lives in the curved pipe of the size, so tangentLength, curvatureRadius and
 * findByRadius all go through the curvedPipe lookup and need the size to be present. The class
 * also picks the direction controller, which in turn calls tangentLength to see which bends fit.
 */
#include "elbow/CurvatureClass.h"

#include <cmath>

#include <settingskit/actualOptions.h>

#include "common/core/TW_error.h"
#include "elbow/DirectionController.h"
#include "nominalSize/Units.h"
#include "on/Tolerance.h"
#include "pipe/Class.h"

namespace pipingStandard {
namespace elbow {

CurvatureClass::CurvatureClass(std::wstring const& p_id, pipe::Class* p_pipeClass)
    : Class(p_id), a_pipeClass(p_pipeClass) {}

CurvatureClass::~CurvatureClass() = default;

// Free angles give a controller that accepts a continuous range of turns, otherwise one bound to
// the angle catalog. The caller receives a new object and has to take ownership of it.
DirectionController* CurvatureClass::makeDirectionController(
    deducedVariable::v<ON_3dVector> const& p_direction,
    deducedVariable::v<PipelineVertex*> const& p_vertex,
    deducedVariable::v<double> const& p_freeLength, bool p_freeAngles,
    deducedVariable::v<nominalSize::Key> const& p_key, hostkit::Doc& p_doc) {
  if (p_freeAngles)
    return new ContinuousDC(p_direction, p_vertex, p_freeLength, this, p_key, &p_doc);
  return new DiscreteDC(p_direction, p_vertex, p_freeLength, this, p_key, &p_doc);
}

// Compares addresses, so another pipe class object with the same id is refused.
bool CurvatureClass::acceptsPipeClass(pipe::Class const* p_class) const {
  return p_class == a_pipeClass;
}

// One absent size refuses the whole set, and an empty set is accepted.
bool CurvatureClass::acceptsKeys(KeysAndAngles const& p_keys) const {
  for (auto const& l_entry : p_keys)
    if (!has(l_entry.first)) return false;
  return true;
}

// Distance from the vertex to where the bend begins, which is radius times the tangent of half the
// turn, written with the cosine of the turn. For radius 100, cosine 0 gives 100, cosine 0.5 gives
// about 57.7 and cosine 1 gives 0. A full reversal, cosine -1, divides by zero and yields
// infinity, which no finite free length can hold.
double CurvatureClass::tangentLength(nominalSize::Key const& p_key, double p_cosine) const {
  double const l_radius = nominalSize::Units::RemoveUnit(curvatureRadius(p_key));
  return l_radius * std::sqrt(2.0 / (p_cosine + 1.0) - 1.0);
}

pipe::Class* CurvatureClass::pipeClass() const { return a_pipeClass; }
pipe::Class* CurvatureClass::basePipeClass() const { return a_pipeClass; }

boost::shared_ptr<CurvatureCurvedPipe> CurvatureClass::curvedPipe(
    nominalSize::Key const& p_key) const {
  boost::shared_ptr<CurvatureCurvedPipe> const l_return =
      boost::dynamic_pointer_cast<CurvatureCurvedPipe>(Class::curvedPipe(p_key));
  TW_ASSERT(l_return);
  return l_return;
}

boost::shared_ptr<CurvatureCurvedPipe> CurvatureClass::addCurvedPipe(nominalSize::Key const& p_key,
                                                                     CurvatureCurvedPipe* p) {
  return boost::dynamic_pointer_cast<CurvatureCurvedPipe>(Class::addCurvedPipe(p_key, p));
}

nominalSize::Length CurvatureClass::curvatureRadius(nominalSize::Key const& p_key) const {
  boost::shared_ptr<CurvatureCurvedPipe> const l_cp = curvedPipe(p_key);
  TW_ASSERT(l_cp);
  return l_cp->a_radius;
}

// Returns null when no listed class has this radius at the given size.
CurvatureClass* CurvatureClass::findByRadius(nominalSize::Key const& p_key,
                                             nominalSize::Length const& p_radius) {
  CurvatureClass* l_return = nullptr;
  for (CurvatureClass* l_class : Listed::Get_Instances()) {
    nominalSize::Length l_radius;
    try {
      l_radius = l_class->curvatureRadius(p_key);
    } catch (CPlookupFailure const&) {
      // A class without this size cannot match, so it is passed over instead of ending the search.
      continue;
    }
    // Dividing by the current length unit turns the difference into a plain number that can be
    // compared with the tolerance.
    double const l_difference = (l_radius - p_radius) / actualOptions::Units::Get_LengthUnit();
    if (std::fabs(l_difference) < on::Tolerance::Absolute()) {
      // The search does not stop at the first hit, so that two classes with the same radius at
      // this size are noticed.
      TW_ASSERT(!l_return);
      l_return = l_class;
    }
  }
  return l_return;
}

// The cached pipe pointer sits in a separately allocated cell that starts as null, which lets the
// const method pipe() fill it.
CurvatureCurvedPipe::CurvatureCurvedPipe(CurvatureClass* p_class, nominalSize::Key const& p_key,
                                         nominalSize::Length const& p_radius)
    : CurvedPipe(p_class, p_key),
      a_radius(p_radius),
      a_madeFor(p_class),
      a_cachedPipe(new pipe::Pipe const*(nullptr)) {}

CurvatureCurvedPipe::~CurvatureCurvedPipe() = default;

CurvatureClass* CurvatureCurvedPipe::class_() const {
  // While the curved pipe still belongs to the class it was made for, the stored pointer spares
  // the dynamic cast. After a change of a_class the cast is needed.
  if (a_madeFor && a_class == a_madeFor) return a_madeFor;
  CurvatureClass* const l_return = dynamic_cast<CurvatureClass*>(a_class);
  TW_ASSERT(l_return);
  return l_return;
}

pipe::Pipe const* CurvatureCurvedPipe::pipe() const {
  // Looked up in the pipe class at the first call and then reused.
  if (!*a_cachedPipe) *a_cachedPipe = &class_()->pipeClass()->get(get_nd());
  return *a_cachedPipe;
}

}  // namespace elbow
}  // namespace pipingStandard

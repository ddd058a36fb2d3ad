/*
 * Tracks the document's unit system and tolerances, hands changes on to the application's
 * settings, and refuses a unit change that leaves piping objects unscaled. During a conversion,
 * checkTransform records the one scale factor in static fields. When the properties change
 * afterwards, onUnitChange relies on that record: with no transformation recorded it asks for an
 * undo if the document holds a piping element, and with one recorded it scales the radii. The
 * record lasts until reset clears it.
 */
#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "ManipulationEventWatcher.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "RadiusManager.h"
#include "UnitManager.h"
#include "UserData.h"
#include "common/core/TW_error.h"
#include "hostkit/alert.h"
#include "nominalSize/Units.h"

namespace tw {

bool UnitManager::a_Converting = false;
bool UnitManager::a_HasTransformation = false;
ON_Xform UnitManager::a_Transformation;
double UnitManager::a_Coeff = 0;

void UnitManager::checkTransform(ON_Xform const& p_transformation) {
  // clang-format off
  TW_ASSERT(IsConverting());
  // clang-format on
  if (a_HasTransformation && p_transformation == a_Transformation) return;
  // Only the first transformation sets the factor. A later one that differs, say 10 after 25.4, is
  // compared with the first factor and fails the assertion below.
  if (!a_HasTransformation) a_Coeff = p_transformation[0][0];
  a_Transformation = p_transformation;
  a_HasTransformation = true;
  // clang-format off
  TW_ASSERT(p_transformation == ON_Xform (a_Coeff));
  // clang-format on
}

// Gives 1 when no transformation was recorded and 2 when one was. Its factor must then equal the
// scale between the two units exactly, such as 25.4 from inches to millimetres.
int UnitManager::conversionKind(ON_UnitSystem const& p_old, ON_3dmUnitsAndTolerances const& p_new) {
  if (!a_HasTransformation) return 1;
  double const l_coeff = ON_UnitScale(p_old.m_unit_system, p_new.m_unit_system.m_unit_system);
  // clang-format off
  TW_ASSERT(l_coeff == a_Coeff);
  // clang-format on
  return 2;
}

void UnitManager::onUnitChange(ON_UnitSystem const& p_old, ON_3dmUnitsAndTolerances const& p_new) {
  // The change is going to be undone, so the radii must not be scaled.
  if (ManipulationEventWatcher::a_UndoRequested) return;
  if (conversionKind(p_old, p_new) == 1) {
    PipingObjectIt<PipingElementUD> l_it(0);
    if (!l_it.get_object()) return;
    hostkit::alert("Piping objects has to be transformed in case of unit change.");
    ManipulationEventWatcher::a_UndoRequested = true;
    return;
  }
  RadiusManager::scale(a_Coeff);
}

void UnitManager::reset() {
  a_HasTransformation = false;
  a_Transformation = ON_Xform();
  a_Coeff = 0;
}

void publishUnits(ON_3dmUnitsAndTolerances const& p_units) {
  actualOptions::Units::Set_LengthUnit(
      nominalSize::Units::ON_UnitSystem2Length(p_units.m_unit_system));
  actualOptions::Tolerance::Set(p_units);
  // Sent last, when the length unit and the tolerances already hold the new values.
  nominalSize::Units::NotifyUnitChange();
}

UnitEventWatcher::UnitEventWatcher() = default;
UnitEventWatcher::~UnitEventWatcher() = default;

void UnitEventWatcher::OnCloseDocument(CRhinoDoc&) { a_unitSystem.reset(); }

void UnitEventWatcher::OnNewDocument(CRhinoDoc& p_doc) {
  a_unitSystem.reset(new ON_UnitSystem(p_doc.Properties().ModelUnits()));
  publishUnits(p_doc.Properties().ModelUnitsAndTolerances());
}

void UnitEventWatcher::OnBeginOpenDocument(CRhinoDoc& p_doc, const wchar_t*, bool, bool) {
  try {
    if (!a_unitSystem) OnNewDocument(p_doc);
  } catch (...) {
    hostkit::alert(unknownExceptionText("src\\UnitEventWatcher", __LINE__).c_str());
  }
}

void UnitEventWatcher::OnDocumentPropertiesChanged(CRhinoDoc& p_doc) {
  try {
    // Null after a document is closed, until the next one sets it: there is nothing to compare
    // with.
    if (!a_unitSystem) return;
    ON_3dmUnitsAndTolerances const& l_units = p_doc.Properties().ModelUnitsAndTolerances();
    bool const l_sameUnit = l_units.m_unit_system.m_unit_system == a_unitSystem->m_unit_system;
    if (l_sameUnit && actualOptions::Tolerance::Absolute() == l_units.m_absolute_tolerance &&
        actualOptions::Tolerance::Angle() == l_units.m_angle_tolerance)
      return;
    if (!l_sameUnit) {
      // The new units are stored and published even when the change is refused: its undo
      // brings them back the same way.
      ON_UnitSystem const l_old = *a_unitSystem;
      *a_unitSystem = l_units.m_unit_system;
      publishUnits(l_units);
      UnitManager::onUnitChange(l_old, l_units);
      return;
    }
    *a_unitSystem = l_units.m_unit_system;
    publishUnits(l_units);
  } catch (...) {
    hostkit::alert(unknownExceptionText("src\\UnitEventWatcher", __LINE__).c_str());
  }
}

}  // namespace tw

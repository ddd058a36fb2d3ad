#pragma once
// Test helper of probe plug-ins: the settings follow the document (tolerances, length unit and
// the sizes' unit value), as the shell does when a document opens; a plug-in loads before the
// first document.
#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "nominalSize/Units.h"

namespace twtest {

inline void followDocument(CRhinoDoc& p_doc) {
  ON_3dmUnitsAndTolerances const& l_units = p_doc.Properties().ModelUnitsAndTolerances();
  actualOptions::Tolerance::Set(l_units);
  actualOptions::Units::Set_LengthUnit(
      nominalSize::Units::ON_UnitSystem2Length(l_units.m_unit_system));
  nominalSize::Units::NotifyUnitChange();
}

}  // namespace twtest

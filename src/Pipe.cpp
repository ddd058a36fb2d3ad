#include "Pipe.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

#include <platform/ui/rhino_ui.h>
#include <settingskit/actualOptions.h>
#include <boost/property_tree/ptree.hpp>

#include "AdditionDetector.h"
#include "common/core/TW_error.h"
#include "hostkit/App.h"
#include "nominalSize/Units.h"
#include "on/Tolerance.h"
#include "pipe/Class.h"

namespace tw {

namespace {

// The shortest text that reads back to the same double.
std::wstring number(double p) {
  char l_buffer[32];
  std::to_chars_result const l_result = std::to_chars(l_buffer, l_buffer + sizeof l_buffer, p);
  return std::wstring(l_buffer, l_result.ptr);
}

std::wstring point(ON_3dPoint const& p) {
  return number(p.x) + L"," + number(p.y) + L"," + number(p.z);
}

// The wall is too thin for the absolute tolerance: proposes the smallest wall thickness of
// every pipe class, cut to its first significant digit, as the new tolerance and sets it on
// Yes; TooThick otherwise (also when no proposal can be made).
void askTolerance(double p_thickness) {
  double const l_tolerance = actualOptions::Tolerance::Absolute();
  double const l_smallest =
      pipingStandard::pipe::Class::MinimumThickness() / actualOptions::Units::Get_LengthUnit();
  if (!(l_smallest > 0) || !std::isfinite(l_smallest)) throw Pipe::TooThick();
  int const l_exponent = static_cast<int>(std::floor(std::log10(l_smallest)));
  double const l_step =
      l_exponent < 0 ? 1.0 / std::pow(10.0, -l_exponent) : std::pow(10.0, l_exponent);
  double const l_proposed = std::floor(l_smallest / l_step) * l_step;
  std::ostringstream l_text;
  l_text << "The pipes are too thick (" << p_thickness << ") to be used with current tolerance ("
         << l_tolerance << ").\n\n"
         << "Do you want to set a tolerance which fits for all pipe thicknesses (" << l_proposed
         << ") ?\n\nIf you click 'Yes', tolerance will be set to " << l_proposed
         << "\nIf you click 'No', this pipeline won't be added and you will have to choose a "
            "thicker pipe or manually decrease absolute tolerance.";
  if (RhinoMessageBox(l_text.str().c_str(), "Alert", MB_YESNO) != IDYES) throw Pipe::TooThick();
  CRhinoDoc* const l_doc = RhinoApp().ActiveDoc();
  TW_ASSERT(l_doc);
  ON_3dmUnitsAndTolerances l_units = l_doc->Properties().ModelUnitsAndTolerances();
  l_units.m_absolute_tolerance = l_proposed;
  l_doc->Properties().SetModelUnitsAndTolerances(l_units);
  actualOptions::Units::Set_LengthUnit(
      nominalSize::Units::ON_UnitSystem2Length(l_units.m_unit_system));
  actualOptions::Tolerance::Set(l_units);
  nominalSize::Units::NotifyUnitChange();
}

}  // namespace

CRhinoObject* Pipe::addTubeObject(nominalSize::Cylinder const& p_cylinder) {
  hostkit::App const l_app;
  ON_Xform const l_toPlane = l_app.viewportTransformation();
  ON_3dPoint const& l_centre = p_cylinder.a_circle.center();
  ON_3dPoint const l_start = l_toPlane * l_centre;
  ON_3dPoint const l_end =
      l_toPlane * (l_centre + p_cylinder.a_height * p_cylinder.a_circle.normal());
  double const l_thickness = (p_cylinder.a_outsideD - p_cylinder.a_insideD) / 2.0;
  if (!(l_thickness > actualOptions::Tolerance::Absolute())) askTolerance(l_thickness);
  std::wstring const l_script = L"-_Tube _DirectionConstraint=_None " + point(l_start) +
                                L" _Diameter " + number(p_cylinder.a_insideD) + L" _Diameter " +
                                number(p_cylinder.a_outsideD) + L" _BothSides=_No " + point(l_end);
  AdditionDetector l_detector;
  try {
    l_app.runScript(l_script, 0);
    return l_detector.addedObject();
  } catch (hostkit::App::ScriptError& l_error) {
    boost::property_tree::wptree l_data;
    tree::put(l_data, L"cylinder", p_cylinder);
    l_error.add_context(L"create-pipe", l_data);
    throw;
  } catch (AdditionDetector::SeveralObjectsAdded const&) {
    if (CRhinoDoc* const l_doc = RhinoApp().ActiveDoc())
      for (CRhinoObject* const l_object : l_detector.objects()) l_doc->DeleteObject(l_object);
    throw;
  }
}

CRhinoObject* Pipe::addTube(nominalSize::Circle const& p_start, double p_length,
                            pipingStandard::pipe::Class const& p_class) {
  // clang-format off
  TW_ASSERT(p_length > on::Tolerance::Absolute());
  // clang-format on
  nominalSize::PipeDiameter const& l_diameter = p_class.get(p_start.a_nd).a_diameter;
  return addTubeObject(nominalSize::Cylinder(
      p_start, l_diameter / actualOptions::Units::Get_LengthUnit(), p_length));
}

ON_Cylinder* Pipe::previewCylinder(ON_3dPoint const& p_from, ON_3dPoint const& p_to,
                                   nominalSize::Key const& p_key) {
  ON_3dVector const l_axis = p_to - p_from;
  if (l_axis.IsTiny(actualOptions::Tolerance::Absolute())) return nullptr;
  nominalSize::Circle const l_circle(ON_Plane(p_from, l_axis), p_key);
  return new ON_Cylinder(l_circle.onCircle(), l_axis.Length());
}

}  // namespace tw

/*
 * Builds pipes and elbows by running the host's _Tube and _Pipe commands as scripts, and computes
 * surfaces and cylinders of the same shapes. The addTube methods give a bare solid; addPipe,
 * addPipeSolid and addCurvedElbow also attach piping data through the installed data makers, which
 * must be set beforehand. AdditionDetector finds what a script added, and Leftovers deletes a new
 * solid if a step fails before its data is attached. Catalogue diameters are divided by the
 * current length unit before they meet coordinates or the tolerance.
 */
#include "Pipe.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <platform/ui/rhino_ui.h>
#include <settingskit/actualOptions.h>
#include <boost/property_tree/ptree.hpp>

#include "AdditionDetector.h"
#include "ConnectionCircle.h"
#include "PipeUD.h"
#include "common/core/TW_error.h"
#include "elbow/CurvatureClass.h"
#include "fillet/Fillet.h"
#include "hostkit/App.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "nominalSize/Units.h"
#include "nominalSize/io/Key.h"
#include "on/Tolerance.h"
#include "on/numbers.h"
#include "pipe/Class.h"
#include "tracekit/File.h"

namespace tw {

namespace {

// The shortest text that reads back to the same double.
std::wstring number(double p) {
  char l_buffer[32];
  // The shortest form of a double takes at most 24 characters, so the buffer suffices. No locale
  // is consulted: the decimal mark is a point and cannot be confused with the commas that point()
  // adds.
  std::to_chars_result const l_result = std::to_chars(l_buffer, l_buffer + sizeof l_buffer, p);
  return std::wstring(l_buffer, l_result.ptr);
}

// Gives "1.5,0,-2" for the point (1.5, 0, -2), the form in which a command script takes a point.
std::wstring point(ON_3dPoint const& p) {
  return number(p.x) + L"," + number(p.y) + L"," + number(p.z);
}

// Built at the first call, so a maker may be set during static initialisation whatever the order.
// It is empty until then, which the building methods test.
Pipe::PipeDataMaker& pipeDataMaker() {
  static Pipe::PipeDataMaker s_maker;
  return s_maker;
}

Pipe::ElbowDataMaker& elbowDataMaker() {
  static Pipe::ElbowDataMaker s_maker;
  return s_maker;
}

// The first circle of a new element faces back out of it at its start; the second faces on
// out of it at its end.
Pipe::Circles portCircles(nominalSize::Circle p_start, nominalSize::Circle const& p_end) {
  // p_start is a copy, so the caller's circle keeps its direction.
  p_start.flip();
  return Pipe::Circles{p_start, p_end};
}

// A number as the trace's streams write it by default: "%g", six significant digits.
void appendTraceNumber(std::wstring& p_text, double p) {
  // 1234567 becomes "1.23457e+06" here, whereas number() keeps every digit needed to read the
  // value back.
  char l_buffer[32];
  std::to_chars_result const l_result =
      std::to_chars(l_buffer, l_buffer + sizeof l_buffer, p, std::chars_format::general, 6);
  p_text.append(l_buffer, l_result.ptr);
}

// A coordinate as the trace writes points: 0 within ON_ZERO_TOLERANCE of 0.
double traceCoordinate(double p) { return std::fabs(p) <= ON_ZERO_TOLERANCE ? 0.0 : p; }

// "Arc: ", the start point, ", ", the tangent of its circle at angle 0 as "[x, y, z]", ", ",
// the end point and a line end, each number in the trace's default form; the line is written
// in one insertion, so that it costs one write to the file.
std::wstring arcLine(ON_Arc const& p_arc) {
  std::wstring l_text = L"Arc: ";
  // The separator is a parameter because points are written "[x,y,z]" and the tangent "[x, y, z]".
  auto const l_triple = [&l_text](double p_x, double p_y, double p_z, wchar_t const* p_separator) {
    l_text += L'[';
    appendTraceNumber(l_text, traceCoordinate(p_x));
    l_text += p_separator;
    appendTraceNumber(l_text, traceCoordinate(p_y));
    l_text += p_separator;
    appendTraceNumber(l_text, traceCoordinate(p_z));
    l_text += L']';
  };
  ON_3dPoint const l_start = p_arc.StartPoint(), l_end = p_arc.EndPoint();
  ON_3dVector const l_tangent = p_arc.TangentAt(0.0);
  l_triple(l_start.x, l_start.y, l_start.z, L",");
  l_text += L", ";
  l_triple(l_tangent.x, l_tangent.y, l_tangent.z, L", ");
  l_text += L", ";
  l_triple(l_end.x, l_end.y, l_end.z, L",");
  l_text += L'\n';
  return l_text;
}

// While it lives, the only selected object is the given one; then the selection it found is
// restored (objects deleted meanwhile stay unselected).
// The selected objects, unselected.
std::vector<CRhinoObject const*> unselected(hostkit::Doc& p_doc) {
  std::vector<CRhinoObject const*> l_selection;
  CRhinoObjectIterator l_it(CRhinoObjectIterator::all_objects,
                            CRhinoObjectIterator::active_and_reference_objects);
  l_it.EnableSelectedFilter();
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    l_selection.push_back(l_object);
  // Done after the walk, since the iterator filters on the selected state and would find nothing
  // once the objects are unselected.
  p_doc.unselectAll();
  return l_selection;
}

// Clears the selection first, so that objects selected in the meantime do not stay in it.
void reselect(hostkit::Doc& p_doc, std::vector<CRhinoObject const*> const& p_selection) {
  p_doc.unselectAll();
  for (CRhinoObject const* l_object : p_selection) l_object->Select(true, true, true, false);
}

// Under a SelectionSetAside the selection has already been put away, so just the one object is
// selected and unselected; this spares a walk through the document for each elbow of a series, but
// relies on nothing else being selected. Without one, the class puts the selection away and
// restores it itself.
class SelectedAlone {
 public:
  SelectedAlone(hostkit::Doc& p_doc, CRhinoObject const& p_object)
      : a_doc(p_doc), a_object(p_object), a_setAside(Pipe::SelectionSetAside::Active()) {
    if (!a_setAside) a_selection = unselected(p_doc);
    p_object.Select(true, true, true, false);
  }
  ~SelectedAlone() {
    if (a_setAside)
      a_object.Select(false);
    else
      reselect(a_doc, a_selection);
  }
  SelectedAlone(SelectedAlone const&) = delete;
  SelectedAlone& operator=(SelectedAlone const&) = delete;

 private:
  hostkit::Doc& a_doc;
  CRhinoObject const& a_object;
  // Remembered from construction, so that the destructor undoes what the constructor did even if
  // the set-aside has ended in between.
  bool const a_setAside;
  std::vector<CRhinoObject const*> a_selection;
};

// Deletes the objects it holds when it is destroyed, unless released.
class Leftovers {
 public:
  explicit Leftovers(hostkit::Doc& p_doc) : a_doc(p_doc) {}
  ~Leftovers() {
    // An object may have been deleted on purpose before the failure, as addCurvedElbow() does with
    // its axis curve.
    for (CRhinoObject const* l_object : a_objects)
      if (!l_object->IsDeleted()) a_doc.deleteObject(l_object);
  }
  Leftovers(Leftovers const&) = delete;
  Leftovers& operator=(Leftovers const&) = delete;
  void add(CRhinoObject const* p_object) { a_objects.push_back(p_object); }
  void release() { a_objects.clear(); }

 private:
  hostkit::Doc& a_doc;
  std::vector<CRhinoObject const*> a_objects;
};

// The wall is too thin for the absolute tolerance: proposes the smallest wall thickness of
// every pipe class, cut to its first significant digit, as the new tolerance and sets it on
// Yes; TooThick otherwise (also when no proposal can be made).
void askTolerance(double p_thickness) {
  double const l_tolerance = actualOptions::Tolerance::Absolute();
  double const l_smallest =
      pipingStandard::pipe::Class::MinimumThickness() / actualOptions::Units::Get_LengthUnit();
  // Written as a negation so that NaN is refused along with zero and negative values; the
  // logarithm below needs a positive, finite number.
  if (!(l_smallest > 0) || !std::isfinite(l_smallest)) throw Pipe::TooThick();
  // A smallest wall of 0.00165 has the logarithm -2.78, hence exponent -3 and step 0.001; 1.65
  // steps are cut to 1, and 0.001 is proposed. Rounding to the nearest step would give 0.002, more
  // than the wall.
  int const l_exponent = static_cast<int>(std::floor(std::log10(l_smallest)));
  // Dividing 1 by 1000 gives the double nearest to 0.001, which pow(10, -3) need not return.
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
  // Read whole and written back with one field changed, so the document's other units and
  // tolerances are kept.
  ON_3dmUnitsAndTolerances l_units = l_doc->Properties().ModelUnitsAndTolerances();
  l_units.m_absolute_tolerance = l_proposed;
  l_doc->Properties().SetModelUnitsAndTolerances(l_units);
  // actualOptions holds its own unit and tolerance, which are set from the same l_units as the
  // document so that the two agree. The notification comes last, when both are in place.
  actualOptions::Units::Set_LengthUnit(
      nominalSize::Units::ON_UnitSystem2Length(l_units.m_unit_system));
  actualOptions::Tolerance::Set(l_units);
  nominalSize::Units::NotifyUnitChange();
}

}  // namespace

// A count and not a flag, so that set-asides can nest: the end of an inner one leaves the outer
// one counted.
int Pipe::SelectionSetAside::a_Count = 0;

Pipe::SelectionSetAside::SelectionSetAside(hostkit::Doc& p_doc)
    : a_doc(p_doc), a_selection(unselected(p_doc)) {
  ++a_Count;
}

Pipe::SelectionSetAside::~SelectionSetAside() {
  --a_Count;
  reselect(a_doc, a_selection);
}

void Pipe::Set_PipeDataMaker(PipeDataMaker const& p_maker) { pipeDataMaker() = p_maker; }
Pipe::PipeDataMaker const& Pipe::Get_PipeDataMaker() { return pipeDataMaker(); }
void Pipe::Set_ElbowDataMaker(ElbowDataMaker const& p_maker) { elbowDataMaker() = p_maker; }
Pipe::ElbowDataMaker const& Pipe::Get_ElbowDataMaker() { return elbowDataMaker(); }

CRhinoObject* Pipe::addTubeObject(nominalSize::Cylinder const& p_cylinder) {
  hostkit::App const l_app;
  // Rhino reads typed coordinates relative to the construction plane, so both ends are transformed
  // before they are written into the script.
  ON_Xform const l_toPlane = l_app.viewportTransformation();
  ON_3dPoint const& l_centre = p_cylinder.a_circle.center();
  ON_3dPoint const l_start = l_toPlane * l_centre;
  ON_3dPoint const l_end =
      l_toPlane * (l_centre + p_cylinder.a_height * p_cylinder.a_circle.normal());
  double const l_thickness = (p_cylinder.a_outsideD - p_cylinder.a_insideD) / 2.0;
  // askTolerance() returns only after a new tolerance has been set, and the tube is then built;
  // otherwise it throws before anything is added. The negation also sends a NaN thickness there.
  if (!(l_thickness > actualOptions::Tolerance::Absolute())) askTolerance(l_thickness);
  // A tube 100 long from the origin along z, with diameters 54.5 and 60.3 and an identity
  // transformation, gives "-_Tube _DirectionConstraint=_None 0,0,0 _Diameter 54.5 _Diameter 60.3
  // _BothSides=_No 0,0,100". The hyphen suppresses dialogs, and the underscores make the names
  // work in any language of the host.
  std::wstring const l_script = L"-_Tube _DirectionConstraint=_None " + point(l_start) +
                                L" _Diameter " + number(p_cylinder.a_insideD) + L" _Diameter " +
                                number(p_cylinder.a_outsideD) + L" _BothSides=_No " + point(l_end);
  // Must exist before the script runs, in order to notice what the script adds.
  AdditionDetector l_detector;
  try {
    l_app.runScript(l_script, 0);
    return l_detector.addedObject();
  } catch (hostkit::App::ScriptError& l_error) {
    boost::property_tree::wptree l_data;
    tree::put(l_data, L"cylinder", p_cylinder);
    // The error is caught by reference and rethrown as it is, so the cylinder added here travels
    // with it to the caller.
    l_error.add_context(L"create-pipe", l_data);
    throw;
  } catch (AdditionDetector::SeveralObjectsAdded const&) {
    // With several additions there is no telling which one is the tube, so they are all deleted
    // before the error goes on.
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

CRhinoObject* Pipe::addTubeBetweenPoints(ON_3dPoint const& p_from, ON_3dPoint const& p_to,
                                         nominalSize::Key const& p_key,
                                         pipingStandard::pipe::Class const& p_class) {
  // The plane takes the difference of the points as its normal, and the length is measured
  // separately. The points must lie further apart than the absolute tolerance, as addTube()
  // asserts.
  nominalSize::Circle const l_start(ON_Plane(p_from, p_to - p_from), p_key);
  return addTube(l_start, p_from.DistanceTo(p_to), p_class);
}

CRhinoObject* Pipe::addPipe(hostkit::Doc& p_doc, nominalSize::Circle const& p_start,
                            double p_length, int p_layer,
                            pipingStandard::pipe::Class const& p_class) {
  // clang-format off
  TW_ASSERT(p_length > on::Tolerance::Absolute());
  // clang-format on
  nominalSize::PipeDiameter const& l_diameter = p_class.get(p_start.a_nd).a_diameter;
  return addPipeSolid(
      p_doc,
      nominalSize::Cylinder(p_start, l_diameter / actualOptions::Units::Get_LengthUnit(), p_length),
      p_layer, p_class);
}

CRhinoObject* Pipe::addPipeSolid(hostkit::Doc& p_doc, nominalSize::Cylinder const& p_cylinder,
                                 int p_layer, pipingStandard::pipe::Class const& p_class) {
  pipingStandard::pipe::Pipe const& l_pipe = p_class.get(p_cylinder.a_circle.a_nd);
  // Tested before the solid is built, so that a missing maker leaves nothing in the document.
  if (!pipeDataMaker()) throw std::logic_error("Pipes cannot carry piping data yet.");
  CRhinoObject* const l_solid = addTubeObject(p_cylinder);
  Leftovers l_leftovers(p_doc);
  l_leftovers.add(l_solid);
  nominalSize::Circle l_end = p_cylinder.a_circle;
  // The end circle is the start circle moved along its own normal, so the two still face the same
  // way here; portCircles() then turns the start one outward.
  l_end.translate(p_cylinder.a_height * p_cylinder.a_circle.normal());
  // The class's pipes are the catalogue's: the type information refers to them.
  pipeDataMaker()(
      p_doc, new info::PipeInfo(info::PipeData(const_cast<pipingStandard::pipe::Pipe*>(&l_pipe))),
      l_solid, portCircles(p_cylinder.a_circle, l_end), p_layer);
  // The data is attached and the solid stays. Had the maker thrown, l_leftovers would have deleted
  // it.
  l_leftovers.release();
  return l_solid;
}

CRhinoObject* Pipe::addPipeBetweenPoints(hostkit::Doc& p_doc, ON_3dPoint const& p_from,
                                         ON_3dPoint const& p_to, nominalSize::Key const& p_key,
                                         int p_layer, pipingStandard::pipe::Class const& p_class) {
  nominalSize::Circle const l_start(ON_Plane(p_from, p_to - p_from), p_key);
  return addPipe(p_doc, l_start, p_from.DistanceTo(p_to), p_layer, p_class);
}

// Refuses turns that have no elbow. Directions (1,0,0) and (0,1,0) have the product 0, an angle of
// 90 degrees, and pass; (1,0,0) with (2,0,0) gives 0 degrees and with (-1,0,0) 180 degrees, and
// both are refused.
void Pipe::checkElbowTurn(ON_3dVector const& p_first, ON_3dVector const& p_second) {
  // Does not return: it tells the user and throws, so each later test may rely on the earlier
  // ones.
  auto const refuse = [](wchar_t const* p_why) {
    hostkit::alert((std::wstring(L"The elbow cannot be made: ") + p_why).c_str());
    throw hostkit::CommandException(3);
  };
  bool const l_finite = on::isValidPoint(ON_3dPoint(p_first.x, p_first.y, p_first.z)) &&
                        on::isValidPoint(ON_3dPoint(p_second.x, p_second.y, p_second.z));
  if (!l_finite || p_first.IsTiny() || p_second.IsTiny()) refuse(L"one of its directions is null.");
  // Rounding can take the product of two unit vectors slightly past 1, where a plain arc cosine
  // gives NaN; hence the clamp.
  double const l_angle = on::clampedAcos(p_first.UnitVector() * p_second.UnitVector());
  if (!std::isfinite(l_angle)) refuse(L"one of its directions is null.");
  if (l_angle <= on::Tolerance::Angle()) refuse(L"its legs go straight on (0 degrees).");
  if (l_angle >= ON_PI - on::Tolerance::Angle())
    refuse(L"its second leg turns back on the first (180 degrees).");
}

// Adds the fillet's arc to the document as a curve, lets _Pipe build a thick solid along it,
// deletes the curve and attaches the elbow data to the solid. Until release(), any exception makes
// l_leftovers delete the curve and whatever the script built.
CRhinoObject* Pipe::addCurvedElbow(
    hostkit::Doc& p_doc, fillet::Fillet const& p_fillet, int p_layer,
    boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> const& p_curvedPipe) {
  // Comes before the results are read, since legs that are parallel have no fillet arc.
  checkElbowTurn(p_fillet.a_firstDirection.value(), p_fillet.a_secondDirection.value());
  fillet::Fillet::Results const& l_results = p_fillet.a_results;
  ON_Arc const& l_arc = l_results.a_arc.value();
  ON_3dVector const l_delta = l_results.a_center.value() - l_arc.Center();
  // clang-format off
  TW_ASSERT(l_delta.IsTiny());
  // clang-format on
  if (!elbowDataMaker()) throw std::logic_error("Elbows cannot carry piping data yet.");
  pipingStandard::elbow::CurvatureCurvedPipe const& l_curvedPipe = *p_curvedPipe;
  Leftovers l_leftovers(p_doc);
  try {
    traceFile() << arcLine(l_arc);
    CRhinoObject* const l_axisObject = p_doc.addCurveObject(l_arc);
    TW_ASSERT(l_axisObject);
    l_leftovers.add(l_axisObject);
    pipingStandard::pipe::Pipe const* l_pipe = nullptr;
    try {
      l_pipe = l_curvedPipe.pipe();
    } catch (pipingStandard::pipe::Class::NotFound const&) {
      // The curvature is valid but its class has no pipe of this diameter; the user is told here,
      // and the arc already added goes with l_leftovers.
      hostkit::alert((L"Elbow class '" + l_curvedPipe.class_()->id() +
                      L"' does not fit to diameter '" + l_curvedPipe.get_nd().toWString() +
                      L"'.\n\nPlease try to change a parameter.")
                         .c_str());
      throw hostkit::CommandException(3);
    }
    nominalSize::GenericPipeDiameter<double> const l_diameter =
        l_pipe->a_diameter / actualOptions::Units::Get_LengthUnit();
    // Names no curve: _Pipe takes the selected one, so the axis must be the sole selection while
    // the script runs. The inside diameter is given first, then the outside one.
    std::wstring const l_script = L"-_Pipe _Thick=_Yes _Diameter " + number(l_diameter.insideD()) +
                                  L" _Diameter " + number(l_diameter.outsideD()) +
                                  L" _Enter _Enter _Enter";
    CRhinoObject* l_return = nullptr;
    {
      AdditionDetector l_detector;
      try {
        SelectedAlone const l_selection(p_doc, *l_axisObject);
        hostkit::App().runScript(l_script, 0);
      } catch (...) {
        // A script can fail after it has added objects, so they are noted for deletion before the
        // error goes on. The user's selection has been restored by then, as l_selection ended with
        // the try block.
        for (CRhinoObject const* l_object : l_detector.objects()) l_leftovers.add(l_object);
        throw;
      }
      // Noted before they are counted, so that the refusal of an extra object deletes them too.
      for (CRhinoObject const* l_object : l_detector.objects()) l_leftovers.add(l_object);
      if (l_detector.objects().size() > 1) {
        hostkit::alert("Failure: an extra object has been build by command '_Pipe'.");
        throw hostkit::CommandException(3);
      }
      if (l_detector.objects().empty()) {
        hostkit::alert("Failure: no object has been built by command '_Pipe'.");
        throw hostkit::CommandException(3);
      }
      l_return = l_detector.objects().front();
    }
    // The curve has served its purpose. It stays listed in l_leftovers, which skips deleted
    // objects.
    p_doc.deleteObject(l_axisObject);
    // Both normals follow the path through the elbow, along the first leg at the start and the
    // second at the end, as portCircles() expects.
    nominalSize::Circle const l_end(
        ON_Plane(l_results.a_end.value(), l_results.a_secondUnit.value()), l_curvedPipe.get_nd());
    nominalSize::Circle const l_start(
        ON_Plane(l_results.a_start.value(), l_results.a_firstUnit.value()), l_curvedPipe.get_nd());
    // The second value is the length the elbow takes off its leg, radius times the tangent of half
    // the turn: for radius 100 it is 100 at 90 degrees and about 41.4 at 45 degrees.
    info::ElbowData const l_data(p_curvedPipe,
                                 p_fillet.a_corner.value().DistanceTo(l_results.a_start.value()));
    elbowDataMaker()(p_doc, info::ElbowInfo::create(l_data), l_return, portCircles(l_start, l_end),
                     p_layer);
    l_leftovers.release();
    return l_return;
  } catch (hostkit::App::ScriptError& l_error) {
    // Only script errors are given this context; a CommandException passes by, its message having
    // been shown already.
    boost::property_tree::wptree l_context;
    l_context.put(L"curvature", nominalSize::Units::RemoveUnit(l_curvedPipe.a_radius));
    std::wostringstream l_key;
    l_key << l_curvedPipe.get_nd();
    l_context.put(L"DN", l_key.str());
    l_context.put(L"class", l_curvedPipe.class_()->id());
    l_error.add_context(L"create-elbow", l_context);
    throw;
  }
}

// The cross product makes the axis perpendicular to the bend and sets the sense of turning:
// incoming x and outgoing y give the axis z, about which a positive angle turns x towards y.
// Parallel directions would give no axis.
ON_Surface* Pipe::bendSurface(nominalSize::Key const& p_key, ON_Arc const& p_arc,
                              ON_3dVector const& p_incoming, ON_3dVector const& p_outgoing,
                              double p_angle) {
  nominalSize::Circle const l_circle(ON_Plane(p_arc.StartPoint(), p_incoming), p_key);
  return revolveCircle(l_circle, p_arc.Center(), ON_CrossProduct(p_incoming, p_outgoing), p_angle);
}

// The direction need not have unit length, since it only fixes the axis line, but it must not be
// zero. The surface is handed on to the caller and not deleted here.
ON_Surface* Pipe::revolveCircle(nominalSize::Circle const& p_circle, ON_3dPoint const& p_axisPoint,
                                ON_3dVector const& p_axisDirection, double p_angle) {
  ON_ArcCurve const l_curve(p_circle.onCircle());
  ON_Surface* const l_return =
      RhinoRevolve(&l_curve, ON_Line(p_axisPoint, p_axisPoint + p_axisDirection),
                   ON_Interval(0.0, p_angle), false);
  TW_ASSERT(l_return);
  return l_return;
}

ON_Cylinder* Pipe::previewCylinder(ON_3dPoint const& p_from, ON_3dPoint const& p_to,
                                   nominalSize::Key const& p_key) {
  ON_3dVector const l_axis = p_to - p_from;
  // Points this close give no usable axis direction, so the caller must expect null; otherwise the
  // caller owns the new cylinder.
  if (l_axis.IsTiny(actualOptions::Tolerance::Absolute())) return nullptr;
  nominalSize::Circle const l_circle(ON_Plane(p_from, l_axis), p_key);
  return new ON_Cylinder(l_circle.onCircle(), l_axis.Length());
}

ON_Cylinder Pipe::outerCylinder(PipeUD const* p) {
  // clang-format off
  TW_ASSERT(p->get_data().get_pipe());
  // clang-format on
  nominalSize::Circle l_start = p->ccs().front()->circle;
  // The front circle faces out of the pipe; flipped, its normal points along the pipe towards the
  // other end, the way the cylinder's height is measured.
  l_start.flip();
  nominalSize::PipeDiameter const& l_diameter =
      p->get_data().get_pipe()->a_class->get(l_start.a_nd).a_diameter;
  return nominalSize::Cylinder(l_start, l_diameter / actualOptions::Units::Get_LengthUnit(),
                               p->length())
      .outCylinder();
}

}  // namespace tw

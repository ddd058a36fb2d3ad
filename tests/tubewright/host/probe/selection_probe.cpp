// The probe's commands on walks, picks and selections of piping objects. Objects are named by
// serial, strings quoted:
//   PF_Iterate "KIND" FLAGS LAYER "TEST"   "walk #S..." as PipingObjectIt visits (KIND "piping",
//                                          "pipe", "elbow" or "component"; LAYER -1 for none);
//                                          TEST "all", "grips" (objects whose grips are on),
//                                          "not S" (the data of #S refused) or "end" (all, then
//                                          get_ud after the walk: "error ...")
//   PF_GripsOn S... _Enter                 grips on for the objects
//   PF_PickCircle CHECK                    pickCircle with the radius check (1) or without (0):
//                                          "circle centre X,Y,Z normal X,Y,Z radius R object #S"
//   PF_Radius TOL R... _Enter              validate in turn with one refused set: "radius yes R"
//                                          or "radius no R"
//   PF_Curve "KIND" X,Y,Z R                a curve about the centre: "circle" (arc curve),
//                                          "nurbs" (NURBS circle), "ellipse" (NURBS, semi-axes
//                                          R and 1.5 R), "square" (closed polyline of half side
//                                          R), "perpendicular" (half circles in the planes of
//                                          normal z and y), "open" (a half circle); "curve #S"
//   PF_PickEnd "SETUP" POINTS...           a connection-circle pick; SETUP words: "selected"
//                                          (groups from selected elements), "mask N", "single"
//                                          (no pipelines), "part" (only the object drawn),
//                                          "choose" (selects the chosen pipeline): "result R",
//                                          "chosen #S I", then "selected #S..."
//   PF_Projected S I X,Y,Z                 the projected distance of that circle from the
//                                          point, in the active construction plane
//   PF_GetObject MASK                      the piping-object getter of the mask (scripted as the
//                                          command runs): "got R", then "object #S KIND"
//   PF_Select "MODE"                       the selector with the four completion modes, MODE by
//                                          default (empty: the first): "selection #S...", then
//                                          "selected #S..." (the document's selection)
//   PF_Axes                                "axis X,Y,Z X,Y,Z" per axis of the selection (ends
//                                          and axes in text order)
//   PF_Selected "WHAT"                     "objects N #S...", "pipes #S...", "elbows #S...",
//                                          "elements #S...", "circles #S I..." (free ones)
//   PF_DeleteSelected                      deletes the selection
//   PF_WholePipelines                      "whole yes|no", then "selected #S..."
//   PF_SelectPipeline                      "pipeline #S...", then "selected #S..."
//   PF_IndexAgrees N                       on N x N points of the active construction plane
//                                          over the circles' centres, the picker's and the
//                                          selector's indexes against their scans: "picker
//                                          agrees K of M", "selector agrees K of M"; then
//                                          the selector takes candidates near those points one
//                                          by one until one is left, its index checked again
//                                          after each take: "selector after T takes agrees K
//                                          of M"
// Failures print "error ..." ("error command N" for a command exception) and fail.
#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../../support/CurveFixtures.h"
#include "CCpicker.h"
#include "Circle.h"
#include "Completion.h"
#include "ComponentUD.h"
#include "ElbowUD.h"
#include "GetPipingObject.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "PipingObjectSelector.h"
#include "RadiusManager.h"
#include "Selection.h"
#include "piping_probe.h"

namespace piping_probe {
namespace {

ON_UUID selectionCommandId(unsigned char p_n) {
  ON_UUID l_id = commandId(p_n);
  l_id.Data4[6] = 0x33;
  return l_id;
}

struct SelectionCommand : PipingCommand {
  SelectionCommand(wchar_t const* p_name, unsigned char p_id)
      : PipingCommand(p_name, 0), a_id(selectionCommandId(p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    a_scripted = !p_context.IsInteractive();
    return PipingCommand::RunCommand(p_context);
  }
  ON_UUID a_id;
  bool a_scripted = true;
};

std::string serial(CRhinoObject const* p) {
  return " #" + std::to_string(p->RuntimeSerialNumber());
}

// The selected objects of the document, by serial.
std::string selectedText(CRhinoDoc& p_host) {
  std::set<unsigned> l_serials;
  CRhinoObjectIterator l_it(p_host);
  l_it.EnableSelectedFilter(true, false);
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    l_serials.insert(l_object->RuntimeSerialNumber());
  std::string l_line = "selected";
  for (unsigned const l_serial : l_serials) l_line += " #" + std::to_string(l_serial);
  return l_line;
}

template <class Objects>
std::string serialsOf(std::string p_line, Objects const& p_objects) {
  std::set<unsigned> l_serials;
  for (CRhinoObject const* const l_object : p_objects)
    l_serials.insert(l_object->RuntimeSerialNumber());
  for (unsigned const l_serial : l_serials) p_line += " #" + std::to_string(l_serial);
  return p_line;
}

// Serials until Enter.
std::vector<unsigned> getSerials() {
  std::vector<unsigned> l_serials;
  for (;;) {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(L"Serial");
    l_get.AcceptNothing(true);
    if (l_get.GetNumber() != CRhinoGet::number) return l_serials;
    l_serials.push_back(static_cast<unsigned>(l_get.Number()));
  }
}

template <class UD>
std::string iterate(int p_flags, int p_layer, std::wstring const& p_test) {
  tw::PipingObjectIt<UD> l_it(p_flags, p_layer < 0 ? boost::none : boost::optional<int>(p_layer));
  if (p_test == L"grips")
    l_it.set_objectPredicate([](CRhinoObject const* p) { return p->GripsOn() != 0; });
  if (p_test.compare(0, 4, L"not ") == 0) {
    unsigned const l_serial = static_cast<unsigned>(std::stoul(p_test.substr(4)));
    l_it.set_predicate(
        [l_serial](UD const* p) { return p->get_owner()->RuntimeSerialNumber() != l_serial; });
  }
  std::string l_line = "walk";
  for (; l_it.get_object(); l_it.next()) {
    UD const* const l_ud = l_it.get_ud();
    l_line += " #" + std::to_string(l_ud->get_owner()->RuntimeSerialNumber());
  }
  if (p_test == L"end") {
    print(l_line);
    l_it.get_ud();
  }
  return l_line;
}

struct IterateCommand : SelectionCommand {
  IterateCommand() : SelectionCommand(L"PF_Iterate", 1) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    std::wstring const l_kind = getString();
    int const l_flags = getInt();
    int const l_layer = getInt();
    std::wstring const l_test = getString();
    print(l_kind == L"pipe"        ? iterate<tw::PipeUD>(l_flags, l_layer, l_test)
          : l_kind == L"elbow"     ? iterate<tw::ElbowUD>(l_flags, l_layer, l_test)
          : l_kind == L"component" ? iterate<tw::ComponentUD>(l_flags, l_layer, l_test)
                                   : iterate<PipingElementUD>(l_flags, l_layer, l_test));
  }
} g_iterate;

struct GripsCommand : SelectionCommand {
  GripsCommand() : SelectionCommand(L"PF_GripsOn", 2) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    for (unsigned const l_serial : getSerials()) objectOf(p_host, l_serial)->EnableGrips(true);
  }
} g_grips;

struct PickCircleCommand : SelectionCommand {
  PickCircleCommand() : SelectionCommand(L"PF_PickCircle", 3) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    bool const l_check = getInt() != 0;
    ON_Circle l_circle;
    CRhinoObject const* l_object = nullptr;
    tw::pickCircle(p_doc, L"Select circle", l_circle, l_check, &l_object);
    print("circle centre " + text(l_circle.Center()) + " normal " + text(l_circle.Normal()) +
          " radius " + text(l_circle.Radius()) + " object #" +
          std::to_string(l_object->RuntimeSerialNumber()));
  }
} g_pickCircle;

struct RadiusCommand : SelectionCommand {
  RadiusCommand() : SelectionCommand(L"PF_Radius", 4) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    double const l_tolerance = getNumber();
    std::set<double> l_refused;
    for (;;) {
      CRhinoGetNumber l_get;
      l_get.SetCommandPrompt(L"Radius");
      l_get.AcceptNothing(true);
      if (l_get.GetNumber() != CRhinoGet::number) return;
      double l_radius = l_get.Number();
      bool const l_accepted = tw::RadiusManager::validate(l_radius, l_refused, l_tolerance);
      print(std::string("radius ") + (l_accepted ? "yes " : "no ") + text(l_radius));
    }
  }
} g_radius;

struct CurveCommand : SelectionCommand {
  CurveCommand() : SelectionCommand(L"PF_Curve", 5) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    std::wstring const l_kind = getString();
    ON_3dPoint const l_centre = getPoint();
    double const l_radius = getNumber();
    ON_3dVector const l_z(0, 0, 1);
    std::unique_ptr<ON_Curve> l_curve;
    if (l_kind == L"circle") {
      l_curve.reset(twtest::arcCurve(l_centre, l_z, l_radius, 0, 2 * M_PI));
    } else if (l_kind == L"nurbs") {
      l_curve.reset(twtest::nurbsArc(l_centre, l_radius, 0, 2 * M_PI));
    } else if (l_kind == L"ellipse") {
      l_curve.reset(twtest::ellipse(l_centre, l_radius, 1.5 * l_radius));
    } else if (l_kind == L"square") {
      l_curve.reset(twtest::square(l_centre, l_radius));
    } else if (l_kind == L"perpendicular") {
      auto* const l_poly = new ON_PolyCurve;
      l_curve.reset(l_poly);
      l_poly->Append(twtest::arcCurve(l_centre, l_z, l_radius, 0, M_PI));
      l_poly->Append(twtest::arcCurve(l_centre, ON_3dVector(0, 1, 0), l_radius, M_PI, 2 * M_PI));
    } else if (l_kind == L"open") {
      l_curve.reset(twtest::arcCurve(l_centre, l_z, l_radius, 0, M_PI));
    } else {
      throw std::runtime_error("unknown curve");
    }
    CRhinoObject* const l_object = p_doc.addCurveObject(*l_curve);
    if (!l_object) throw std::runtime_error("curve refused");
    print("curve #" + std::to_string(l_object->RuntimeSerialNumber()));
  }
} g_curve;

class ProbePicker : public tw::CCpicker {
 public:
  using tw::CCpicker::CCpicker;
  void drawOnlyTheObject() { a_drawWholePipeline = false; }
};

struct PickEndCommand : SelectionCommand {
  PickEndCommand() : SelectionCommand(L"PF_PickEnd", 6) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    std::istringstream l_setup(narrowOf(getString()));
    bool l_selected = false, l_whole = true, l_part = false, l_choose = false;
    int l_mask = 14;
    for (std::string l_word; l_setup >> l_word;) {
      if (l_word == "selected")
        l_selected = true;
      else if (l_word == "mask")
        l_setup >> l_mask;
      else if (l_word == "single")
        l_whole = false;
      else if (l_word == "part")
        l_part = true;
      else if (l_word == "choose")
        l_choose = true;
      else
        throw std::runtime_error("unknown setup " + l_word);
    }
    ProbePicker l_picker(p_doc);
    if (l_part) l_picker.drawOnlyTheObject();
    if (l_selected || l_mask != 14 || !l_whole)
      l_picker.setCandidates(l_selected, l_mask, tw::TruePredicate<ConnectionCircle const*>(),
                             tw::TruePredicate<PipingElementUD const*>(), l_whole);
    std::string l_candidates = "candidates";
    std::set<std::string> l_names;
    for (auto const& l_entry : l_picker.get_pipelines()) l_names.insert(nameOf(l_entry.first));
    for (std::string const& l_name : l_names) l_candidates += " " + l_name;
    print(l_candidates);
    int const l_result = l_picker.pick(L"Pick an end");
    print("result " + std::to_string(l_result));
    if (l_result != 4) return;
    print("chosen " + nameOf(l_picker.get_selected()));
    if (!l_choose) return;
    l_picker.selectChosenPipeline();
    print(selectedText(p_host));
  }
} g_pickEnd;

struct ProjectedCommand : SelectionCommand {
  ProjectedCommand() : SelectionCommand(L"PF_Projected", 7) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    ConnectionCircle const* const l_circle = getCircle(p_host);
    ON_3dPoint const l_point = getPoint();
    CRhinoGetPoint const l_get;
    ON_Plane const l_plane = l_get.View()->ActiveViewport().ConstructionPlane();
    print("projected " + text(tw::CCpicker::projectedDistance(l_circle, l_plane,
                                                              l_plane.ClosestPointTo(l_point))));
  }
} g_projected;

char const* kindOf(PipingElementUD const* p) {
  return p->isPipe() ? "pipe" : p->isElbow() ? "elbow" : "component";
}

struct GetObjectCommand : SelectionCommand {
  GetObjectCommand() : SelectionCommand(L"PF_GetObject", 8) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    int const l_mask = getInt();
    tw::GetPipingObject l_getter(p_doc, a_scripted, l_mask);
    l_getter.setPrompt(L"Select piping object");
    int const l_result = l_getter.pick();
    print("got " + std::to_string(l_result));
    if (l_result != 2) return;
    print("object" + serial(l_getter.inner().a_object) + " " + kindOf(l_getter.inner().a_data));
  }
} g_getObject;

struct SelectCommand : SelectionCommand {
  SelectCommand() : SelectionCommand(L"PF_Select", 9) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    std::wstring const l_mode = getString();
    tw::PipingObjectSelector::Selection l_selection;
    tw::PipingObjectSelector l_selector(p_doc, l_selection, L"Select piping objects");
    l_selector.addCompletionMode(L"WholePipeline", &tw::completeWholePipeline);
    l_selector.addCompletionMode(L"NoCompletion", &tw::completeNothing);
    l_selector.addCompletionMode(L"SameDNsection", &tw::completeSameDNsection);
    l_selector.addCompletionMode(L"CoaxialSection", &tw::completeCoaxialSection);
    l_selector.select(l_mode.empty() ? nullptr : &l_mode);
    std::list<CRhinoObject const*> l_objects;
    for (PipingElementUD const* const l_element : l_selection)
      l_objects.push_back(l_element->get_owner());
    print(serialsOf("selection", l_objects));
    print(selectedText(p_host));
  }
} g_select;

struct AxesCommand : SelectionCommand {
  AxesCommand() : SelectionCommand(L"PF_Axes", 10) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    std::set<std::string> l_axes;
    for (ON_Line const& l_axis : tw::selectionAxes()) {
      std::string const l_from = text(l_axis.from), l_to = text(l_axis.to);
      l_axes.insert("axis " + std::min(l_from, l_to) + " " + std::max(l_from, l_to));
    }
    for (std::string const& l_axis : l_axes) print(l_axis);
  }
} g_axes;

struct SelectedCommand : SelectionCommand {
  SelectedCommand() : SelectionCommand(L"PF_Selected", 11) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    std::wstring const l_what = getString();
    if (l_what == L"objects") {
      ON_SimpleArray<CRhinoObject const*> const l_array = tw::selectedObjects();
      std::list<CRhinoObject const*> const l_objects(l_array.Array(),
                                                     l_array.Array() + l_array.Count());
      print(serialsOf("objects " + std::to_string(tw::countSelectedObjects()), l_objects));
    } else if (l_what == L"pipes") {
      print(serialsOf("pipes", tw::selectedPipes()));
    } else if (l_what == L"elbows") {
      print(serialsOf("elbows", tw::selectedElbows()));
    } else if (l_what == L"elements") {
      std::list<CRhinoObject const*> l_objects;
      for (PipingElementUD const* const l_element : tw::selectedPipingElements())
        l_objects.push_back(l_element->get_owner());
      print(serialsOf("elements", l_objects));
    } else if (l_what == L"circles") {
      std::string l_line = "circles";
      for (ConnectionCircle const* const l_cc :
           tw::selectedConnectionCircles([](ConnectionCircle* p) { return !p->isLinked(); }))
        l_line += " " + nameOf(l_cc);
      print(l_line);
    } else {
      throw std::runtime_error("unknown selection");
    }
  }
} g_selected;

struct DeleteSelectedCommand : SelectionCommand {
  DeleteSelectedCommand() : SelectionCommand(L"PF_DeleteSelected", 12) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override { tw::deleteSelectedObjects(p_doc); }
} g_deleteSelected;

struct WholePipelinesCommand : SelectionCommand {
  WholePipelinesCommand() : SelectionCommand(L"PF_WholePipelines", 13) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    print(std::string("whole ") + (tw::selectWholePipelines() ? "yes" : "no"));
    print(selectedText(p_host));
  }
} g_wholePipelines;

struct SelectPipelineCommand : SelectionCommand {
  SelectPipelineCommand() : SelectionCommand(L"PF_SelectPipeline", 14) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    std::list<CRhinoObject const*> l_objects;
    print(serialsOf("pipeline", tw::selectPipeline(l_objects, p_doc, L"Choose pipeline.")));
    print(selectedText(p_host));
  }
} g_selectPipeline;

// The selector's candidates, one per element, without a pick.
class PoolSelector : public tw::PipingObjectSelector {
 public:
  PoolSelector(hostkit::Doc& p_doc, Selection& p_selection)
      : tw::PipingObjectSelector(p_doc, p_selection, nullptr) {
    Selection l_pool;
    for (tw::PipingObjectIt<PipingElementUD> l_it; l_it.get_object(); l_it.next())
      l_pool.insert(l_it.get_ud());
    buildCandidates(l_pool);
  }
};

struct IndexAgreesCommand : SelectionCommand {
  IndexAgreesCommand() : SelectionCommand(L"PF_IndexAgrees", 15) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    int const l_steps = getInt();
    CRhinoGetPoint const l_get;
    ON_Plane const l_plane = l_get.View()->ActiveViewport().ConstructionPlane();
    tw::CCpicker l_picker(p_doc);
    tw::PipingObjectSelector::Selection l_selection;
    PoolSelector l_selector(p_doc, l_selection);
    // The centres' bounds in plane coordinates, 100 beyond on each side.
    double l_s0 = HUGE_VAL, l_s1 = -HUGE_VAL, l_t0 = HUGE_VAL, l_t1 = -HUGE_VAL;
    for (auto const& l_entry : l_picker.get_pipelines()) {
      double l_s = 0, l_t = 0;
      l_plane.ClosestPointTo(l_entry.first->circle.center(), &l_s, &l_t);
      l_s0 = std::min(l_s0, l_s - 100), l_s1 = std::max(l_s1, l_s + 100);
      l_t0 = std::min(l_t0, l_t - 100), l_t1 = std::max(l_t1, l_t + 100);
    }
    std::vector<ON_3dPoint> l_points;
    for (int l_i = 0; l_i <= l_steps; ++l_i)
      for (int l_j = 0; l_j <= l_steps; ++l_j)
        l_points.push_back(l_plane.PointAt(l_s0 + (l_s1 - l_s0) * l_i / l_steps,
                                           l_t0 + (l_t1 - l_t0) * l_j / l_steps));
    int l_picks = 0, l_selections = 0;
    for (ON_3dPoint const& l_point : l_points) {
      l_picker.chooseNearest(l_point, l_plane);
      ConnectionCircle const* const l_indexed = l_picker.get_selected();
      l_picker.scanNearest(l_point, l_plane);
      if (l_indexed == l_picker.get_selected()) ++l_picks;
      if (l_selector.nearestCandidate(l_point) == l_selector.scanNearest(l_point)) ++l_selections;
    }
    std::string const l_of = " of " + std::to_string(l_points.size());
    print("picker agrees " + std::to_string(l_picks) + l_of);
    print("selector agrees " + std::to_string(l_selections) + l_of);
    // The selector takes the candidate nearest to every seventh point in turn until one is
    // left, its choice checked at every point after each take.
    int l_takes = 0, l_kept = 0, l_checked = 0;
    for (std::size_t l_n = 0; l_selector.get_candidates().size() > 1; l_n += 7, ++l_takes) {
      l_selector.getter().setCurrentPoint(l_points[l_n % l_points.size()]);
      l_selector.onPoint();
      for (ON_3dPoint const& l_point : l_points) {
        ++l_checked;
        if (l_selector.nearestCandidate(l_point) == l_selector.scanNearest(l_point)) ++l_kept;
      }
    }
    print("selector after " + std::to_string(l_takes) + " takes agrees " + std::to_string(l_kept) +
          " of " + std::to_string(l_checked));
  }
} g_indexAgrees;

}  // namespace
}  // namespace piping_probe

// PF_PickTest: a point picker set up from a text, with its own option items, that prints what
// its handlers see and what the pick gave.
//
//   PF_PickTest "SETUP" INPUT...
//
// SETUP holds words separated by ";":
//   point NAME X,Y,Z            a point zone with the tool NAME (one tool per name)
//   segment NAME X,Y,Z X,Y,Z    a segment zone with the tool NAME
//   line X,Y,Z X,Y,Z            the line constraint
//   plane Z                     the plane constraint z = Z
//   nofree                      free points forbidden
//   abscissa X,Y,Z X,Y,Z LO HI  abscissa entry along the line over [LO, HI]
//   numbers                     numbers accepted
//   nothing                     Enter accepted
//   end point|number|option|abscissa   that handler returns false
//   throwmove                   every mouse move throws
//   stray                       an option added to the getter without an item ("Stray")
//   empty                       a command item with an empty callback ("Empty")
//   draw                        dynamic drawing on; the current tool draws a point
// Options: Redraw (a command), Angle (Locked/Free), Flip (sets Angle's cell to the other state
// and adds the options again), Draw (Axes/PipesAndBents).
// Prints "onPoint P tool T", "onNumber N", "onOption Angle=Free Draw=Axes", "onAbscissa A P",
// "snap T P", then "result R point P tool T".
#include <platform/rhino.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/algorithm/string.hpp>

#include "OptionCommandItem.h"
#include "OptionListItem.h"
#include "OptionToggleItem.h"
#include "PipelineDrawMode.h"
#include "deducedVariable/DeducedVariable.h"
#include "hostkit/Doc.h"
#include "hostkit/ScriptCommand.h"
#include "on/domain3d/GenericLine.h"
#include "pick/DisplayPipeline.h"
#include "pick/PointPicker.h"
#include "pick/XDomainLine.h"

namespace {

std::string text(ON_3dPoint const& p) {
  if (!p.IsValid()) return "unset";
  char l_buffer[128];
  std::snprintf(l_buffer, sizeof l_buffer, "%g,%g,%g", p.x + 0.0, p.y + 0.0, p.z + 0.0);
  return l_buffer;
}

ON_3dPoint pointOf(std::string const& p_text) {
  ON_3dPoint l_point(0, 0, 0);
  std::sscanf(p_text.c_str(), "%lf,%lf,%lf", &l_point.x, &l_point.y, &l_point.z);
  return l_point;
}

void print(std::string const& p_line) { RhinoApp().Print("%s\n", p_line.c_str()); }

class NamedTool : public pick::SnapTool {
 public:
  explicit NamedTool(std::string p_name) : a_name(std::move(p_name)) {}
  void onSnap(ON_3dPoint const& p_point) override { print("snap " + a_name + " " + text(p_point)); }
  void draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override {
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, ON_Color(255, 0, 0), 3);
    p_pipeline.pipeline().DrawPoint(p_point);
  }
  std::string a_name;
};

std::string toolName(pick::SnapToolPtr const& p_tool) {
  auto const* const l_tool = dynamic_cast<NamedTool const*>(p_tool.get());
  return l_tool ? l_tool->a_name : "-";
}

class PickTest : public pick::PointPicker {
 public:
  explicit PickTest(hostkit::Doc& p_doc)
      : pick::PointPicker(p_doc),
        a_angle(false),
        a_drawMode(tw::PipesAndBents),
        a_redraw([] { print("command Redraw"); }, L"Redraw"),
        a_angleItem(L"Angle", L"Locked", L"Free", &a_angle),
        a_flip([this] { flip(); }, L"Flip"),
        a_drawItem(L"Draw", a_drawMode),
        a_empty(tw::OptionCommandItem::Callback(), L"Empty") {}

  void setUp(std::string const& p_setup) {
    std::vector<std::string> l_items;
    boost::split(l_items, p_setup, boost::is_any_of(";"));
    for (std::string l_item : l_items) {
      boost::trim(l_item);
      std::istringstream l_in(l_item);
      std::string l_word;
      l_in >> l_word;
      if (l_word == "point") {
        std::string l_name, l_at;
        l_in >> l_name >> l_at;
        addSnapTool(pointOf(l_at), toolNamed(l_name));
      } else if (l_word == "segment") {
        std::string l_name, l_from, l_to;
        l_in >> l_name >> l_from >> l_to;
        addSnapTool(new on::domain3d::Segment(pointOf(l_from), pointOf(l_to)), toolNamed(l_name));
      } else if (l_word == "line") {
        std::string l_from, l_to;
        l_in >> l_from >> l_to;
        manager().constrainToLine(on::Line(pointOf(l_from), pointOf(l_to)));
      } else if (l_word == "plane") {
        double l_z = 0;
        l_in >> l_z;
        manager().constrainToPlane(ON_Plane(ON_3dPoint(0, 0, l_z), ON_3dVector(0, 0, 1)));
      } else if (l_word == "nofree") {
        manager().setFreePointsAllowed(false);
      } else if (l_word == "abscissa") {
        std::string l_from, l_to;
        double l_lower = 0, l_upper = 0;
        l_in >> l_from >> l_to >> l_lower >> l_upper;
        a_line.reset(new pick::XDomainLine(
            boost::shared_ptr<on::Line const>(new on::Line(pointOf(l_from), pointOf(l_to))),
            pick::XDomainLine::Interval(l_lower, l_upper)));
        abscissaSpec().enable();
        getter().AcceptNumber(true);
      } else if (l_word == "nothing") {
        getter().AcceptNothing(true);
      } else if (l_word == "numbers") {
        getter().AcceptNumber(true);
      } else if (l_word == "end") {
        l_in >> a_end;
      } else if (l_word == "throwmove") {
        a_throwOnMove = true;
      } else if (l_word == "stray") {
        a_stray = true;
      } else if (l_word == "empty") {
        a_withEmpty = true;
      } else if (l_word == "draw") {
        a_draw = true;
      }
    }
    attachOptions();
  }

  void attachOptions() {
    clearOptions();
    a_redraw.attachTo(this);
    a_angleItem.attachTo(this);
    a_flip.attachTo(this);
    a_drawItem.attachTo(this);
    if (a_withEmpty) a_empty.attachTo(this);
    if (a_stray) getter().AddCommandOption(CRhinoCommandOptionName(L"Stray"));
  }

  pick::XDomainLine const* abscissaLine(ON_3dPoint const&) override { return a_line.get(); }
  bool onMouseMove(ON_3dPoint const&, ON_3dmConstructionPlane const&,
                   pf::WindowPoint const*) override {
    if (a_throwOnMove) throw std::runtime_error("move");
    return a_draw;
  }
  bool onPoint() override {
    print("onPoint " + text(getter().currentPoint()) + " tool " + toolName(currentSnapTool()));
    return a_end != "point";
  }
  bool onNumber() override {
    char l_buffer[64];
    std::snprintf(l_buffer, sizeof l_buffer, "onNumber %g", getter().Number());
    print(l_buffer);
    return a_end != "number";
  }
  bool onOption() override {
    print(std::string("onOption Angle=") + (a_angle.value() ? "Free" : "Locked") +
          " Draw=" + (a_drawMode == tw::Axes ? "Axes" : "PipesAndBents"));
    return a_end != "option";
  }
  bool onAbscissa() override {
    char l_buffer[64];
    std::snprintf(l_buffer, sizeof l_buffer, "onAbscissa %g ", abscissaSpec().get_abscissa());
    print(l_buffer + text(getter().currentPoint()));
    return a_end != "abscissa";
  }

 private:
  // One tool per name: zones of one name share it.
  pick::SnapToolPtr const& toolNamed(std::string const& p_name) {
    pick::SnapToolPtr& l_tool = a_tools[p_name];
    if (!l_tool) l_tool.reset(new NamedTool(p_name));
    return l_tool;
  }
  void flip() {
    a_angle.set(!a_angle.value());
    attachOptions();
  }

  deducedVariable::s<bool> a_angle;
  tw::PipelineDrawMode a_drawMode;
  tw::OptionCommandItem a_redraw;
  tw::OptionToggleItem a_angleItem;
  tw::OptionCommandItem a_flip;
  tw::OptionEnumItem<tw::PipelineDrawMode> a_drawItem;
  tw::OptionCommandItem a_empty;
  std::map<std::string, pick::SnapToolPtr> a_tools;
  std::unique_ptr<pick::XDomainLine> a_line;
  std::string a_end;
  bool a_throwOnMove = false;
  bool a_stray = false;
  bool a_withEmpty = false;
  bool a_draw = false;
};

constexpr ON_UUID g_pickTestId = {
    0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x0C, 0x01}};

class PickTestCommand : public hostkit::ScriptCommand {
 public:
  PickTestCommand() : hostkit::ScriptCommand(g_pickTestId, L"PF_PickTest") {}

 protected:
  void run(bool) override {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(L"Setup");
    if (l_get.GetString() != CRhinoGet::string) throw hostkit::CommandException(1);
    std::wstring const l_wide(l_get.String());
    PickTest l_picker(get_doc());
    l_picker.setUp(std::string(l_wide.begin(), l_wide.end()));
    int const l_result = l_picker.pick(L"Pick a point");
    print("result " + std::to_string(l_result) + " point " +
          text(l_picker.getter().currentPoint()) + " tool " + toolName(l_picker.currentSnapTool()));
  }
} g_pickTest;

}  // namespace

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
//   throwdraw                   dynamic drawing on; every dynamic draw throws
//   stray                       an option added to the getter without an item ("Stray")
//   empty                       a command item with an empty callback ("Empty")
//   draw                        dynamic drawing on; the current tool draws a point
//   pipes                       the pipe class option "Pipes" (prompt "Choose pipe class")
//   angles A,B,...              the angle values become A, B, ...
//   bend                        the angle option "Bend" over the angle values (prompt
//                               "Choose angle")
//   nd [K,K,...]                the nominal-diameter option over the sizes of those option
//                               texts (every registered size without a list)
//   nps                         sizes displayed as NPS for the run
//   anglevalues                 the option "AngleValues"
// Options: Redraw (a command), Angle (Locked/Free), Flip (sets Angle's cell to the other state
// and adds the options again), Draw (Axes/PipesAndBents), and those of the setup. Options read
// typed answers in a run from a script and open their choosers otherwise.
// Prints "onPoint P tool T", "onNumber N", "onOption Angle=Free Draw=Axes", "onAbscissa A P",
// "snap T P", "Pipes=K", "Bend=K", "NominalDiameter=K", "AngleValues=A,B,...", then
// "result R point P tool T".
#include <platform/rhino.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/algorithm/string.hpp>

#include "AngleOption.h"
#include "AngleValues.h"
#include "NdOption.h"
#include "OptionCommandItem.h"
#include "OptionListItem.h"
#include "OptionMapItem.h"
#include "OptionToggleItem.h"
#include "PipelineDrawMode.h"
#include "deducedVariable/DeducedVariable.h"
#include "hostkit/Doc.h"
#include "hostkit/ScriptCommand.h"
#include "nominalSize/io/Key.h"
#include "on/domain3d/GenericLine.h"
#include "pick/DisplayPipeline.h"
#include "pick/PointPicker.h"
#include "pick/XDomainLine.h"
#include "pipe/Class.h"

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

std::string narrow(std::wstring const& p_text) { return std::string(p_text.begin(), p_text.end()); }

std::string anglesText() {
  std::string l_text;
  for (float const l_angle : tw::getAngleValues()) {
    char l_buffer[32];
    std::snprintf(l_buffer, sizeof l_buffer, "%s%g", l_text.empty() ? "" : ",",
                  static_cast<double>(l_angle));
    l_text += l_buffer;
  }
  return l_text;
}

// Prints the new angle values.
class AngleValuesItem : public tw::AngleOption {
 public:
  void changed() override { print("AngleValues=" + anglesText()); }
};

typedef tw::OptionMapItem<pipingStandard::pipe::Class::Registry::Map> PipeClassItem;
typedef tw::OptionMapItem<tw::AngleMap> AngleItem;

std::string toolName(pick::SnapToolPtr const& p_tool) {
  auto const* const l_tool = dynamic_cast<NamedTool const*>(p_tool.get());
  return l_tool ? l_tool->a_name : "-";
}

class PickTest : public pick::PointPicker {
 public:
  PickTest(hostkit::Doc& p_doc, bool p_scripted)
      : pick::PointPicker(p_doc),
        a_scripted(p_scripted),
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
      } else if (l_word == "throwdraw") {
        a_throwOnDraw = true;
        a_draw = true;
      } else if (l_word == "stray") {
        a_stray = true;
      } else if (l_word == "empty") {
        a_withEmpty = true;
      } else if (l_word == "draw") {
        a_draw = true;
      } else if (l_word == "pipes") {
        pipingStandard::pipe::Class::Catalogue* const l_catalog =
            pipingStandard::pipe::Class::Get_Catalog();
        pipingStandard::pipe::Class* const l_default = pipingStandard::pipe::Class::Default();
        a_pipes.reset(new PipeClassItem(
            L"Pipes", l_catalog,
            [](PipeClassItem::Position p) { print("Pipes=" + narrow(p->first)); },
            l_default ? l_catalog->a_items->find(l_default->id()) : l_catalog->a_items->end(),
            a_scripted, L"Choose pipe class"));
      } else if (l_word == "angles") {
        std::string l_list;
        l_in >> l_list;
        std::set<float> l_angles;
        std::vector<std::string> l_texts;
        boost::split(l_texts, l_list, boost::is_any_of(","));
        for (std::string const& l_text : l_texts) l_angles.insert(std::stof(l_text));
        tw::setAngleValues(l_angles);
      } else if (l_word == "bend") {
        a_bend.reset(new AngleItem(
            L"Bend", tw::angleCatalog(),
            [](AngleItem::Position p) { print("Bend=" + narrow(AngleItem::KeyText(p->first))); },
            a_scripted, L"Choose angle"));
      } else if (l_word == "nps") {
        nominalSize::io::Key::a_PreferedDisplay = nominalSize::io::Key::PreferedDisplay(1);
      } else if (l_word == "nd") {
        std::string l_list;
        l_in >> l_list;
        std::list<nominalSize::Key> l_keys;
        std::vector<std::string> l_texts;
        if (!l_list.empty()) boost::split(l_texts, l_list, boost::is_any_of(","));
        for (std::string const& l_text : l_texts)
          l_keys.push_back(
              nominalSize::io::Key::FromOptionString(std::wstring(l_text.begin(), l_text.end())));
        if (l_keys.empty()) l_keys = nominalSize::Key::Keys();
        nominalSize::Key l_default = nominalSize::Key::Default();
        if (std::find(l_keys.begin(), l_keys.end(), l_default) == l_keys.end())
          l_default = l_keys.front();
        a_nd.reset(new tw::NdOption(
            [](nominalSize::Key const& p) {
              print("NominalDiameter=" + narrow(nominalSize::io::Key::OptionString(p)));
            },
            l_default, l_keys.begin(), l_keys.end(), a_scripted));
      } else if (l_word == "anglevalues") {
        a_angleValues.reset(new AngleValuesItem);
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
    if (a_pipes) a_pipes->attachTo(this);
    if (a_bend) a_bend->attachTo(this);
    if (a_nd) a_nd->attachTo(this);
    if (a_angleValues) a_angleValues->attachTo(this);
    if (a_stray) getter().AddCommandOption(CRhinoCommandOptionName(L"Stray"));
  }

  pick::XDomainLine const* abscissaLine(ON_3dPoint const&) override { return a_line.get(); }
  bool onMouseMove(ON_3dPoint const&, ON_3dmConstructionPlane const&,
                   pf::WindowPoint const*) override {
    if (a_throwOnMove) throw std::runtime_error("move");
    return a_draw;
  }
  void drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override {
    if (a_throwOnDraw) throw std::runtime_error("draw");
    pick::PointPicker::drawDynamic(p_pipeline, p_point);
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
    if (a_pipes || a_bend || a_nd || a_angleValues) attachOptions();  // shows the new values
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

  bool a_scripted;
  deducedVariable::s<bool> a_angle;
  tw::PipelineDrawMode a_drawMode;
  tw::OptionCommandItem a_redraw;
  tw::OptionToggleItem a_angleItem;
  tw::OptionCommandItem a_flip;
  tw::OptionEnumItem<tw::PipelineDrawMode> a_drawItem;
  tw::OptionCommandItem a_empty;
  std::unique_ptr<PipeClassItem> a_pipes;
  std::unique_ptr<AngleItem> a_bend;
  std::unique_ptr<tw::NdOption> a_nd;
  std::unique_ptr<AngleValuesItem> a_angleValues;
  std::map<std::string, pick::SnapToolPtr> a_tools;
  std::unique_ptr<pick::XDomainLine> a_line;
  std::string a_end;
  bool a_throwOnMove = false;
  bool a_throwOnDraw = false;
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
  void run(bool p_scripted) override {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(L"Setup");
    if (l_get.GetString() != CRhinoGet::string) throw hostkit::CommandException(1);
    std::wstring const l_wide(l_get.String());
    struct Display {
      nominalSize::io::Key::PreferedDisplay a_saved = nominalSize::io::Key::a_PreferedDisplay;
      ~Display() { nominalSize::io::Key::a_PreferedDisplay = a_saved; }
    } const l_display;
    PickTest l_picker(get_doc(), p_scripted);
    l_picker.setUp(std::string(l_wide.begin(), l_wide.end()));
    int const l_result = l_picker.pick(L"Pick a point");
    print("result " + std::to_string(l_result) + " point " +
          text(l_picker.getter().currentPoint()) + " tool " + toolName(l_picker.currentSnapTool()));
  }
} g_pickTest;

}  // namespace

// TW_DrawAxes: the axes of the selected piping objects drawn as curves, left selected: a line
// along each pipe and an arc through each elbow ("RealAxes"), or one line per coaxial section
// of the selection ("CoaxialSections").
#include <list>

#include <platform/rhino.h>

#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "ScriptCommand.h"
#include "Selection.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "on/Line.h"

namespace commands {

class DrawAxes : public tw::ScriptCommand {
 public:
  DrawAxes() : tw::ScriptCommand("203AE712-73DB-4633-BA5A-790EA1AC0371", names::DrawAxes) {}

 private:
  typedef std::list<CRhinoObject*> Objects;

  void run(bool) override;
  static Objects drawRealAxes(hostkit::Doc& p_doc);
  static Objects drawCoaxialSections(hostkit::Doc& p_doc);
  static CRhinoObject* drawElbowAxis(hostkit::Doc& p_doc, tw::ElbowUD const& p_elbow);
  static CRhinoObject* added(CRhinoObject* p_object);

  // The "Axes" option: the last choice, until the plug-in is unloaded.
  static bool s_coaxialSections;
};

bool DrawAxes::s_coaxialSections = false;

void DrawAxes::run(bool) {
  CRhinoGetOption l_get;
  l_get.SetCommandPrompt(L"Which axes ?");
  l_get.AcceptNothing(true);
  l_get.AddCommandOptionToggle(
      CRhinoCommandOptionName(L"Axes"), CRhinoCommandOptionValue(L"RealAxes"),
      CRhinoCommandOptionValue(L"CoaxialSections"), s_coaxialSections, &s_coaxialSections);
  switch (l_get.GetOption()) {
    case CRhinoGet::cancel:
      throw hostkit::CommandException(CRhinoCommand::cancel);
    case CRhinoGet::nothing:
    case CRhinoGet::option:
      // An option chosen has already flipped the value.
      break;
    default:
      TW_FAIL();
  }
  hostkit::Doc& l_doc = get_doc();
  Objects const l_objects = s_coaxialSections ? drawCoaxialSections(l_doc) : drawRealAxes(l_doc);
  l_doc.unselectAll();
  for (CRhinoObject* l_object : l_objects) l_object->Select(true, true, true, false);
  l_doc.redraw();
}

DrawAxes::Objects DrawAxes::drawRealAxes(hostkit::Doc& p_doc) {
  Objects l_objects;
  // Flags: 1 selected, 2 visible.
  for (tw::PipingObjectIt<tw::PipeUD> l_it(3); l_it.get_object(); l_it.next()) {
    boost::shared_ptr<on::Line> const l_line = l_it.get_ud()->axis();
    ON_Line const l_axis(l_line->from(), l_line->to());
    l_objects.push_back(added(p_doc.addCurveObject(l_axis)));
  }
  for (tw::PipingObjectIt<tw::ElbowUD> l_it(3); l_it.get_object(); l_it.next())
    l_objects.push_back(drawElbowAxis(p_doc, *l_it.get_ud()));
  return l_objects;
}

DrawAxes::Objects DrawAxes::drawCoaxialSections(hostkit::Doc& p_doc) {
  Objects l_objects;
  for (ON_Line const& l_axis : tw::selectionAxes())
    l_objects.push_back(added(p_doc.addCurveObject(l_axis)));
  return l_objects;
}

CRhinoObject* DrawAxes::drawElbowAxis(hostkit::Doc& p_doc, tw::ElbowUD const& p_elbow) {
  tw::PipingElementUD::HeldCCs const& l_ccs = p_elbow.ccs();
  TW_ASSERT(!l_ccs.empty());
  nominalSize::Circle const& l_first = l_ccs.front()->circle;
  nominalSize::Circle const& l_last = l_ccs.back()->circle;
  // The first circle faces out of the elbow: the arc starts along its reverse.
  ON_Arc l_arc;
  bool const l_status = l_arc.Create(l_first.center(), -l_first.normal(), l_last.center());
  TW_ASSERT(l_status);
  return added(p_doc.addCurveObject(l_arc));
}

CRhinoObject* DrawAxes::added(CRhinoObject* p_object) {
  TW_ASSERT(p_object);
  return p_object;
}

namespace {
DrawAxes g_drawAxes;
}  // namespace

}  // namespace commands

// TW_RebuildPipes: the pipes read without a pipe class get the pipe of the class that fits
// them (their size, the outside diameter measured on their border circles), then are rebuilt
// from it. The model reader posts the command when it raised the pipes-without-class flag;
// without the flag the command does nothing.
#include <cmath>
#include <cwchar>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "EditRollback.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "Posted.h"
#include "ScriptCommand.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/instance/singleton.h"
#include "hostkit/App.h"
#include "hostkit/Doc.h"
#include "pipe/Class.h"

namespace commands {

class RebuildPipes : public tw::ScriptCommand, public instance::singleton_rough<RebuildPipes> {
 public:
  // A pipe that cannot be measured or matched: the text names it.
  struct Failure : std::runtime_error {
    explicit Failure(std::wstring const& p_text) : std::runtime_error(narrow(p_text)) {}
  };

  RebuildPipes() : tw::ScriptCommand("03ED8036-6692-421D-916E-EF75A0696E42", names::RebuildPipes) {}

 private:
  void run(bool p_scripted) override;
  // The radius of the pipe's border circles, in model units.
  double measureRadius(tw::PipeUD const& p_pipe, bool p_scripted);
  // The pipe of the classes of that size whose outside diameter is nearest to twice the
  // radius (the first class on ties).
  static pipingStandard::pipe::Pipe* nearestPipe(tw::PipeUD const& p_pipe,
                                                 nominalSize::Key const& p_key, double p_radius);
};

namespace {

std::wstring nameOf(tw::PipeUD const& p_pipe) {
  return L"'" + std::wstring(p_pipe.get_name().Array()) + L"'";
}

std::wstring sizeText(nominalSize::Key const& p_key) {
  return L"DN" + std::to_wstring(p_key.get_DN().get_val());
}

// Six significant digits.
std::wstring number(double p_value) {
  wchar_t l_text[32];
  std::swprintf(l_text, sizeof l_text / sizeof l_text[0], L"%g", p_value);
  return l_text;
}

}  // namespace

void RebuildPipes::run(bool p_scripted) {
  if (!tw::PipeUD::a_PipesWithoutClass) return;
  tw::PipeUD::a_PipesWithoutClass = false;
  hostkit::Doc& l_doc = get_doc();
  hostkit::DrawingOff const l_drawing(l_doc);
  std::vector<tw::PipeUD*> l_pipes;
  for (tw::PipingObjectIt<tw::PipeUD> l_it; l_it.get_object(); l_it.next())
    if (!l_it.get_ud()->get_data().a_pipe) l_pipes.push_back(l_it.get_ud());
  // A pipe that fails leaves the model as it was read.
  tw::EditRollback l_rollback(l_doc);
  l_doc.unselectAll();
  std::set<ON_UUID> l_duplicated;
  for (tw::PipeUD*& l_pipe : l_pipes) {
    l_pipe = static_cast<tw::PipeUD*>(l_pipe->duplicateAssembly(l_doc, &l_duplicated));
    double const l_radius = measureRadius(*l_pipe, p_scripted);
    std::set<nominalSize::Key> const l_keys = l_pipe->get_nds();
    TW_ASSERT(!l_keys.empty());
    l_pipe->get_data().a_pipe = nearestPipe(*l_pipe, *l_keys.begin(), l_radius);
  }
  for (tw::PipeUD* l_pipe : l_pipes) l_pipe->rebuild(l_doc);
  l_rollback.commit();
}

double RebuildPipes::measureRadius(tw::PipeUD const& p_pipe, bool p_scripted) {
  CRhinoObject* const l_owner = p_pipe.get_owner();
  TW_ASSERT(l_owner);
  l_owner->Select(true, true, true, false);
  try {
    RunCommand(L"DupBorder", p_scripted, false);
  } catch (hostkit::App::ScriptError const& l_error) {
    l_error.alert();
    throw Failure(L"The borders of the pipe " + nameOf(p_pipe) +
                  L" could not be duplicated to measure its diameter.");
  }
  std::vector<CRhinoObject*> l_selected;
  CRhinoObjectIterator l_it(CRhinoObjectIterator::normal_or_locked_objects,
                            CRhinoObjectIterator::active_objects);
  l_it.EnableSelectedFilter(true, false);
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    l_selected.push_back(l_object);
  hostkit::Doc& l_doc = get_doc();
  double l_radius = 0.0;
  bool l_found = false;
  for (CRhinoObject* l_object : l_selected) {
    if (!dynamic_cast<CRhinoCurveObject*>(l_object))
      throw Failure(L"The borders of the pipe " + nameOf(p_pipe) +
                    L" could not be duplicated to measure its diameter.");
    ON_ArcCurve const* const l_arc = ON_ArcCurve::Cast(l_object->Geometry());
    if (!l_arc) throw Failure(L"A border of the pipe " + nameOf(p_pipe) + L" is not a circle.");
    double const l_r = l_arc->Radius();
    if (!l_found) {
      l_radius = l_r;
      l_found = true;
    } else if (!(2 * std::fabs(l_radius - l_r) / (l_radius + l_r) < 1e-10)) {
      throw Failure(L"The border circles of the pipe " + nameOf(p_pipe) +
                    L" are not of one diameter.");
    }
    l_doc.deleteObject(l_object);
  }
  if (!l_found)
    throw Failure(L"The pipe " + nameOf(p_pipe) +
                  L" has no open end whose circle gives its diameter.");
  return l_radius;
}

pipingStandard::pipe::Pipe* RebuildPipes::nearestPipe(tw::PipeUD const& p_pipe,
                                                      nominalSize::Key const& p_key,
                                                      double p_radius) {
  // The measured outside diameter in metres.
  double const l_measured = (2 * p_radius * actualOptions::Units::Get_LengthUnit()).value();
  pipingStandard::pipe::Pipe const* l_chosen = nullptr;
  double l_distance = 0.0;
  for (auto const& l_entry : pipingStandard::pipe::Class::Registry::Get_Instances()) {
    pipingStandard::pipe::Class const* const l_class = l_entry.second;
    if (!l_class->has(p_key)) continue;
    pipingStandard::pipe::Pipe const& l_candidate = l_class->get(p_key);
    double const l_d = std::fabs(l_candidate.a_diameter.outsideD().value() - l_measured);
    if (!l_chosen || l_d < l_distance) {
      l_chosen = &l_candidate;
      l_distance = l_d;
    }
  }
  if (!l_chosen)
    throw Failure(L"No pipe class has a pipe of " + sizeText(p_key) + L" for the pipe " +
                  nameOf(p_pipe) + L".");
  double const l_outside = l_chosen->a_diameter.outsideD().value();
  if (!(2 * l_distance / (l_outside + l_measured) < 1e-3))
    throw Failure(L"No pipe class has a pipe of " + sizeText(p_key) +
                  L" whose outside diameter is the " + number(l_measured * 1000) +
                  L" mm measured on the pipe " + nameOf(p_pipe) + L".");
  return const_cast<pipingStandard::pipe::Pipe*>(l_chosen);
}

namespace {
RebuildPipes g_rebuildPipes;
}  // namespace

tw::ScriptCommand* rebuildPipesCommand() { return &g_rebuildPipes; }

}  // namespace commands

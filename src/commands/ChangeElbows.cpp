// TW_ChangeElbows: replaces chosen elbows by elbows of another elbow class. Each new elbow keeps
// the old one's end axes and bend angle; the neighbouring pipes are shortened or lengthened by
// the difference of the tangent lengths, or a filler pipe is added next to a neighbour that is
// not a pipe, so that the network stays joined. The elbows are the selected ones, else those
// designated with the elbow picker, one by one or all elbows of a pipeline at once.
#include <algorithm>
#include <cmath>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <boost/make_shared.hpp>

#include <platform/host/selection_color.h>
#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "CCpicker.h"
#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "OptionToggleItem.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "ScriptCommand.h"
#include "Selection.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/ElbowComponent.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Class.h"
#include "elbow/Elbow.h"
#include "gui/ListDialog.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/ProfileContext.h"
#include "hostkit/alert.h"
#include "on/CommonPerpendicular.h"
#include "on/Tolerance.h"
#include "pick/DisplayPipeline.h"
#include "pipe/Class.h"

namespace commands {

namespace {

namespace elbow = pipingStandard::elbow;

// Profile key shared by load and save; changing the text would orphan the value already stored
// under the old one.
std::wstring const g_wholePipelineKey = L"select whole pipeline";

// The catalog component of an elbow component, else null.
::component::Component const* elbowComponent(tw::PipingElementUD const* p) {
  // A null p is accepted, since dynamic_cast of a null pointer gives null; a component without the
  // elbow stereotype is treated like an element that is no component at all.
  tw::ComponentUD const* const l_ud = dynamic_cast<tw::ComponentUD const*>(p);
  if (!l_ud || !l_ud->get_component()) return nullptr;
  ::component::Component const* const l_component = l_ud->get_component();
  return l_component->owns_stereotype(&tw::extend::ElbowComponent::Get()) ? l_component : nullptr;
}

// An elbow, or a component that can serve as one.
bool isElbowLike(tw::PipingElementUD const* p) { return p->isElbow() || elbowComponent(p); }

// Designates elbows by their connection circles: one by one until Enter, or all elbows of a
// pipeline at once.
class ElbowPicker : public tw::CCpicker {
 public:
  // Ordered by address, so iterating over it gives no meaningful order; chooseElbows walks the
  // document again to restore one.
  typedef std::set<CRhinoObject const*> Chosen;

  // p_wholePipeline is held by reference and must outlive the picker. The candidates are built
  // here already because chooseElbows calls hasCandidates before it starts the pick.
  ElbowPicker(hostkit::Doc& p_doc, deducedVariable::s<bool>& p_wholePipeline)
      : tw::CCpicker(p_doc),
        a_wholePipeline(p_wholePipeline),
        a_selectionMode([this] { modeChanged(); }, L"SelectionMode", L"SelectElbows", L"AllElbows",
                        &p_wholePipeline) {
    a_selectionMode.attachTo(this);
    rebuildCandidates();
  }
  ~ElbowPicker() override = default;

  void drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override {
    {
      // The inner block ends the colour scope before the base class draws, so that only the elbows
      // already chosen get the selection colour.
      pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, RhinoSelectedObjectColor());
      for (CRhinoObject const* const l_object : a_chosen)
        p_pipeline.pipeline().DrawObject(l_object);
    }
    tw::CCpicker::drawDynamic(p_pipeline, p_point);
  }

  // The picked point designates the candidate nearest to it, as a mouse move would.
  bool onPoint() override {
    // A point the picker refused: it asks again.
    if (tw::CCpicker::onPoint()) return true;
    // In this mode one point settles everything: elbows picked one by one before the switch are
    // dropped, the set is filled from the pipeline under the point, and false ends the pick.
    if (a_wholePipeline.value()) {
      a_chosen.clear();
      for (CRhinoObject const* const l_object : *a_selectedIt->second) {
        tw::PipingElementUD const* const l_ud = tw::PipingElementUD::Get(l_object);
        // The kind test also lets through components that do not carry the elbow stereotype;
        // isElbowLike sorts those out.
        if (l_ud &&
            l_ud->isOfKind(tw::PipingElementUD::ElbowKind | tw::PipingElementUD::ComponentKind) &&
            isElbowLike(l_ud))
          a_chosen.insert(l_object);
      }
      return false;
    }
    a_chosen.insert(a_selected->get_element()->get_owner());
    // Enter can finish the pick only once there is an elbow to work on.
    getter().AcceptNothing(true);
    // Added on the first elbow only; each later pass would append the hint to the prompt again.
    if (a_chosen.size() == 1) setPrompt((prompt() + L" (right-click to finish)").c_str());
    // Takes the elbow just chosen out of the candidates, so it cannot be picked twice. When none
    // is left, the false returned below ends the pick without waiting for Enter.
    rebuildCandidates();
    return hasCandidates();
  }

  // Toggling the mode does not end the pick; the picker asks for a point again.
  bool onOption() override { return true; }

  Chosen const& chosen() const { return a_chosen; }

 private:
  // Runs at each toggle. Elbows chosen so far stay in a_chosen, but Enter is refused again until
  // another elbow is picked singly.
  void modeChanged() {
    getter().AcceptNothing(false);
    rebuildCandidates();
  }
  // Must run after each change of the mode or of a_chosen, because the candidates depend on both.
  // Circles are accepted whether linked or free; only the element decides.
  void rebuildCandidates() {
    a_drawWholePipeline = a_wholePipeline.value();
    setCandidates(
        false, tw::PipingElementUD::ElbowKind | tw::PipingElementUD::ComponentKind,
        [](tw::ConnectionCircle const*) { return true; },
        [this](tw::PipingElementUD const* p) {
          return isElbowLike(p) && a_chosen.count(p->get_owner()) == 0;
        },
        true);
  }

  // The command's own variable, so the mode toggled here is still known after the picker is gone.
  deducedVariable::s<bool>& a_wholePipeline;
  tw::OptionToggleItem a_selectionMode;
  Chosen a_chosen;
};

// Total length each pipe must give up. A pipe between two changed elbows collects both amounts,
// which is why the sum is checked apart from the single changes.
typedef std::map<tw::PipeUD*, double> Shortenings;

// The distance from the vertex of the elbow to its ends.
double tangentLength(tw::PipingElementUD const* p) {
  // A true elbow stores the length. For a component it is derived from the axes through its two
  // end circles: they must meet in one point, the vertex, and both ends must lie equally far from
  // it, for instance 100 and 100. The assertions stop on any other shape.
  if (tw::ElbowUD const* const l_elbow = dynamic_cast<tw::ElbowUD const*>(p))
    return l_elbow->get_data().a_tangentLength;
  tw::PipingElementUD::HeldCCs const& l_ccs = p->ccs();
  TW_ASSERT(l_ccs.size() == 2);
  nominalSize::Circle const& l_first = l_ccs.front()->circle;
  nominalSize::Circle const& l_second = l_ccs.back()->circle;
  on::CommonPerpendicular const l_cp(l_first.center(), l_first.normal(), l_second.center(),
                                     l_second.normal());
  // clang-format off
  TW_ASSERT(l_cp.isTiny (on::Tolerance::Absolute()));
  TW_ASSERT(fabs (fabs (l_cp.h1()) - fabs (l_cp.h2())) < on::Tolerance::Absolute());
  // clang-format on
  return std::fabs(l_cp.h1());
}

// The planned change of one elbow.
class ElbowChange {
 public:
  // Works out the change from the elbow as it stands, without touching the document. The object
  // must carry piping data and have exactly two connection circles.
  ElbowChange(CRhinoObject const* p_object, elbow::Class* p_class) : a_class(p_class) {
    a_object = p_object;
    TW_ASSERT(a_object);
    a_ud = tw::PipingElementUD::Get(a_object);
    TW_ASSERT(a_ud);
    a_oldLength = tangentLength(a_ud);
    tw::PipingElementUD::HeldCCs const& l_ccs = a_ud->ccs();
    TW_ASSERT(l_ccs.size() == 2);
    nominalSize::Circle const& l_circle1 = l_ccs.front()->circle;
    nominalSize::Circle const& l_circle2 = l_ccs.back()->circle;
    a_nd = l_circle1.a_nd;
    // One size serves for both ends, so an elbow that changes size along its bend is not
    // supported.
    TW_ASSERT(a_nd == l_circle2.a_nd);
    // Rounding may take the product just past 1.
    double const l_cosine =
        std::max(-1.0, std::min(1.0, -(l_circle1.normal() * l_circle2.normal())));
    // Opposite end normals give a product of -1 and so a cosine of 1, a straight run;
    // perpendicular ones give 0, a right angle. A positive a_delta means the new elbow reaches
    // further: 150 against 100 gives 50 to take from each neighbour. A negative one leaves a gap
    // of that size at each end.
    a_delta = a_class->tangentLength(a_nd, l_cosine) - a_oldLength;
  }

  // Whether the neighbours can absorb the change; the shortenings of the pipes are added up.
  bool isFeasible(Shortenings& p_shortenings) const {
    // A shorter or equal elbow can always be fitted, by lengthening a pipe or adding a filler.
    if (a_delta <= ON_ZERO_TOLERANCE) return true;
    for (tw::ConnectionCircle* const l_circle : a_ud->ccs()) {
      tw::ConnectionCircle* const l_partner = l_circle->get_opposite();
      // A free end has nothing to move out of the way.
      if (!l_partner) continue;
      tw::PipeUD* const l_pipe = dynamic_cast<tw::PipeUD*>(l_partner->get_element());
      // Only pipes can give way to a longer elbow. A pipe exactly as long as a_delta passes:
      // adjustSide removes it altogether.
      if (!l_pipe || l_pipe->length() < a_delta) return false;
      p_shortenings[l_pipe] += a_delta;
    }
    return true;
  }

  // Works on a duplicate of the assembly, so a_ud and a_object must be moved to it before anything
  // is edited. The size and a_delta from the constructor remain in use. p_done is the same set for
  // every change of a run.
  void apply(hostkit::Doc& p_doc, std::set<ON_UUID>& p_done) {
    a_ud = dynamic_cast<tw::PipingElementUD*>(a_ud->duplicateAssembly(p_doc, &p_done));
    TW_ASSERT(a_ud);
    a_object = a_ud->get_owner();
    TW_ASSERT(a_object);
    tw::PipingElementUD::CCs const l_oldCCs = a_ud->get_ccs();
    nominalSize::Circle const& l_first = l_oldCCs.front()->circle;
    nominalSize::Circle const& l_second = l_oldCCs.back()->circle;
    // The first normal is reversed so that both directions run the same way through the elbow. The
    // position is read here, while the old circles still exist.
    boost::shared_ptr<elbow::Position> const l_position = boost::make_shared<elbow::Position>(
        l_first.center(), -l_first.normal(), l_second.center(), l_second.normal());
    std::unique_ptr<elbow::Elbow> const l_elbow(a_class->makeElbow(a_nd, l_position, p_doc));
    // Read before the old elbow is deleted, as the new one takes over its layer.
    int const l_layer = a_object->Attributes().m_layer_index;
    bool l_asked = false;
    // The circles that will meet the new elbow, side by side; the old elbow goes before the
    // new one comes so that nothing overlaps it.
    std::list<tw::ConnectionCircle*> l_sides;
    // A free end leaves a null entry, which keeps this list in step with the circles of the new
    // elbow; they are matched by position below.
    for (tw::ConnectionCircle* const l_old : l_oldCCs)
      l_sides.push_back(l_old->isLinked() ? adjustSide(p_doc, l_old, l_asked) : nullptr);
    p_doc.deleteObject(a_object);
    tw::PipingElementUD* const l_new =
        tw::PipingElementUD::Get(l_elbow->addToDocument(p_doc, l_layer));
    TW_ASSERT(l_new);
    auto l_side = l_sides.begin();
    for (tw::ConnectionCircle* const l_cc : l_new->get_ccs()) {
      if (l_side == l_sides.end()) break;
      tw::ConnectionCircle* const l_target = *l_side++;
      if (l_target) connect(p_doc, l_target, l_cc, l_asked);
    }
  }

 private:
  // Joins the two; a refusal asks once per elbow whether to go on.
  static void connect(hostkit::Doc& p_doc, tw::ConnectionCircle* p_c1, tw::ConnectionCircle* p_c2,
                      bool& p_asked) {
    // p_asked is shared by both sides of an elbow, so after one "yes" further refusals pass
    // silently and those ends stay unlinked. Any other answer ends the command.
    try {
      tw::connectCircles(p_doc, p_c1, p_c2, false);
    } catch (tw::ImpossibleConnectionException const&) {
      if (p_asked) return;
      p_asked = true;
      if (RhinoYesNoMessageBox(
              L"Failure when trying to reconnect elements.\n\nDo you want to continue ?",
              L"Question", 5, 32) != 1)
        hostkit::endCommand(CRhinoCommand::failure);
    }
  }

  // The circle that must meet the new elbow's circle at the old circle's place.
  tw::ConnectionCircle* adjustSide(hostkit::Doc& p_doc, tw::ConnectionCircle* p,
                                   bool& p_asked) const {
    TW_ASSERT(a_object);
    TW_ASSERT(p->isLinked());
    // From here on the old elbow is no longer joined on this side; the result is the neighbour's
    // own circle.
    tw::ConnectionCircle* const l_neighbour = p->disconnect(p_doc);
    int const l_layer = l_neighbour->layerIndex();
    double const l_tol = actualOptions::Tolerance::Absolute();
    tw::ConnectionCircle* l_return = nullptr;
    if (tw::PipeUD* const l_pipe = dynamic_cast<tw::PipeUD*>(l_neighbour->get_element())) {
      tw::ConnectionCircle* const l_far = l_neighbour->otherCC();
      // The far side is released too, because the pipe is replaced and not resized; whatever was
      // linked there is joined again below.
      tw::ConnectionCircle* const l_beyond = l_far->isLinked() ? l_far->disconnect(p_doc) : nullptr;
      // Uses the pipe's present length, so changes at both of its ends add up: 200 with a_delta 50
      // becomes 150, then 100 when the elbow at the other end is changed. With a_delta -50 it
      // grows to 250.
      double const l_length = l_pipe->length() - a_delta;
      // A pipe used up by the change is dropped, and the circle linked beyond it becomes the one
      // to meet the new elbow.
      if (std::fabs(l_length) < l_tol) {
        p_doc.deleteObject(l_pipe->get_owner());
        l_return = l_beyond;
      } else {
        // The new pipe is laid from the far end, which must not move, back towards the elbow. The
        // far circle faces outwards, hence the flip. The front circle of the new pipe is then the
        // far end and the back one the elbow's side.
        nominalSize::Circle l_start = l_far->circle;
        l_start.flip();
        pipingStandard::pipe::Class const* const l_class = l_pipe->get_pipeClass();
        TW_ASSERT(l_class);
        tw::PipeUD* const l_newPipe =
            tw::PipeUD::Get(tw::Pipe::addPipe(p_doc, l_start, l_length, l_layer, *l_class));
        TW_ASSERT(l_newPipe);
        p_doc.deleteObject(l_pipe->get_owner());
        tw::PipingElementUD::CCs const l_ccs = l_newPipe->get_ccs();
        // Not routed through connect: a refusal here asks nothing and reaches the handler in run,
        // which ends the command.
        if (l_beyond) tw::connectCircles(p_doc, l_beyond, l_ccs.front(), false);
        l_return = l_ccs.back();
      }
    } else {
      // isFeasible has already refused a longer elbow next to anything but a pipe.
      TW_ASSERT(a_delta < ON_ZERO_TOLERANCE);
      // With an old length of 150 and a new one of 100, a filler of 50 grows out of the neighbour
      // along its normal, so its circle is not flipped here. A gap below the tolerance gets no
      // filler, and the neighbour meets the elbow directly.
      if (a_delta <= -l_tol) {
        // The filler follows the pipe class tied to the new elbow class, with the default class as
        // fallback.
        pipingStandard::pipe::Class* l_class = a_class->pipeClass();
        if (!l_class) l_class = pipingStandard::pipe::Class::Default();
        TW_ASSERT(l_class);
        l_class->get(l_neighbour->circle.a_nd);
        tw::PipeUD* const l_filler = tw::PipeUD::Get(
            tw::Pipe::addPipe(p_doc, l_neighbour->circle, -a_delta, l_layer, *l_class));
        TW_ASSERT(l_filler);
        tw::PipingElementUD::CCs const l_ccs = l_filler->get_ccs();
        connect(p_doc, l_neighbour, l_ccs.front(), p_asked);
        l_return = l_ccs.back();
      } else {
        l_return = l_neighbour;
      }
    }
    TW_ASSERT(l_return);
    return l_return;
  }

  // These two belong together: apply redirects both to the duplicate.
  CRhinoObject const* a_object;
  tw::PipingElementUD* a_ud;
  double a_oldLength;
  elbow::Class* a_class;
  nominalSize::Key a_nd;
  double a_delta;
};

}  // namespace

// A run has two phases. First the elbows, the class and the complete plan are settled and every
// pipe is checked; only then are elements replaced, so a change refused during planning leaves the
// network as it was.
class ChangeElbows : public tw::ScriptCommand {
 public:
  explicit ChangeElbows(char const* p_id) : tw::ScriptCommand(p_id, names::ChangeElbows) {}
  ~ChangeElbows() override = default;

 private:
  typedef std::list<CRhinoObject const*> Elbows;
  typedef std::deque<ElbowChange> Plan;

  void run(bool) override;
  // A profile without the entry is no error: the option keeps its current value.
  void load(hostkit::ProfileContext& p_context) override {
    bool l_value = a_wholePipeline.value();
    try {
      p_context.load(g_wholePipelineKey, l_value);
      a_wholePipeline.set(l_value);
    } catch (hostkit::MissingProfileEntry const&) {
    }
  }
  void save(hostkit::ProfileContext& p_context) override {
    p_context.save(g_wholePipelineKey, a_wholePipeline.value());
  }

  Elbows chooseElbows();
  static elbow::Class* chooseClass(elbow::Class::KeysAndAngles const& p_keys,
                                   std::set<pipingStandard::pipe::Class*> const& p_pipeClasses);
  static Plan planChanges(Elbows const& p_elbows, elbow::Class* p_class,
                          Shortenings& p_shortenings);
  static bool checkShortenings(Shortenings const& p_shortenings);

  // Lives in the command object, so the mode last used is offered again at the next run.
  deducedVariable::s<bool> a_wholePipeline{false};
};

// Elbows selected beforehand win, and the picker is then not shown at all.
ChangeElbows::Elbows ChangeElbows::chooseElbows() {
  Elbows l_elbows = tw::selectedElbows();
  if (!l_elbows.empty()) return l_elbows;
  ElbowPicker l_picker(get_doc(), a_wholePipeline);
  // Without candidates the result is set to 1, the same as Enter, and the empty choice is reported
  // below.
  int const l_result = l_picker.hasCandidates() ? l_picker.pick(L"Choose elbows to change.") : 1;
  switch (l_result) {
    case 0:
      // endCommand must not return; otherwise control would fall into the next case.
      hostkit::endCommand(CRhinoCommand::cancel);
    case 1:
      // Enter is accepted only after a pick, so an empty set here means there was nothing to
      // designate.
      if (l_picker.chosen().empty()) {
        hostkit::alert(L"No pipeline found.");
        hostkit::endCommand(CRhinoCommand::failure);
      }
      break;
    // A point ended the pick: a whole pipeline was taken, or the last candidate was used up.
    case 4:
      break;
    default:
      TW_ASSERT(0);
  }
  // In document order.
  for (tw::PipingObjectIt<tw::PipingElementUD> l_it(0); l_it.get_object(); l_it.next())
    if (l_picker.chosen().count(l_it.get_object())) l_elbows.push_back(l_it.get_object());
  return l_elbows;
}

void ChangeElbows::run(bool) {
  hostkit::Doc& l_doc = get_doc();
  Elbows const l_elbows = chooseElbows();
  l_doc.unselectAll();
  TW_ASSERT(!l_elbows.empty());
  // Both collections narrow the list of classes: the pipe classes met at either end of the elbows,
  // and for each nominal size the bend angles that a new class has to offer.
  std::set<pipingStandard::pipe::Class*> l_pipeClasses;
  elbow::Class::KeysAndAngles l_keys;
  for (CRhinoObject const* const l_object : l_elbows) {
    tw::PipingElementUD const* const l_ud = tw::PipingElementUD::Get(l_object);
    TW_ASSERT(l_ud);
    for (tw::ConnectionCircle const* const l_circle : l_ud->ccs())
      if (tw::ConnectionCircle const* const l_partner = l_circle->get_opposite())
        if (pipingStandard::pipe::Class* const l_class = l_partner->get_element()->pipeClass())
          l_pipeClasses.insert(l_class);
    double l_angle = 0.0;
    if (tw::ElbowUD const* const l_elbow = dynamic_cast<tw::ElbowUD const*>(l_ud)) {
      l_angle = l_elbow->angle();
    } else {
      ::component::Component const* const l_cUD = elbowComponent(l_ud);
      TW_ASSERT(l_cUD);
      l_angle = tw::extend::ElbowComponent::Get().angle(l_cUD);
    }
    l_keys[l_ud->ccs().front()->circle.a_nd].insert(l_angle);
  }
  elbow::Class* const l_class = chooseClass(l_keys, l_pipeClasses);
  TW_ASSERT(!l_elbows.empty());
  Shortenings l_shortenings;
  Plan l_plan = planChanges(l_elbows, l_class, l_shortenings);
  // An empty plan means planChanges refused an elbow and has told the designer. It is tested first
  // because the shortenings are then incomplete.
  if (l_plan.empty() || !checkShortenings(l_shortenings))
    hostkit::endCommand(CRhinoCommand::failure);
  {
    hostkit::DrawingOff const l_drawing(l_doc, true);
    // Shared by all the changes, so that each one knows which objects were already duplicated by
    // those before it.
    std::set<ON_UUID> l_done;
    try {
      for (ElbowChange& l_change : l_plan) l_change.apply(l_doc, l_done);
    } catch (tw::ImpossibleConnectionException const&) {
      l_doc.unselectAll();
      hostkit::endCommand(CRhinoCommand::failure);
    }
  }
  l_doc.unselectAll();
}

elbow::Class* ChangeElbows::chooseClass(
    elbow::Class::KeysAndAngles const& p_keys,
    std::set<pipingStandard::pipe::Class*> const& p_pipeClasses) {
  elbow::Class const* const l_default = elbow::Class::WithDefault::Default();
  std::set<std::wstring> const l_compatible =
      elbow::Class::compatibleClasses(p_keys, p_pipeClasses);
  // Ends here, so the dialog is never opened with an empty list.
  if (l_compatible.empty()) {
    hostkit::alert(L"No elbow class is compatible with the chosen elbows.");
    hostkit::endCommand(CRhinoCommand::failure);
  }
  std::list<std::wstring> const l_names(l_compatible.begin(), l_compatible.end());
  std::list<std::wstring> l_recent;
  // The default class, when there is one, is passed to the dialog as the recent choice.
  if (l_default) l_recent.push_back(l_default->id());
  gui::ListDialog::Chosen l_chosen;
  try {
    l_chosen =
        gui::ListDialog::choose(L"Choose new elbow class", l_names, l_recent, true, boost::none);
  } catch (gui::ListDialog::Cancel const&) {
    hostkit::endCommand(CRhinoCommand::cancel);
  }
  TW_ASSERT(l_chosen.size() == 1);
  return elbow::Class::Registry::Get_Instance(*l_chosen.front());
}

// All or nothing: the first elbow that cannot be changed empties the plan, even if those before it
// were feasible. The amounts already added to p_shortenings stay there.
ChangeElbows::Plan ChangeElbows::planChanges(Elbows const& p_elbows, elbow::Class* p_class,
                                             Shortenings& p_shortenings) {
  Plan l_plan;
  for (CRhinoObject const* const l_object : p_elbows) {
    ElbowChange l_change(l_object, p_class);
    if (!l_change.isFeasible(p_shortenings)) {
      hostkit::alert(L"Impossible change");
      l_plan.clear();
      break;
    }
    l_plan.push_back(l_change);
  }
  return l_plan;
}

// Catches what isFeasible cannot see elbow by elbow. A pipe of 50 between two elbows that each
// need 30 passes both single tests, but the total of 60 exceeds it by 10, and that is the length
// reported.
bool ChangeElbows::checkShortenings(Shortenings const& p_shortenings) {
  double const l_tol = actualOptions::Tolerance::Absolute();
  for (auto const& l_entry : p_shortenings) {
    tw::PipeUD const* const l_data = l_entry.first;
    TW_ASSERT(l_data);
    double const l_excess = l_entry.second - l_data->length();
    // An excess within the tolerance is let through, so a pipe may be used up completely.
    if (l_excess > l_tol) {
      ON_wString l_message;
      l_message.Format(L"A pipe is too short ; its length misses %f.", l_excess);
      hostkit::alert(static_cast<wchar_t const*>(l_message));
      return false;
    }
  }
  return true;
}

namespace {
// Rhino tells commands apart by their UUID, so this one must stay unique and unchanged.
ChangeElbows g_changeElbows("C03C27AE-7F6F-4C5A-959E-76369E9E2D93");
}  // namespace

}  // namespace commands

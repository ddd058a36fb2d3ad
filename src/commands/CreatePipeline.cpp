/*
 * Runs one drawing session from pick to finished pipes. The run makes a picker, lets the user draw
 * a polyline into it, and then builds from what the picker holds, so the picker must outlive all
 * three steps. Building first swaps the network objects met at the ends for duplicates, then
 * creates the new pipes, and only then joins both ends, because joining can replace pipes and
 * leave earlier circle pointers stale. Failures leave as host command exceptions after drawing is
 * switched on again. The angle and axis-line choices are members of the single command object, and
 * load and save carry them through the profile.
 */
#include "CreatePipeline.h"

#include <list>
#include <set>
#include <stdexcept>
#include <vector>

#include <settingskit/actualOptions.h>

#include "AngleValues.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "Pipe.h"
#include "PipingElementUD.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "component/Model.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "hostkit/ProfileContext.h"
#include "hostkit/alert.h"
#include "info/PipeInfo.h"
#include "nominalSize/Key.h"
#include "pipe/Class.h"
#include "pipeline/Picker.h"
#include "pipeline/Settings.h"
#include "tapping/Tapping.h"
#include "tracekit/File.h"

namespace commands {

using tw::ConnectionCircle;

namespace {
// Profile entry names shared by load and save. Changing one makes values stored under the old name
// read as missing.
wchar_t const g_angleValues[] = L"angle values";
wchar_t const g_defaultDN[] = L"default DN";

logging::trace::File& trace() { return logging::trace::File::Get_Instance(); }

// The other circle of a pipe (only pipes merge); none for other elements.
ConnectionCircle* otherOfPipe(ConnectionCircle const* p_circle) {
  return p_circle->get_element()->isPipe() ? p_circle->otherCC() : nullptr;
}

// Compares owner ids, not pointers, to tell whether two circles sit on the same object. The
// tapping code uses it to notice that both ends of the new pipeline meet one pipe.
bool sameOwner(ConnectionCircle const* p_a, ConnectionCircle const* p_b) {
  return p_a->get_element()->get_ownerId() == p_b->get_element()->get_ownerId();
}

// The circle of the same index on the duplicate of its owner's assembly.
void duplicate(ConnectionCircle*& p_circle, hostkit::Doc& p_doc, std::set<ON_UUID>& p_done) {
  p_circle = p_circle->duplicateOwner(p_doc, &p_done);
}

// Changes the tapping object itself. The ends share it with the picker through a shared pointer,
// so the picker's tapping also refers to the duplicate afterwards.
void duplicate(tw::tapping::Tapping& p_tapping, hostkit::Doc& p_doc, std::set<ON_UUID>& p_done) {
  p_tapping.setPipeEnd(p_tapping.pipeEnd()->duplicateOwner(p_doc, &p_done));
}
}  // namespace

CreatePipeline::CreatePipeline()
    : tw::ScriptCommand("C7081A5C-0EF5-48CF-8651-A6B5E863A2EC", names::CreatePipeline) {}

CreatePipeline::~CreatePipeline() = default;

void CreatePipeline::Ends::replaceByDuplicates(hostkit::Doc& p_doc) {
  // One set serves both ends. If the start and the end lie on the same pipe, the second call must
  // find the first duplicate instead of making another, or the two ends would be joined to
  // different copies.
  std::set<ON_UUID> l_done;
  if (a_startCC) {
    duplicate(a_startCC, p_doc, l_done);
    TW_ASSERT(!a_startTapping);
  } else if (a_startTapping) {
    duplicate(*a_startTapping, p_doc, l_done);
  }
  if (a_endCC) {
    duplicate(a_endCC, p_doc, l_done);
    TW_ASSERT(!a_endTapping);
  } else if (a_endTapping) {
    duplicate(*a_endTapping, p_doc, l_done);
  }
}

int CreatePipeline::Ends::layerIndex() const {
  // A circle takes precedence over a tapping, and -1 stands for an end that meets nothing.
  int const l_return = a_startCC        ? a_startCC->layerIndex()
                       : a_startTapping ? a_startTapping->layerIndex()
                                        : -1;
  int const l_tmp = a_endCC        ? a_endCC->layerIndex()
                    : a_endTapping ? a_endTapping->layerIndex()
                                   : -1;
  // One end without a layer leaves the decision to the other: -1 and 4 give 4, while -1 and -1
  // give -1, which makes the caller fall back to the current layer. Two ends that both have a
  // layer must agree, so 4 and 7 trip the assertion.
  if (l_return == -1) return l_tmp;
  if (l_tmp == -1) return l_return;
  TW_ASSERT(l_return == l_tmp);
  return l_return;
}

void CreatePipeline::Ends::connectTapping(tw::tapping::Tapping& p_tapping,
                                          ConnectionCircle* p_newEnd,
                                          ConnectionCircle*& p_oppositeCC, hostkit::Doc& p_doc) {
  // Kept because creating the tapping replaces the tapped pipe by two pieces; the comparisons
  // below need the circle as it was before that.
  ConnectionCircle* const l_oldTappedEnd = p_tapping.pipeEnd();
  // Where the opposite circle lies on the tapped pipe, told before the pipe is replaced.
  bool const l_onTappedEnd = p_oppositeCC == l_oldTappedEnd;
  bool const l_onOtherEnd =
      p_oppositeCC && !l_onTappedEnd && sameOwner(p_oppositeCC, l_oldTappedEnd);
  // A pipe has two circles, so one that shares the owner but is not the tapped end has to be the
  // far one.
  if (l_onOtherEnd) TW_ASSERT(p_oppositeCC == l_oldTappedEnd->otherCC());
  tw::tapping::Tapping::PipeEnds l_pieces;
  ConnectionCircle* l_branch = nullptr;
  try {
    l_branch = p_tapping.create(p_doc, false, &l_pieces);
  } catch (tw::component::Model::ImportFailed const&) {
    // A failed import ends the command as a failure, with no alert from here.
    throw hostkit::CommandException(CRhinoCommand::failure);
  }
  // The first piece stands for the tapped end and the second for the far end. The reference
  // parameter writes this back into the opposite slot of the ends, which is used again when that
  // end is joined.
  if (l_onTappedEnd) p_oppositeCC = l_pieces.first;
  if (l_onOtherEnd) p_oppositeCC = l_pieces.second;
  // Must follow the two updates above. Without a new end the branch goes straight to the opposite
  // circle, which may just have moved onto one of the pieces.
  if (!p_newEnd) p_newEnd = p_oppositeCC;
  // A returned pair would mean that two pipes were merged into one; joining a tapping branch is
  // expected never to do so.
  bool const l_status = tw::connectCircles(p_doc, l_branch, p_newEnd, false).has_value();
  TW_ASSERT(!l_status);
}

// Tappings come before free circles, since creating one can move the circle held for the opposite
// end. The circle joins below then work with the updated pointers.
void CreatePipeline::Ends::connect(hostkit::Doc& p_doc, ConnectionCircle* p_first,
                                   ConnectionCircle* p_last) {
  bool l_endTappingDone = false;
  if (a_startTapping) {
    // Both tappings lie on one pipe. Creating them one after the other would leave the second
    // pointing at a pipe the first has replaced, so both are made in one call that returns the
    // start branch and the end branch.
    if (a_endTapping && sameOwner(a_startTapping->pipeEnd(), a_endTapping->pipeEnd())) {
      std::pair<ConnectionCircle*, ConnectionCircle*> l_branches;
      try {
        l_branches = a_startTapping->createWith(p_doc, *a_endTapping);
      } catch (tw::component::Model::ImportFailed const&) {
        throw hostkit::CommandException(CRhinoCommand::failure);
      }
      bool l_status = tw::connectCircles(p_doc, l_branches.first, p_first, false).has_value();
      TW_ASSERT(!l_status);
      l_status = tw::connectCircles(p_doc, l_branches.second, p_last, false).has_value();
      TW_ASSERT(!l_status);
      l_endTappingDone = true;
    } else {
      connectTapping(*a_startTapping, p_first, a_endCC, p_doc);
    }
  }
  // The start circle is passed as the opposite slot, so if it lies on the pipe tapped here it is
  // moved to the right piece before it is joined below.
  if (a_endTapping && !l_endTappingDone) connectTapping(*a_endTapping, p_last, a_startCC, p_doc);
  if (a_startCC && p_first) {
    // Both far circles are read before the join, because a merge replaces the two pipes they
    // belong to.
    ConnectionCircle* const l_startOther = otherOfPipe(a_startCC);
    ConnectionCircle* const l_firstOther = otherOfPipe(p_first);
    boost::optional<tw::CirclePair> const l_merged =
        tw::connectCircles(p_doc, a_startCC, p_first, false);
    // Both pipes were replaced by the merged one: its far circles stand for their other ends.
    if (l_merged && a_endCC) {
      // Applies when the new pipeline closes on the pipe it started from: if it starts at one end
      // of a pipe and finishes at its other end, the merge has replaced that pipe, and the end
      // circle is now the merged pipe's first circle. Likewise, a pipeline of a single pipe has
      // its last circle on the merged pipe, as the second one.
      if (a_endCC == l_startOther) a_endCC = l_merged->first;
      if (p_last == l_firstOther) p_last = l_merged->second;
    }
  }
  if (a_endCC && p_last) tw::connectCircles(p_doc, a_endCC, p_last, false);
}

std::unique_ptr<tw::pipeline::Picker> CreatePipeline::makePicker(
    hostkit::Doc& p_doc, deducedVariable::s<bool>& p_freeAngles,
    deducedVariable::s<bool>& p_keepAxisLine, bool p_scripted) {
  try {
    if (!nominalSize::Key::Default()) {
      // With no default size yet, the first known key becomes the default. An empty list is the
      // only case refused here.
      std::list<nominalSize::Key> const l_keys = nominalSize::Key::Keys();
      if (l_keys.empty()) {
        hostkit::alert(L"The default ND is not defined.");
        throw hostkit::CommandException(CRhinoCommand::failure);
      }
      nominalSize::Key::Set_Default(l_keys.front());
    }
    // Asked before the change flag is reset, because the question itself may create the piping
    // root. The answer is acted on further down, after the pipe class check, so a missing class is
    // alerted first.
    bool const l_piping = hostkit::Layer::CurrentIsPiping(p_doc);
    // A piping root made for this run is no change of the model.
    p_doc.init_hasChanged();
    if (!pipingStandard::pipe::Class::Default()) {
      hostkit::alert(L"There is no default pipe class. The creation of pipelines is impossible.");
      throw hostkit::CommandException(CRhinoCommand::failure);
    }
    std::unique_ptr<tw::pipeline::Picker> l_picker(
        new tw::pipeline::Picker(p_freeAngles, p_keepAxisLine, p_doc, p_scripted));
    l_picker->setPrompt(L"Pick first point");
    if (!l_piping) throw hostkit::CommandException(CRhinoCommand::failure);
    l_picker->a_layerIndex = p_doc.currentLayerIndex();
    return l_picker;
  } catch (std::logic_error const& l_error) {
    hostkit::alert(l_error.what());
    throw hostkit::CommandException(CRhinoCommand::failure);
  }
}

tw::pipeline::Polyline& CreatePipeline::pickPipeline(tw::pipeline::Picker& p_picker) {
  trace() << L"CreatePipeline::pickPipeline...\n";
  try {
    p_picker.getter().AcceptNothing(false);
    // A result of 0 counts as cancelled by the user, unlike the failures, which use a different
    // exit code.
    if (p_picker.pick() == 0) throw hostkit::CommandException(CRhinoCommand::cancel);
    trace() << L"deleting last elbow...\n";
    tw::pipeline::Polyline& l_polyline = p_picker.a_filletPolyline;
    // The pipeline ends straight at its last point.
    if (!l_polyline.empty()) l_polyline.a_lastVertex.value()->a_elbow.reset();
    trace() << L"last elbow deleted.\n";
    trace() << L"CreatePipeline::pickPipeline done.\n";
    // The reference points into the picker and is valid only as long as the picker is. The build
    // step reads the same polyline from the picker, so the returned value may be ignored.
    return l_polyline;
  } catch (std::logic_error const& l_error) {
    hostkit::alert(l_error.what());
    trace() << L"CreatePipeline::pickPipeline failed.\n";
    throw hostkit::CommandException(CRhinoCommand::failure);
  }
}

void CreatePipeline::build(hostkit::Doc& p_doc, tw::pipeline::Picker& p_picker) {
  Ends l_ends;
  l_ends.a_startCC = p_picker.a_startCC;
  l_ends.a_endCC = const_cast<ConnectionCircle*>(p_picker.endCircle());
  l_ends.a_startTapping = p_picker.a_startTapping;
  l_ends.a_endTapping = p_picker.a_endTapping;
  nominalSize::Key const l_key = p_picker.nd();
  pipingStandard::pipe::Class* const l_class = p_picker.a_parameters->a_pipeParam.current();
  bool const l_keepAxisLine = p_picker.a_keepAxisLine.value();
  {
    // The inner block ends the drawing pause before the redraw that follows it; a redraw inside
    // the block would come while drawing is still off.
    hostkit::DrawingOff const l_drawingOff(p_doc);
    try {
      // Has to come before anything is read from or joined to the ends, so that the layer and the
      // joins refer to the duplicates.
      l_ends.replaceByDuplicates(p_doc);
      int l_layer = l_ends.layerIndex();
      if (l_layer == -1) l_layer = p_doc.currentLayerIndex();
      info::PipeData const l_data(const_cast<pipingStandard::pipe::Pipe*>(&l_class->get(l_key)));
      tw::Pipe::RunEnds const l_run = tw::Pipe::buildFromPolyline(
          p_doc, p_picker.a_filletPolyline, l_keepAxisLine, l_key, l_layer, l_data);
      l_ends.connect(p_doc, l_run.first, l_run.second);
      p_doc.unselectAll();
    } catch (std::logic_error const& l_error) {
      hostkit::alert(l_error.what());
      throw hostkit::CommandException(CRhinoCommand::failure);
    } catch (tw::ImpossibleConnectionException const&) {
      // Impossible joins and walls that are too thick become plain command failures here, without
      // an alert from this handler.
      throw hostkit::CommandException(CRhinoCommand::failure);
    } catch (tw::Pipe::TooThick const&) {
      throw hostkit::CommandException(CRhinoCommand::failure);
    }
  }
  p_doc.redraw();
}

void CreatePipeline::run(bool p_scripted) {
  hostkit::Doc& l_doc = get_doc();
  // Declared outside the try block so that the handlers can destroy the picker before they alert
  // or redraw.
  std::unique_ptr<tw::pipeline::Picker> l_picker;
  try {
    l_picker = makePicker(l_doc, a_freeAngles, a_keepAxisLine, p_scripted);
    pickPipeline(*l_picker);
    build(l_doc, *l_picker);
  } catch (pipingStandard::pipe::Class::NotFound const&) {
    l_picker.reset();
    hostkit::alert(
        L"The current pipe class does not fit to current diameter.\n\nPlease try to change a "
        L"parameter.");
    // The exception may have come from any stage, so drawing is switched on explicitly before the
    // view is refreshed.
    l_doc.enableDrawing(true);
    l_doc.redraw();
    throw hostkit::CommandException(CRhinoCommand::failure);
  } catch (hostkit::CommandException const&) {
    l_picker.reset();
    l_doc.enableDrawing(true);
    l_doc.redraw();
    // Rethrown as it is, so the host still sees whether the run was cancelled or failed.
    throw;
  }
}

void CreatePipeline::load(hostkit::ProfileContext& p_context) {
  // The cells point at the command's own members, so loading the settings writes directly into the
  // values the next run hands to its picker.
  tw::pipeline::CommandCells const l_cells{&a_freeAngles, &a_keepAxisLine};
  // The angles, without those below the angle tolerance; 90 alone when none is left.
  std::set<float> l_angles;
  try {
    std::vector<float> l_stored;
    p_context.loadContainer(g_angleValues, l_stored);
    float const l_tolerance = static_cast<float>(actualOptions::Tolerance::Angle());
    // The set sorts and drops duplicates: stored values 90, 0, 45, 45 leave 45 and 90, given a
    // tolerance between 0 and 45.
    for (float const l_angle : l_stored)
      if (!(l_angle < l_tolerance)) l_angles.insert(l_angle);
  } catch (hostkit::MissingProfileEntry const&) {
  }
  if (l_angles.empty()) l_angles.insert(90.f);
  tw::setAngleValues(l_angles);
  try {
    int l_dn = 0;
    p_context.load(g_defaultDN, l_dn);
    nominalSize::Key::Set_Default(nominalSize::DN(static_cast<unsigned>(l_dn)));
  } catch (hostkit::MissingProfileEntry const&) {
    nominalSize::Key::Set_Default(nominalSize::Key::Default());
  }
  tw::pipeline::loadSettings(p_context, l_cells);
}

void CreatePipeline::save(hostkit::ProfileContext& p_context) {
  std::set<float> const l_angles = tw::getAngleValues();
  p_context.saveContainer(g_angleValues, std::vector<float>(l_angles.begin(), l_angles.end()));
  nominalSize::Key const l_default = nominalSize::Key::Default();
  // Without a default key the general default size is used instead. If that is 0 as well, no entry
  // is written by this call.
  unsigned const l_dn =
      l_default ? l_default.get_DN().get_val() : nominalSize::Key::DefaultDN().get_val();
  if (l_dn != 0) p_context.save(g_defaultDN, static_cast<int>(l_dn));
  tw::pipeline::saveSettings(p_context, tw::pipeline::CommandCells{&a_freeAngles, &a_keepAxisLine});
}

namespace {
// The only instance, with static storage, so the angle and axis-line choices last from one run to
// the next within a session.
CreatePipeline g_command;
}  // namespace

}  // namespace commands

#pragma once
// "TW_CreatePipeline": the command that draws a new pipeline. The pipeline picker collects the
// route, the diameter, the pipe class and how each end meets the network (a free end, a tapping
// on a pipe, or nothing); the command builds the pipes and elbows on the piping layer and joins
// the new pipeline's ends. It keeps the drawing settings among its own settings from one use of
// the host to the next.
#include <memory>

#include <boost/shared_ptr.hpp>

#include "ScriptCommand.h"
#include "deducedVariable/DeducedVariable.h"

namespace hostkit {
class Doc;
}

namespace tw {
class ConnectionCircle;
namespace pipeline {
class Picker;
class Polyline;
}  // namespace pipeline
namespace tapping {
class Tapping;
}
}  // namespace tw

namespace commands {

class CreatePipeline : public tw::ScriptCommand {
 public:
  CreatePipeline();
  ~CreatePipeline() override;

  // How the new pipeline meets the existing network at each end: a free circle or a tapping
  // on a pipe, never both at one end.
  struct Ends {
    tw::ConnectionCircle* a_startCC = nullptr;
    tw::ConnectionCircle* a_endCC = nullptr;
    boost::shared_ptr<tw::tapping::Tapping> a_startTapping;
    boost::shared_ptr<tw::tapping::Tapping> a_endTapping;

    // Every circle (or a tapping's pipe end) moved onto the duplicate of its owner; an owner
    // reached from both ends is duplicated once.
    void replaceByDuplicates(hostkit::Doc& p_doc);
    // The layer of what the ends meet; -1 when they meet nothing.
    int layerIndex() const;
    // Joins the new pipeline's first and last circles to what its ends meet.
    void connect(hostkit::Doc& p_doc, tw::ConnectionCircle* p_first, tw::ConnectionCircle* p_last);
    // Creates the tapping and joins its branch to the new end (the opposite end's circle when
    // there is none). A circle of the opposite slot on the tapped pipe moves onto the piece
    // that now stands for it.
    static void connectTapping(tw::tapping::Tapping& p_tapping, tw::ConnectionCircle* p_newEnd,
                               tw::ConnectionCircle*& p_oppositeCC, hostkit::Doc& p_doc);
  };

  // The picker of one run on the current piping layer, with the default diameter and pipe
  // class. Refusals are alerted and end with hostkit::CommandException 3.
  static std::unique_ptr<tw::pipeline::Picker> makePicker(hostkit::Doc& p_doc,
                                                          deducedVariable::s<bool>& p_freeAngles,
                                                          deducedVariable::s<bool>& p_keepAxisLine,
                                                          bool p_scripted);
  // The drawn polyline, its last vertex without elbow; Escape ends with
  // hostkit::CommandException 1.
  static tw::pipeline::Polyline& pickPipeline(tw::pipeline::Picker& p_picker);
  // The pipes and elbows of the picked polyline, joined to what the picker's ends meet, with
  // drawing off; nothing left selected.
  static void build(hostkit::Doc& p_doc, tw::pipeline::Picker& p_picker);

  // The picker's "Angle" option: free (true) or locked angles.
  deducedVariable::s<bool> a_freeAngles{true};
  // The picker's "Guide" option: whether the axis line is added to the document too.
  deducedVariable::s<bool> a_keepAxisLine{false};

 private:
  void run(bool p_scripted) override;
  // "free angles", "angle values", "default DN", then the picker's settings; a missing entry
  // affects only its setting.
  void load(hostkit::ProfileContext& p_context) override;
  // The same entries; "default DN" only for a default diameter other than 0.
  void save(hostkit::ProfileContext& p_context) override;
};

}  // namespace commands

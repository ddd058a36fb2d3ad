#pragma once
// tw::ComponentInsertion: the insertion of a catalog component at a position accepted by
// tw::GetPositionOnAPipe. The constructor adds the component at the position: on a free end it
// goes on that end's layer and is joined to it, which completes the insertion; on a pipe it goes
// on the pipe's layer. connect then replaces the pipe: each end of the pipe is plugged onto the
// component's circle that faces it (through a new pipe of the old class where there is a gap),
// the pipe is taken off its pipeline label and deleted with its object label.
//
// Refused joins: "An error happened when trying to insert component into pipe" and
// hostkit::CommandException 3 from connect; from the free-end join the
// tw::ImpossibleConnectionException passes. Used once, during the commit.

#include <utility>

#include "GetPositionOnAPipe.h"

namespace tw {

// Takes the element off its pipeline label, then deletes it with its object label.
void deleteReplaced(hostkit::Doc& p_doc, PipingElementUD& p_element);

class ComponentInsertion {
 public:
  // Assertions "p_transformation.get_component()", "a_oldPipeUD", "l_new",
  // "l_trace < on::Tolerance::Absolute()".
  ComponentInsertion(hostkit::Doc& p_doc, PipelinePositionPicker::Context& p_context,
                     GetPositionOnAPipe::Transformation const& p_transformation);

  void connect(hostkit::Doc& p_doc);
  // Joins one end of the replaced pipe to the component's circle that takes its place.
  void plug(hostkit::Doc& p_doc, ConnectionCircle* p_oldPipePlug, ConnectionCircle* p_newPlug);

  CRhinoObject* newObject() const { return a_new; }

 private:
  CRhinoObject* a_pipe = nullptr;
  CRhinoObject* a_new = nullptr;
  std::pair<ConnectionCircle*, ConnectionCircle*> a_sectionEnds;
  std::pair<ConnectionCircle*, ConnectionCircle*> a_newCircles;
  PipingElementUD* a_oldPipeUD = nullptr;
};

}  // namespace tw

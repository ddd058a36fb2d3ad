#pragma once
// Selection completion: how a selection of piping elements grows along its pipelines. A step
// inserts into its output set the elements to which the selection extends from one element
// (not necessarily that element itself):
//   completeWholePipeline  every data reached through links of any class (labels too);
//   completeCoaxialSection the run that stays on the axis of the element's first circle;
//   completeSameDNsection  the run that keeps the element's one nominal size.
// The step of an option value is registered under its mode name ("NoCompletion",
// "WholePipeline", "CoaxialSection", "SameDNsection") by the commands that offer it.

#include <set>

#include <boost/function.hpp>

namespace tw {

class PipingElementUD;
class UserData;

// Elements, and the labels that whole-pipeline completion adds with them.
typedef std::set<UserData*> Elements;
typedef boost::function<void(PipingElementUD*, Elements&)> CompletionStep;

void completeWholePipeline(PipingElementUD* p_element, Elements& p_out);
// An element without circles: assertion "!l_ccs.empty()".
void completeCoaxialSection(PipingElementUD* p_element, Elements& p_out);
void completeSameDNsection(PipingElementUD* p_element, Elements& p_out);
// The step that adds nothing.
void completeNothing(PipingElementUD* p_element, Elements& p_out);

// Whether the step reaches no element outside the selection of elements (it is closed under the
// step); the labels it reaches do not count.
bool completeSelection(std::set<PipingElementUD*> const& p_selection, CompletionStep const& p_step);

}  // namespace tw

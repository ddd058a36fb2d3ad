#pragma once
// The designer's selection in the active document (normal or locked objects), read as host
// objects, piping elements, piping objects of some kinds (mask: 2 pipes, 4 elbows, 8
// components, 14 all) or connection circles, in the host's object order; counted, changed,
// deleted; the axes of the coaxial runs it holds. Widening it to whole pipelines: below.

#include <list>
#include <string>

#include <boost/function.hpp>

#include <platform/rhino.h>

namespace hostkit {
class Doc;
}

namespace tw {

class ConnectionCircle;
class PipingElementUD;

ON_SimpleArray<CRhinoObject const*> selectedObjects();
int countSelectedObjects();
// ModifyAttributes with undo, not quiet, on every selected object.
void modifySelectedAttributes(ON_3dmObjectAttributes const& p_attributes);
// Every selected object, collected first, then deleted.
void deleteSelectedObjects(hostkit::Doc& p_doc);
std::list<CRhinoObject const*> selectedPipingObjects(int p_mask);
std::list<CRhinoObject const*> selectedPipes();
std::list<CRhinoObject const*> selectedElbows();
// Assertion "l_it" when no piping object is selected.
std::list<PipingElementUD*> selectedPipingElements();
// The circles of the selected elements that the predicate accepts, each element's in port
// order.
std::list<ConnectionCircle*> selectedConnectionCircles(
    boost::function<bool(ConnectionCircle*)> const& p_predicate);
// One segment per run of selected, coaxial elements joined end to end (a lone element other
// than a pipe gives none), from its outer ends; an end joined to an elbow (or an elbow
// component) reaches that elbow's vertex, one joined to a tapping component its centre.
std::list<ON_Line> selectionAxes();

// Selects the whole pipeline (with its labels) of every selected piping object; whether one
// was selected. Other selected objects stay selected.
bool selectWholePipelines();
// The objects of the selected piping elements, once the selection is widened to whole
// pipelines; with no piping object selected, the designer first points at an end of the
// pipeline wanted (hostkit::CommandException status 1 when cancelled or without any).
std::list<CRhinoObject const*>& selectPipeline(std::list<CRhinoObject const*>& p_objects,
                                               hostkit::Doc& p_doc, std::wstring const& p_prompt);

}  // namespace tw

#pragma once
// The link classes of the plug-in, registered by id when the plug-in loads:
//   1 OLlabelLink     an object label's link to the element it names
//   2 OLelementLink   an element's link to its object label (one per element)
//   3 ConnectionCircle a port of an element, linked to a port of another (ConnectionCircle.h)
//   4 PLelementLink   an element's link to its pipeline label (one per element)
//   5 PLlabelLink     one of a pipeline label's links, one per element of the pipeline
// The plain classes carry no data of their own: chunk 1.0 { empty chunk 1.0 }. Attaching a link
// tells its owner (the class's attach callback, installed when the library loads).

#include "assembling/ConcreteObjectLink.h"

namespace tw {

class PipingElementUD;
class ObjectLabelUD;
class PipelineLabelUD;

typedef assembling::ConcreteObjectLink<ObjectLabelUD, PipingElementUD> OLlabelLink;
typedef assembling::ConcreteObjectLink<PipingElementUD, ObjectLabelUD> OLelementLink;
typedef assembling::ConcreteObjectLink<PipingElementUD, PipelineLabelUD> PLelementLink;
typedef assembling::ConcreteObjectLink<PipelineLabelUD, PipingElementUD> PLlabelLink;

// Creates the five class ids (1 to 5, in that order); a second registration throws
// instance::indexed_duplicate_key<assembling::ObjectLinkClassId, int>.
void registerLinkClassIds();
// Destroys them (the plug-in unloads).
void releaseLinkClassIds();

}  // namespace tw

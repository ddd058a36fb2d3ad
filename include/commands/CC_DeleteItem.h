#pragma once
// The check of TW_CC_DeleteItem that nothing it is to delete is placed in the document.
#include <list>

class CRhinoDoc;
namespace component {
class Component;
}

namespace commands {

// False, after the alert "At least one chosen component is used in the current document.
// Command canceled.", as soon as a placed component of the document (normal or locked, selected
// or not) uses one of the components; true otherwise.
bool checkNotPlaced(CRhinoDoc& p_doc, std::list<::component::Component*> const& p_components);

}  // namespace commands

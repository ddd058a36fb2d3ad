/*
 * Fills the caller's list with the objects that the PipingObjectIt yields, in its order, after a
 * pick in the document when selectWholePipelines() returns false. Without candidates, or on pick
 * results 0 and 1, it throws CommandException(1) and leaves the list empty.
 */
#include <memory>

#include "CCpicker.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "Selection.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"

namespace tw {

std::list<CRhinoObject const*>& selectPipeline(std::list<CRhinoObject const*>& p_objects,
                                               hostkit::Doc& p_doc, std::wstring const& p_prompt) {
  p_objects.clear();
  if (!selectWholePipelines()) {
    std::unique_ptr<CCpicker> l_picker(new CCpicker(p_doc));
    if (!l_picker->hasCandidates()) throw hostkit::CommandException(1);
    switch (l_picker->::pick::PointPicker::pick(p_prompt.c_str())) {
      case 0:
      case 1:
        throw hostkit::CommandException(1);
      case 4:
        l_picker->selectChosenPipeline();
        break;
      default:
        TW_FAIL();
    }
  }
  for (PipingObjectIt<PipingElementUD> l_it(1); l_it.get_object(); l_it.next())
    p_objects.push_back(l_it.get_object());
  return p_objects;
}

}  // namespace tw

// TW_SelectFreeEnds: the visible piping elements that have a free end become the selection;
// with piping objects selected, only those among them.
#include <vector>

#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "ScriptCommand.h"
#include "commands/Names.h"
#include "hostkit/Doc.h"

namespace commands {

class SelectFreeEnds : public tw::ScriptCommand {
 public:
  SelectFreeEnds()
      : tw::ScriptCommand("1C3DE998-056B-4525-8A23-064399A080D7", names::SelectFreeEnds) {}

 private:
  void run(bool) override {
    // Flags: 1 selected, 2 visible.
    bool const l_selection = tw::PipingObjectIt<tw::PipingElementUD>(3).get_object() != nullptr;
    std::vector<CRhinoObject*> l_kept;
    for (tw::PipingObjectIt<tw::PipingElementUD> l_it(l_selection ? 3 : 2); l_it.get_object();
         l_it.next())
      if (l_it.get_ud()->hasFreeCC()) l_kept.push_back(l_it.get_object());
    hostkit::Doc& l_doc = get_doc();
    l_doc.unselectAll();
    for (CRhinoObject* l_object : l_kept) l_object->Select(true, true, true, false);
    l_doc.redraw();
  }
};

namespace {
SelectFreeEnds g_selectFreeEnds;
}  // namespace

}  // namespace commands

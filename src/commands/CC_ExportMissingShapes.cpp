#include "commands/CC_ExportMissingShapes.h"

#include <platform/rhino.h>

#include "commands/Names.h"
#include "common/io/UsedCatalogData.h"
#include "component/io/Component.h"
#include "component/io/Transaction.h"
#include "component/io/UsedComponents.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"

namespace commands {

namespace {

// Drawing on and the document redrawn at the end of the scope, however it is left.
class DrawingOnAfter {
 public:
  explicit DrawingOnAfter(hostkit::Doc& p_doc) : a_doc(p_doc) {}
  ~DrawingOnAfter() {
    a_doc.enableDrawing(true);
    a_doc.redraw();
  }
  DrawingOnAfter(DrawingOnAfter const&) = delete;
  DrawingOnAfter& operator=(DrawingOnAfter const&) = delete;

 private:
  hostkit::Doc& a_doc;
};

}  // namespace

CC_ExportMissingShapes::CC_ExportMissingShapes()
    : tw::ScriptCommand("F813E668-0B0F-4FEE-B7C0-F3DC7A7B80A6", names::CC_ExportMissingShapes) {}

CC_ExportMissingShapes::~CC_ExportMissingShapes() = default;

void CC_ExportMissingShapes::run(bool) {
  hostkit::Doc& l_doc = get_doc();
  DrawingOnAfter const l_on(l_doc);
  // Taken out first: a failed export records its component again, once.
  std::list<tw::component::io::Component> l_components;
  l_components.swap(a_components);
  bool l_failed = false;
  // A record whose export fails for another reason than the script is not posted again: it is
  // named.
  ::io::ItemListMessage l_dropped(::io::UsedCatalogData<::component::Component*>::ClassString());
  {
    hostkit::DrawingOff const l_off(l_doc);
    tw::component::io::Transaction l_transaction;
    for (tw::component::io::Component const& l_component : l_components) {
      try {
        tw::component::io::Component::exportShape(l_component);
      } catch (tw::component::io::Component::ExportScriptFailure const&) {
        l_failed = true;
      } catch (::io::UCDupdateFailure const& l_failure) {
        l_dropped.add(l_failure.a_description);
        l_failed = true;
      }
    }
    l_transaction.commit();
  }
  if (!l_dropped.empty()) hostkit::alert(l_dropped.text().c_str());
  if (l_failed) throw hostkit::CommandException(CRhinoCommand::failure);
}

namespace {
CC_ExportMissingShapes g_exportMissingShapes;
}  // namespace

}  // namespace commands

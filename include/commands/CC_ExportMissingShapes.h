#pragma once
// TW_CC_ExportMissingShapes: writes again the shape files of the catalog components whose shape
// export failed (tw::component::io::Component::exportShape records them here and posts the
// command, which then runs before the next command of the plug-in). The list is not saved: it
// lives as long as the plug-in is loaded.
#include <list>

#include "ScriptCommand.h"
#include "common/instance/singleton.h"
#include "component/io/Component.h"

namespace commands {

class CC_ExportMissingShapes : public tw::ScriptCommand,
                               public instance::singleton_rough<CC_ExportMissingShapes> {
 public:
  CC_ExportMissingShapes();
  ~CC_ExportMissingShapes() override;

  // The records whose export failed, in the order of the failures.
  std::list<tw::component::io::Component> a_components;

 private:
  // Exports every recorded component in order; the records that fail again are recorded once
  // more (each once), and the run then fails. Drawing is turned on and the document redrawn
  // however the run ends.
  void run(bool p_scripted) override;
};

}  // namespace commands

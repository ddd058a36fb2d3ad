// TW_RebuildPipes and TW_RebuildComponents, posted by the model-data reader to run before the
// next command of the plug-in. For now each only clears what the reader reported: the
// pipes-without-class flag, the components-without-piping-data state.
#include "Pending.h"

#include "PipeUD.h"
#include "commands/Names.h"
#include "common/instance/singleton.h"
#include "info/ComponentInfo.h"

namespace commands {

class RebuildPipes : public tw::ScriptCommand, public instance::singleton_rough<RebuildPipes> {
 public:
  RebuildPipes() : tw::ScriptCommand("03ED8036-6692-421D-916E-EF75A0696E42", names::RebuildPipes) {}

 private:
  void run(bool) override { tw::PipeUD::a_PipesWithoutClass = false; }
};

class RebuildComponents : public tw::ScriptCommand,
                          public instance::singleton_rough<RebuildComponents> {
 public:
  RebuildComponents()
      : tw::ScriptCommand("202F2A32-5891-492B-9475-8DD06F332DD5", names::RebuildComponents) {}

 private:
  void run(bool) override { info::ComponentInfo::a_MissingState = 0; }
};

namespace {
RebuildPipes g_rebuildPipes;
RebuildComponents g_rebuildComponents;
}  // namespace

tw::ScriptCommand* rebuildComponentsCommand() { return &g_rebuildComponents; }
tw::ScriptCommand* rebuildPipesCommand() { return &g_rebuildPipes; }

}  // namespace commands

// "TW_RunPostedCommands": its run does nothing, so running it runs the posted commands, which
// every command runs before its own work. The posting message names it.
#include "ScriptCommand.h"
#include "commands/Names.h"
#include "common/instance/singleton.h"

namespace commands {

class RunPostedCommands : public tw::ScriptCommand,
                          public instance::singleton_rough<RunPostedCommands> {
 public:
  RunPostedCommands()
      : tw::ScriptCommand("F9F8AB42-4B3A-4DA0-B772-AB5FF6FAEA42", names::RunPostedCommands) {
    if (!a_RunPostedCommands) a_RunPostedCommands = this;
  }
  ~RunPostedCommands() override {
    if (a_RunPostedCommands == this) a_RunPostedCommands = nullptr;
  }

 private:
  void run(bool) override {}
};

namespace {
RunPostedCommands g_command;
}  // namespace

}  // namespace commands

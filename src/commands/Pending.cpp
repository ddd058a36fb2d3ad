// The commands whose work is not built yet. Each is one static object of its own class; a
// command leaves this file when its work is built.
#include "Pending.h"

#include "commands/Names.h"
#include "common/instance/singleton.h"
#include "hostkit/Command.h"

namespace commands {

PendingCommand::PendingCommand(char const* p_id, wchar_t const* p_englishName,
                               wchar_t const* p_part)
    : tw::ScriptCommand(p_id, p_englishName), a_Part(p_part) {}

void PendingCommand::run(bool) {
  RhinoApp().Print(L"%ls is not available yet: %ls are not built.\n", name(), a_Part);
  throw hostkit::CommandException(CRhinoCommand::failure);
}

namespace {

wchar_t const g_pipeline[] = L"the pipeline commands";

// A pipeline command.
template <wchar_t const* Name>
class Pipeline : public PendingCommand {
 public:
  explicit Pipeline(char const* p_id) : PendingCommand(p_id, Name, g_pipeline) {}
};

}  // namespace

// The classes the other parts of the plug-in name; single-instance ones are registered.
class ReplaceDiameters : public Pipeline<names::ReplaceDiameters> {
  using Pipeline::Pipeline;
};

namespace {
ReplaceDiameters g_replaceDiameters("FFFD85FB-6376-43E6-A995-C8ED6F3C9332");
}  // namespace

}  // namespace commands

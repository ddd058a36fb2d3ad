// TW_SelectWholePipeline: the selection widened to the whole pipelines of its piping objects.
#include "ScriptCommand.h"
#include "Selection.h"
#include "commands/Names.h"
#include "hostkit/Doc.h"

namespace commands {

class SelectWholePipeline : public tw::ScriptCommand {
 public:
  SelectWholePipeline()
      : tw::ScriptCommand("86CBE025-D83D-4F21-BA06-536C7E0D32F8", names::SelectWholePipeline) {}

 private:
  void run(bool) override {
    tw::selectWholePipelines();
    get_doc().redraw();
  }
};

namespace {
SelectWholePipeline g_selectWholePipeline;
}  // namespace

}  // namespace commands

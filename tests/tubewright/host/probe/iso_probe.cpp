// The probe's command for failures inside the isometric drawing command:
//   TWP_RefuseSorting      appends a sorter that throws "sorting refused" to the process-wide
//                          objects sorter; prints "sorting refused from now on"
#include <stdexcept>

#include "attribute/sdk/ObjectsSorter.h"
#include "hostkit/ScriptCommand.h"
#include "piping_probe.h"

namespace piping_probe {
namespace {

class RefuseSortingCommand : public hostkit::ScriptCommand {
 public:
  RefuseSortingCommand() : hostkit::ScriptCommand(commandId(0x57, 1), L"TWP_RefuseSorting") {}

 private:
  void run(bool) override {
    attribute::sdk::ObjectsSorter::Push_Sorter([](attribute::sdk::ObjectsSorter::Objects&) {
      throw std::runtime_error("sorting refused");
    });
    print("sorting refused from now on");
  }
} g_refuseSorting;

}  // namespace
}  // namespace piping_probe

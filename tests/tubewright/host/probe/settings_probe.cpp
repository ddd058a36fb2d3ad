// The pipeline picker's settings through the host:
//
//   PF_PickerSettings snap     the allowed snaps typed at their prompt, then "snap mode N"
//   PF_PickerSettings offset   the "OffsetParameters" prompt, then
//                              "offset on|off axis A negate 0|1 gap G"
#include <platform/rhino.h>

#include "SnapMode.h"
#include "pipeline/Settings.h"
#include "piping_probe.h"

namespace {

using namespace piping_probe;

class PickerSettingsCommand : public PipingCommand {
 public:
  PickerSettingsCommand() : PipingCommand(L"PF_PickerSettings", 0x4A) {}

 private:
  void run(CRhinoDoc&, hostkit::Doc&) override {
    std::wstring const l_what = getString();
    if (l_what == L"snap") {
      tw::pipeline::chooseSnaps(true);
      print("snap mode " + std::to_string(tw::snapMode()));
    } else if (l_what == L"offset") {
      bool const l_on = tw::pipeline::editOffsetParameters();
      print(std::string("offset ") + (l_on ? "on" : "off") + " axis " +
            std::to_string(tw::pipeline::offsetAxis()) + " negate " +
            (tw::pipeline::offsetNegate() ? "1" : "0") + " gap " + text(tw::pipeline::offsetGap()));
    }
  }
} g_pickerSettings;

}  // namespace

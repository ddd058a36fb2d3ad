// The probe's update-actions command:
//   TWP_ChooseUpdateActions "FLAGS"   runs the update-actions dialog with the allowed actions of
//                                     the five kinds (five digits, "03006"); prints "chosen A B C
//                                     D E", "chosen none" (no list) or "cancelled"
// Failures print "error ..." and fail.
#include <list>
#include <string>

#include "piping_probe.h"
#include "usedCatalogData/chooseUCDactions.h"

namespace piping_probe {
namespace {

struct ChooseUpdateActionsCommand : PipingCommand {
  ChooseUpdateActionsCommand() : PipingCommand(L"TWP_ChooseUpdateActions", 0) {}
  ON_UUID CommandUUID() override {
    ON_UUID l_id = commandId(1);
    l_id.Data4[6] = 0x26;
    return l_id;
  }
  void run(CRhinoDoc&, hostkit::Doc&) override {
    std::list<unsigned char> l_allowed;
    for (wchar_t const l_digit : getString())
      l_allowed.push_back(static_cast<unsigned char>(l_digit - L'0'));
    boost::optional<std::list<int>> const l_chosen =
        tw::usedCatalogData::chooseUpdateActions(L"", l_allowed);
    if (!l_chosen) {
      print("cancelled");
      return;
    }
    std::string l_text = "chosen";
    for (int const l_action : *l_chosen) l_text += " " + std::to_string(l_action);
    print(l_chosen->empty() ? "chosen none" : l_text);
  }
} g_chooseUpdateActions;

}  // namespace
}  // namespace piping_probe

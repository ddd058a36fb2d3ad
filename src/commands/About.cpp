// TW_About: the version of the plug-in, in an alert.
#include <string>

#include "ScriptCommand.h"
#include "commands/Names.h"
#include "hostkit/alert.h"

namespace commands {

class About : public tw::ScriptCommand {
 public:
  About() : tw::ScriptCommand("401BFA06-BB25-4289-8960-5F4F455EEEAE", names::About) {}

 private:
  // The flag is ignored, so the alert also appears in a scripted run.
  void run(bool) override {
    std::wstring const l_text = std::wstring(L"Tubewright Plug-in \nVersion: ") + L"1.2.8" +
                                L"\nRevision: " + std::to_wstring(1) + L"\nDate: " + L"17/02/2017" +
                                L"\n" + L"https://tubewright.org";
    hostkit::alert(l_text.c_str());
  }
};

namespace {
// The one instance of the command; its constructor hands the id and the name to the base class.
About g_about;
}  // namespace

}  // namespace commands

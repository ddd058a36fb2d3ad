// A loadable library holding one user-data class record.
#include <platform/on/object.h>

namespace {
class PlugInData : public ON_UserData {
  ON_OBJECT_DECLARE(PlugInData);

 public:
  bool GetDescription(ON_wString& p_text) override {
    p_text = L"Plug-in data";
    return true;
  }
};
}  // namespace

ON_OBJECT_IMPLEMENT(PlugInData, ON_UserData, "640E433F-CABD-47D1-AE84-16EC029DCEFB")

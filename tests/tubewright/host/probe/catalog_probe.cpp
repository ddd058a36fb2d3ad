// The probe's component catalog commands:
//   TWP_Catalog        prints "family NAME COUNT" per family, then "component ID STEREOTYPE..."
//                      per component, in name order
//   TWP_SaveCatalog    saves the catalog where it was read; prints "saved"
// Failures print "error ..." and fail.
#include <platform/rhino.h>

#include <exception>
#include <string>

#include "common/core/TW_error.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"

namespace {

ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x0E, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

class CatalogCommand : public CRhinoCommand {
 public:
  CatalogCommand(const wchar_t* p_name, unsigned char p_id)
      : a_name(p_name), a_id(commandId(p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }
  const wchar_t* EnglishCommandName() override { return a_name; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    try {
      run();
      return success;
    } catch (TW_error::TW_Exception const& l_error) {
      RhinoApp().Print(L"error %ls\n", l_error.message().c_str());
    } catch (std::exception const& l_error) {
      RhinoApp().Print("error %s\n", l_error.what());
    }
    return failure;
  }

 protected:
  virtual void run() = 0;

 private:
  const wchar_t* a_name;
  ON_UUID a_id;
};

struct ListCommand : CatalogCommand {
  ListCommand() : CatalogCommand(L"TWP_Catalog", 1) {}
  void run() override {
    for (auto const& l_family : component::Family::Get_Instances())
      RhinoApp().Print(L"family %ls %d\n", l_family.first.c_str(),
                       static_cast<int>(l_family.second->itemList().size()));
    for (auto const& l_entry : component::Component::Get_Instances()) {
      std::wstring l_line = L"component " + l_entry.first;
      for (auto const* l_stereotype : l_entry.second->get_stereotypes())
        l_line += L" " + l_stereotype->get_name();
      RhinoApp().Print(L"%ls\n", l_line.c_str());
    }
  }
} g_list;

struct SaveCommand : CatalogCommand {
  SaveCommand() : CatalogCommand(L"TWP_SaveCatalog", 2) {}
  void run() override {
    tw::component::io::saveCatalog(tw::component::io::componentsFilePath());
    RhinoApp().Print("saved\n");
  }
} g_save;

}  // namespace

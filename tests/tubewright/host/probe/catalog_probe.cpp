// The probe's component catalog commands:
//   TWP_Catalog        prints "family NAME COUNT" per family, then "component ID STEREOTYPE..."
//                      per component, in name order
//   TWP_SaveCatalog    saves the catalog where it was read; prints "saved"
//   TWP_ChooseFamilies                    prints "family NAME" per family chosen
//   TWP_ChooseComponents "FAMILY"         prints "component ID" per component chosen
//   TWP_ChooseComponentOrFamily "FAMILY"  the same
//   TWP_ChooseComponent                   prints "component ID" or "component none"
//   TWP_EndCatalog     no catalog is active any more (the families stay); prints "ended catalog"
// The choosers are scripted in the "-" form. A command ended by a chooser prints "ended
// STATUS"; other failures print "error ..." and fail.
#include <platform/rhino.h>

#include <exception>
#include <list>
#include <stdexcept>
#include <string>

#include "common/core/TW_error.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/io/Choosers.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"

namespace {

// The ids differ only in their last byte, so each command in this file needs its own number.
ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x0E, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

// Base of the commands below: a subclass supplies run(), and RunCommand turns the way it ends into
// a printed line and a command result. A subclass can therefore simply throw to report a failure.
class CatalogCommand : public CRhinoCommand {
 public:
  // Keeps the pointer to the name, not a copy, so the text must live as long as the command; the
  // string literals passed below do.
  CatalogCommand(const wchar_t* p_name, unsigned char p_id)
      : a_name(p_name), a_id(commandId(p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }
  const wchar_t* EnglishCommandName() override { return a_name; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    try {
      // The flag is the opposite of interactive: a command run in its scripted form passes true,
      // which the choosers receive.
      run(!p_context.IsInteractive());
      return success;
    } catch (hostkit::CommandException const& l_ended) {
      RhinoApp().Print("ended %d\n", l_ended.status);
      // Status 1 is reported as a cancel and any other status as a failure, so "ended 1" and
      // "ended 2" give different results to the caller.
      return l_ended.status == 1 ? cancel : failure;
    } catch (component::Family::ComponentLookupFailure const&) {
      // Handlers are tried from top to bottom, so this specific one has to stay ahead of the
      // general ones to keep its own text.
      RhinoApp().Print("error no such component\n");
    } catch (TW_error::TW_Exception const& l_error) {
      RhinoApp().Print(L"error %ls\n", l_error.message().c_str());
    } catch (std::exception const& l_error) {
      RhinoApp().Print("error %s\n", l_error.what());
    }
    // Reached after any of the three "error" handlers; the chooser's ending has already returned
    // above.
    return failure;
  }

 protected:
  virtual void run(bool p_scripted) = 0;

 private:
  const wchar_t* a_name;
  ON_UUID a_id;
};

struct ListCommand : CatalogCommand {
  ListCommand() : CatalogCommand(L"TWP_Catalog", 1) {}
  void run(bool) override {
    for (auto const& l_family : component::Family::Get_Instances())
      RhinoApp().Print(L"family %ls %d\n", l_family.first.c_str(),
                       static_cast<int>(l_family.second->itemList().size()));
    // Each component's stereotypes are gathered into one line first, so that a component takes
    // exactly one line of output even when it has none.
    for (auto const& l_entry : component::Component::Get_Instances()) {
      std::wstring l_line = L"component " + l_entry.first;
      for (auto const* l_stereotype : l_entry.second->get_stereotypes())
        l_line += L" " + l_stereotype->get_name();
      // The line is passed as an argument and not as the format, so a percent sign in an id or a
      // stereotype name is printed as it is.
      RhinoApp().Print(L"%ls\n", l_line.c_str());
    }
  }
} g_list;

struct SaveCommand : CatalogCommand {
  SaveCommand() : CatalogCommand(L"TWP_SaveCatalog", 2) {}
  void run(bool) override {
    // Writes to the path that componentsFilePath() gives at this moment. The confirmation follows
    // the call, so an exception while saving prints the error line in its place.
    tw::component::io::saveCatalog(tw::component::io::componentsFilePath());
    RhinoApp().Print("saved\n");
  }
} g_save;

struct EndCatalogCommand : CatalogCommand {
  EndCatalogCommand() : CatalogCommand(L"TWP_EndCatalog", 0x20) {}
  void run(bool) override {
    // Deletes the object itself instead of going through a closing call. Deleting a null pointer
    // has no effect in C++, so the confirmation alone does not prove that a catalog was there.
    delete tw::component::Catalog::_Instance();
    RhinoApp().Print("ended catalog\n");
  }
} g_endCatalog;

// Shared by the choosers that return a list; an empty list prints nothing at all.
void printComponents(std::list<component::Component*> const& p) {
  for (component::Component const* l_component : p)
    RhinoApp().Print(L"component %ls\n", l_component->get_id().c_str());
}

// Reads the family name from the command's input. Any result other than a string, such as a
// cancel, becomes "error no family" and a failed command, not an "ended" line.
component::Family* typedFamily() {
  CRhinoGetString l_get;
  l_get.SetCommandPrompt(L"Family");
  if (l_get.GetString() != CRhinoGet::string) throw std::runtime_error("no family");
  return component::Family::Get_Instance(l_get.String());
}

struct ChooseFamiliesCommand : CatalogCommand {
  ChooseFamiliesCommand() : CatalogCommand(L"TWP_ChooseFamilies", 3) {}
  void run(bool p_scripted) override {
    for (component::Family const* l_family :
         tw::component::io::chooseFamilies(boost::none, p_scripted, false))
      RhinoApp().Print(L"family %ls\n", l_family->get_name().c_str());
  }
} g_chooseFamilies;

struct ChooseComponentsCommand : CatalogCommand {
  ChooseComponentsCommand() : CatalogCommand(L"TWP_ChooseComponents", 4) {}
  void run(bool p_scripted) override {
    // The family is read before the chooser starts, so a script must give its name ahead of the
    // chooser's answers.
    component::Family const* const l_family = typedFamily();
    printComponents(tw::component::io::chooseComponents(*l_family, boost::none, p_scripted, false));
  }
} g_chooseComponents;

struct ChooseComponentOrFamilyCommand : CatalogCommand {
  ChooseComponentOrFamilyCommand() : CatalogCommand(L"TWP_ChooseComponentOrFamily", 5) {}
  void run(bool p_scripted) override {
    component::Family const* const l_family = typedFamily();
    printComponents(tw::component::io::chooseComponentOrFamily(*l_family, p_scripted));
  }
} g_chooseComponentOrFamily;

struct ChooseComponentCommand : CatalogCommand {
  ChooseComponentCommand() : CatalogCommand(L"TWP_ChooseComponent", 6) {}
  void run(bool p_scripted) override {
    // This chooser works from the current layer, hence the need for an active document; without
    // one the command prints "error no document" and fails.
    CRhinoDoc* const l_doc = RhinoApp().ActiveDoc();
    if (!l_doc) throw std::runtime_error("no document");
    hostkit::Doc l_wrapped(*l_doc);
    component::Component const* const l_component =
        tw::component::io::chooseComponent(l_wrapped.currentLayer(), p_scripted);
    // A null result is a normal outcome and still prints a line, "component none", unlike the list
    // choosers, which stay silent when nothing was chosen.
    RhinoApp().Print(L"component %ls\n", l_component ? l_component->get_id().c_str() : L"none");
  }
} g_chooseComponent;

}  // namespace

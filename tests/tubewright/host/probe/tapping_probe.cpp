// The probe's tapping commands (strings quoted, numbers as numbers):
//   TWP_TappingClass CLASS DN...   a pipe class of those sizes of "ASME/Sch40", with its
//                                  automatic tapping class and tapping builder
//   TWP_Tappings                   prints "tapping ID" per tapping class, then "default ID"
//   TWP_BuildAll CLASS             the builder of the class builds every component
//   TWP_Generate CLASS MAIN BRANCH DEGREES   one component of the automatic class
//   TWP_Family CLASS               prints "item KEYS-ASTER" per component of the family of the
//                                  automatic class, then "items N consistent|inconsistent"
//   TWP_Tube X Y Z NX NY NZ DN LENGTH CLASS   a tube of the class; prints "tube #SERIAL"
//   TWP_TappingAngles "ID" MAIN BRANCH        prints "angles DEGREES..." of the tapping class's
//                                             table for the sizes
// Failures print "error ..." (a script error: its report, line by line) and fail.
#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "../../../support/FollowDocument.h"
#include "AdditionDetector.h"
#include "Pipe.h"
#include "TappingBuilder.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/TappingComponent.h"
#include "hostkit/App.h"
#include "hostkit/Doc.h"
#include "nominalSize/Units.h"
#include "on/Uuid.h"
#include "pipe/Class.h"
#include "tapping/AutomaticClass.h"

namespace {

using pipingStandard::pipe::Class;

// Only the last byte varies, so p_n must be different for each command in this file: 1 gives an id
// ending in 0C 01, 7 one ending in 0C 07.
ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x0C, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

// Anything but typed text at the prompt, such as a cancel, throws; RunCommand then prints "error
// no text" and the command fails. getNumber works the same way for numbers.
std::wstring getString() {
  CRhinoGetString l_get;
  l_get.SetCommandPrompt(L"Text");
  if (l_get.GetString() != CRhinoGet::string) throw std::runtime_error("no text");
  return l_get.String();
}

double getNumber() {
  CRhinoGetNumber l_get;
  l_get.SetCommandPrompt(L"Number");
  if (l_get.GetNumber() != CRhinoGet::number) throw std::runtime_error("no number");
  return l_get.Number();
}

// The cast drops any fraction before the lookup, so 50.9 is looked up as DN 50.
nominalSize::Key getKey() {
  return nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(getNumber())));
}

Class* getClass() { return Class::Registry::Get_Instance(getString()); }

// Base of the commands below. A derived class supplies run(), which reads its own inputs from the
// prompts in order and reports trouble by throwing; RunCommand turns that into printed lines and a
// result.
class TappingCommand : public CRhinoScriptCommand {
 public:
  // The name is kept as a pointer, not copied, so it must outlive the command; the string literals
  // passed below do.
  TappingCommand(const wchar_t* p_name, unsigned char p_id)
      : a_name(p_name), a_id(commandId(p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }
  const wchar_t* EnglishCommandName() override { return a_name; }
  // Success is returned only when run() comes back without throwing. Each handler prints and falls
  // through to the failure at the end. The handler for std::exception stays last, because an
  // earlier one would also catch any specific type derived from it and lose its message.
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    try {
      twtest::followDocument(p_context.m_doc);
      hostkit::Doc l_doc(p_context.m_doc);
      run(l_doc);
      return success;
    } catch (hostkit::App::ScriptError const& l_error) {
      std::wstring const l_report = l_error.report();
      std::size_t l_start = 0;
      // Prints one "error" line per line of the report. For "a\nb" (size 3) the first pass prints
      // "a" and moves to 2, the second prints "b" and moves to 4, which ends the loop. An empty
      // report still prints one bare "error" line, because the test is <= and not <.
      while (l_start <= l_report.size()) {
        // On the last line find returns npos; min cuts it to the size, so that the l_start
        // computed from it passes the end instead of wrapping to 0.
        std::size_t const l_end = std::min(l_report.find(L'\n', l_start), l_report.size());
        RhinoApp().Print(L"error %ls\n", l_report.substr(l_start, l_end - l_start).c_str());
        l_start = l_end + 1;
      }
    } catch (component::ComponentAlreadyExisting const&) {
      RhinoApp().Print("error the family has that component\n");
    } catch (tw::AdditionDetector::SeveralObjectsAdded const&) {
      RhinoApp().Print("error several objects added\n");
    } catch (Class::NotFound const&) {
      RhinoApp().Print("error the pipe class lacks the size\n");
    } catch (TW_error::TW_Exception const& l_error) {
      RhinoApp().Print(L"error %ls\n", l_error.expression().c_str());
    } catch (std::exception const& l_error) {
      RhinoApp().Print("error %s\n", l_error.what());
    }
    return failure;
  }
  virtual void run(hostkit::Doc& p_doc) = 0;

 private:
  const wchar_t* a_name;
  ON_UUID a_id;
};

struct TappingClassCommand : TappingCommand {
  TappingClassCommand() : TappingCommand(L"TWP_TappingClass", 1) {}
  void run(hostkit::Doc&) override {
    Class* const l_class = new Class(getString());
    Class const* const l_source = Class::Registry::Get_Instance(L"ASME/Sch40");
    // Reads sizes until the prompt returns something other than a number. Unlike getNumber, that
    // ends the list without an error.
    for (;;) {
      CRhinoGetNumber l_get;
      l_get.SetCommandPrompt(L"DN");
      // Lets a bare Enter finish the list.
      l_get.AcceptNothing(true);
      if (l_get.GetNumber() != CRhinoGet::number) break;
      nominalSize::Key const l_key =
          nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(l_get.Number())));
      // Only the diameter is taken over from the source class, so a size typed here has to exist
      // there too.
      l_class->add(l_key, l_source->get(l_key).a_diameter);
    }
    // Made after the loop, so both are constructed on a class that already has its sizes. The
    // pointers are dropped here; later commands reach the objects through instanceFor with the
    // same pipe class.
    new tw::tapping::AutomaticClass(l_class);
    new tw::TappingBuilder(l_class);
  }
} g_tappingClass;

struct TappingsCommand : TappingCommand {
  TappingsCommand() : TappingCommand(L"TWP_Tappings", 2) {}
  void run(hostkit::Doc&) override {
    for (auto const& l_entry : tw::tapping::Class::Registry::Get_Instances())
      RhinoApp().Print(L"tapping %ls\n", l_entry.first.c_str());
    tw::tapping::Class const* const l_default = tw::tapping::Class::Default();
    RhinoApp().Print(L"default %ls\n", l_default ? l_default->id().c_str() : L"none");
  }
} g_tappings;

struct BuildAllCommand : TappingCommand {
  BuildAllCommand() : TappingCommand(L"TWP_BuildAll", 3) {}
  void run(hostkit::Doc& p_doc) override {
    // The typed class needs a builder already, such as the one TWP_TappingClass makes.
    tw::TappingBuilder::instanceFor(getClass())->buildAll(p_doc);
  }
} g_buildAll;

struct GenerateCommand : TappingCommand {
  GenerateCommand() : TappingCommand(L"TWP_Generate", 4) {}
  void run(hostkit::Doc& p_doc) override {
    tw::tapping::AutomaticClass const* const l_class =
        tw::tapping::AutomaticClass::instanceFor(getClass());
    nominalSize::Key const l_main = getKey();
    nominalSize::Key const l_branch = getKey();
    // Typed in degrees, passed on in radians: 90 becomes about 1.5708.
    double const l_angle = getNumber() * ON_PI / 180.0;
    component::Component const* const l_made =
        l_class->createComponent(l_main, l_branch, l_angle, p_doc, on::Uuid::Create());
    RhinoApp().Print(L"generated %ls\n", l_made->idString().c_str());
  }
} g_generate;

struct FamilyCommand : TappingCommand {
  FamilyCommand() : TappingCommand(L"TWP_Family", 5) {}
  void run(hostkit::Doc&) override {
    std::wstring const l_name = tw::tapping::AutomaticClass::instanceFor(getClass())->familyName();
    // A family that does not exist counts as empty and consistent, so the command can run before
    // any component has been made.
    if (!component::Family::Has_Instance(l_name)) {
      RhinoApp().Print("items 0 consistent\n");
      return;
    }
    component::Family const* const l_family = component::Family::Get_Instance(l_name);
    bool l_consistent = true;
    std::size_t l_count = 0;
    for (component::Component* const l_item : l_family->itemList()) {
      ++l_count;
      component::Family::AsterKey const l_key(l_item->get_aster());
      // An item passes when the family finds it under its own sizes and aster key, returns that
      // very object, and the item has the builder registered under the family's name and the
      // tapping stereotype. One failure makes the whole result inconsistent; later items are still
      // printed and counted.
      l_consistent = l_consistent && l_family->has_item(l_item->get_nds(), l_key) &&
                     l_family->get_item({l_item->get_nds(), l_key}) == l_item &&
                     l_item->get_automaticBuilder() ==
                         component::Builder::Get_Instance(l_family->get_name()) &&
                     l_item->owns_stereotype(&tw::extend::TappingComponent::Get());
      RhinoApp().Print(L"item %ls\n", l_item->idString().c_str());
    }
    RhinoApp().Print(L"items %d %ls\n", static_cast<int>(l_count),
                     l_consistent ? L"consistent" : L"inconsistent");
  }
} g_family;

struct TubeCommand : TappingCommand {
  TubeCommand() : TappingCommand(L"TWP_Tube", 6) {}
  void run(hostkit::Doc&) override {
    ON_3dPoint l_at;
    // The point and the normal are read as six separate numbers, one prompt each, not as two
    // points.
    for (int l_i = 0; l_i < 3; ++l_i) l_at[l_i] = getNumber();
    ON_3dVector l_normal;
    for (int l_i = 0; l_i < 3; ++l_i) l_normal[l_i] = getNumber();
    // Size and length are read into locals first because C++ does not fix the order in which call
    // arguments are evaluated. getClass() is the only prompt left inside the call, so the class is
    // always asked for last.
    nominalSize::Key const l_key = getKey();
    double const l_length = getNumber();
    CRhinoObject const* const l_tube = tw::Pipe::addTube(
        nominalSize::Circle(ON_Plane(l_at, l_normal), l_key), l_length, *getClass());
    RhinoApp().Print(L"tube #%u\n", l_tube->RuntimeSerialNumber());
  }
} g_tube;

struct TappingAnglesCommand : TappingCommand {
  TappingAnglesCommand() : TappingCommand(L"TWP_TappingAngles", 7) {}
  void run(hostkit::Doc&) override {
    tw::tapping::Class const* const l_class =
        tw::tapping::Class::Registry::Get_Instance(getString());
    nominalSize::Key const l_main = getKey();
    nominalSize::Key const l_branch = getKey();
    std::string l_line = "angles";
    for (double const l_angle : l_class->angleTable(l_main, l_branch)) {
      char l_degrees[32];
      // Rounding to six decimals removes noise from the conversion, so 45.0000000001 prints as 45.
      // %g then keeps six significant digits: 22.123456 prints as 22.1235.
      std::snprintf(l_degrees, sizeof l_degrees, " %g",
                    std::round(l_angle * 180 / ON_PI * 1e6) / 1e6);
      l_line += l_degrees;
    }
    RhinoApp().Print("%s\n", l_line.c_str());
  }
} g_tappingAngles;

}  // namespace

// Built-in editing commands: Delete, Move, Rotate, Scale, Copy, Undo, Redo, Options.
#include <platform/host/builtins.h>

#include "builtin_command.h"
#include "host_state.h"
#include "shell_directives.h"

#include <platform/host/app.h>
#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/get.h>
#include <platform/host/script.h>
#include <platform/host/viewport.h>
#include <platform/on/string.h>

#include <cmath>

namespace pf {

void rollBack(CRhinoDoc& p_doc) {
  HostState& l_state = HostState::get();
  const CRhinoUndoRecord* l_open = p_doc.CurrentUndoRecord();
  // Two tests guard the undo. A stack of exactly one means no enclosing command is running, and
  // the open record must belong to the command on top of it. If either fails, the function returns
  // without closing or undoing anything.
  if (l_state.commandStack.size() != 1 || !l_open ||
      l_open->Command() != l_state.commandStack.back())
    return;
  // The serial number is taken while the record is still open, because it is what identifies the
  // record once EndUndoRecord has run.
  const unsigned int l_serial = l_open->SerialNumber();
  p_doc.EndUndoRecord(l_serial);
  const CRhinoUndoRecord* l_last = p_doc.LastUndoRecord();
  // If the closed record was not kept, the last one belongs to an earlier command. Comparing
  // serial numbers stops that older work from being undone.
  if (!l_last || l_last->SerialNumber() != l_serial) return;  // it was empty
  p_doc.Undo(l_last);
  p_doc.ClearRedoRecords();
}

// The curves stay owned by the caller's vector, and every pointer in it must be non-null because
// each is dereferenced unchecked. An empty vector adds nothing and gives success.
CRhinoCommand::result addSelectedCurves(CRhinoDoc& p_doc,
                                        std::vector<std::unique_ptr<ON_Curve>> const& p_curves) {
  for (auto const& l_curve : p_curves) {
    CRhinoCurveObject* const l_object = p_doc.AddCurveObject(*l_curve);
    if (!l_object) {
      rollBack(p_doc);
      return CRhinoCommand::failure;
    }
    l_object->Select(true, true, true, false);
  }
  return CRhinoCommand::success;
}

namespace {

// Called once a getter has not returned the wanted kind of answer: a plain Enter becomes nothing,
// and whatever else came back counts as cancel.
CRhinoCommand::result fromGet(CRhinoGet::result p_result) {
  return p_result == CRhinoGet::nothing ? CRhinoCommand::nothing : CRhinoCommand::cancel;
}

// p_point is written even when no point was given, so callers must test the return value before
// using it. p_result lets them tell Enter from a cancel.
bool getPoint(const wchar_t* p_prompt, ON_3dPoint& p_point, CRhinoGet::result& p_result,
              bool p_acceptNothing = false) {
  CRhinoGetPoint l_get;
  l_get.SetCommandPrompt(p_prompt);
  l_get.AcceptNothing(p_acceptNothing);
  p_result = l_get.GetPoint();
  p_point = l_get.Point();
  return p_result == CRhinoGet::point;
}

// No limit or default is set, so zero and negative numbers reach the caller. p_number is
// overwritten on failure too.
bool getNumber(const wchar_t* p_prompt, double& p_number, CRhinoGet::result& p_result) {
  CRhinoGetNumber l_get;
  l_get.SetCommandPrompt(p_prompt);
  p_result = l_get.GetNumber();
  p_number = l_get.Number();
  return p_result == CRhinoGet::number;
}

// Transforms the selection in place; the results stay selected.
CRhinoCommand::result transformSelection(CRhinoDoc& p_doc, const ON_Xform& p_xform) {
  // A refused object does not stop the loop. With three selected and the second refused, the first
  // and third are still transformed and selected, and the result is failure.
  bool l_all = true;
  for (CRhinoObject* l_object : p_doc.SelectedObjects()) {
    // The last argument is true to replace the original; CopyCommand passes false to keep it.
    CRhinoObject* l_new = p_doc.TransformObject(l_object, p_xform, true);
    if (l_new)
      l_new->Select(true, true, true, true);
    else
      l_all = false;
  }
  return l_all ? CRhinoCommand::success : CRhinoCommand::failure;
}

class DeleteCommand : public BuiltIn {
 public:
  DeleteCommand() : BuiltIn(L"Delete", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0011") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    // The selection is copied into a local list first, since deleting objects changes what is
    // selected.
    std::vector<CRhinoObject*> l_selected = l_doc.SelectedObjects();
    if (l_selected.empty()) return nothing;
    for (CRhinoObject* l_object : l_selected) l_doc.DeleteObject(l_object);
    return success;
  }
};

class MoveCommand : public BuiltIn {
 public:
  MoveCommand() : BuiltIn(L"Move", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0012") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    if (l_doc.SelectedObjects().empty()) return nothing;
    ON_3dPoint l_from, l_to;
    CRhinoGet::result l_result;
    if (!getPoint(L"Point to move from", l_from, l_result)) return fromGet(l_result);
    if (!getPoint(L"Point to move to", l_to, l_result)) return fromGet(l_result);
    ON_Xform l_xform;
    // Only the difference of the two points matters: from (1,2,0) to (4,2,5) shifts everything by
    // (3,0,5).
    l_xform.Translation(l_to - l_from);
    return transformSelection(l_doc, l_xform);
  }
};

class RotateCommand : public BuiltIn {
 public:
  RotateCommand() : BuiltIn(L"Rotate", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0013") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    if (l_doc.SelectedObjects().empty()) return nothing;
    ON_3dPoint l_centre;
    double l_degrees = 0;
    CRhinoGet::result l_result;
    if (!getPoint(L"Center of rotation", l_centre, l_result)) return fromGet(l_result);
    if (!getNumber(L"Angle or first reference point", l_degrees, l_result))
      return fromGet(l_result);
    ON_Xform l_xform;
    // The angle is typed in degrees and converted, so 90 becomes pi/2. The axis runs through the
    // chosen centre along the z axis of the active viewport's construction plane, so the same
    // input can turn objects differently in another viewport.
    l_xform.Rotation(l_degrees * ON_PI / 180.0, activeViewport().ConstructionPlane().zaxis,
                     l_centre);
    return transformSelection(l_doc, l_xform);
  }
};

class ScaleCommand : public BuiltIn {
 public:
  ScaleCommand() : BuiltIn(L"Scale", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0014") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    if (l_doc.SelectedObjects().empty()) return nothing;
    ON_3dPoint l_origin;
    double l_factor = 1;
    CRhinoGet::result l_result;
    if (!getPoint(L"Origin point", l_origin, l_result)) return fromGet(l_result);
    if (!getNumber(L"Scale factor or first reference point", l_factor, l_result))
      return fromGet(l_result);
    // Refuses zero, which would collapse the objects onto the origin, and NaN, for which both
    // comparisons are false. Negative factors pass: -1 reflects each point through the origin.
    if (!(l_factor > 0) && !(l_factor < 0)) return failure;
    ON_Xform l_xform;
    l_xform.Scale(l_origin, l_factor);
    return transformSelection(l_doc, l_xform);
  }
};

class CopyCommand : public BuiltIn {
 public:
  CopyCommand() : BuiltIn(L"Copy", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0015") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    // The sources are fixed before the loop, so each round copies the originals and not the copies
    // made in earlier rounds.
    std::vector<CRhinoObject*> l_sources = l_doc.SelectedObjects();
    if (l_sources.empty()) return nothing;
    ON_3dPoint l_from;
    CRhinoGet::result l_result;
    if (!getPoint(L"Point to copy from", l_from, l_result)) return fromGet(l_result);
    std::vector<CRhinoObject*> l_copies;
    for (;;) {
      ON_3dPoint l_to;
      if (!getPoint(L"Point to copy to. Press Enter when done", l_to, l_result, true)) {
        // Enter is the normal way out of the loop; other answers that are not points end the
        // command as cancelled.
        if (l_result != CRhinoGet::nothing) return cancel;
        break;
      }
      ON_Xform l_xform;
      // Each displacement is measured from the first point, not from the previous target. From 0,
      // targets 1 and 3 on one axis give copies shifted by 1 and 3, not 1 and 4.
      l_xform.Translation(l_to - l_from);
      for (CRhinoObject* l_source : l_sources) {
        CRhinoObject* l_copy = l_doc.TransformObject(l_source, l_xform, false);
        if (!l_copy) {
          RhinoApp().Print(L"An object could not be copied.\n");
          // Takes back the copies of earlier rounds as well as those of this one, within the
          // limits rollBack sets.
          rollBack(l_doc);
          return failure;
        }
        l_copies.push_back(l_copy);
      }
    }
    if (l_copies.empty()) return nothing;
    // The selection passes from originals to copies only after the last round, so an early exit
    // does not reach this step.
    l_doc.UnselectAll();
    for (CRhinoObject* l_copy : l_copies) l_copy->Select(true, true, true, true);
    return success;
  }
};

class UndoCommand : public BuiltIn {
 public:
  // The false turns off undo recording for this command, as for Redo, since stepping through the
  // history must not become an entry in it.
  UndoCommand() : BuiltIn(L"Undo", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0016", false) {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    if (!p_context.Document()->Undo(nullptr)) {
      RhinoApp().Print(L"Nothing to undo.\n");
      return nothing;
    }
    return success;
  }
};

class RedoCommand : public BuiltIn {
 public:
  RedoCommand() : BuiltIn(L"Redo", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0017", false) {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    return p_context.Document()->Redo() ? success : nothing;
  }
};

// Takes "AbsoluteTolerance=T" and "AngleTolerance=DEG" tokens beside the options.
class UnitsGetter : public CRhinoGetOption {
 public:
  enum class Field {
    None,
    Absolute,
    Angle,
  };
  // Both members are meaningful only after GetOption has returned number, which is how acceptToken
  // reports a tolerance.
  Field field = Field::None;
  double value = 0;

 protected:
  // For example, "_AngleTolerance=1" gives Field::Angle, value 1 and the result number. The value
  // is kept in degrees here; OptionsCommand converts it.
  result acceptToken(const std::wstring& p_token) override {
    std::wstring l_token = p_token;
    if (!l_token.empty() && l_token[0] == L'_') l_token.erase(0, 1);
    const std::size_t l_eq = l_token.find(L'=');
    // Tokens without "=" go to the base class unchanged, with their underscore, so ordinary
    // options still work.
    if (l_eq == std::wstring::npos) return CRhinoGetOption::acceptToken(p_token);
    const std::wstring l_name = l_token.substr(0, l_eq);
    double l_value = 0;
    // Written as !(l_value >= 0) so that NaN is refused along with negative values; zero is
    // accepted.
    if (!parseNumber(l_token.substr(l_eq + 1), l_value) || !(l_value >= 0)) return no_result;
    if (ON_wString(l_name.c_str()).EqualNoCase(L"AbsoluteTolerance"))
      field = Field::Absolute;
    else if (ON_wString(l_name.c_str()).EqualNoCase(L"AngleTolerance"))
      field = Field::Angle;
    else
      return no_result;
    value = l_value;
    return number;
  }
};

// Scripted edits collect in a local copy of the units and reach the document in a single call at
// the end, so cancelling midway changes nothing there.
class OptionsCommand : public BuiltIn {
 public:
  OptionsCommand() : BuiltIn(L"Options", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0018") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    if (p_context.IsInteractive()) {
      runOptionsPages();
      return success;
    }
    {
      CRhinoGetOption l_page;
      l_page.SetCommandPrompt(L"Options page");
      l_page.AddCommandOption(CRhinoCommandOptionName(L"Units"));
      // Units is the only option added to this getter, so there is no need to check which one was
      // chosen.
      if (l_page.GetOption() != CRhinoGet::option) return cancel;
    }
    ON_3dmUnitsAndTolerances l_units = l_doc.Properties().ModelUnitsAndTolerances();
    bool l_scale = true;
    // The unit names, plural, in unit order (custom excluded).
    std::vector<std::wstring> l_names;
    std::vector<ON::unit_system> l_systems;
    for (int i = 0; i <= 25; ++i) {
      // Skipping this entry makes later list positions one less than their enum values. l_systems
      // is filled in step with l_names to map a position back to its unit.
      if (i == ON::custom_unit_system) continue;
      std::wstring l_name = ON::UnitSystemName(ON::UnitSystem(i));
      std::wstring l_word;
      // Spaces are dropped so that a name of several words becomes a single option word.
      for (wchar_t l_char : l_name)
        if (l_char != L' ') l_word += l_char;
      l_names.push_back(l_word);
      l_systems.push_back(ON::UnitSystem(i));
    }
    for (;;) {
      // A new getter is built each round so that its options show the values chosen so far.
      UnitsGetter l_get;
      l_get.SetCommandPrompt(L"Units options. Press Enter when done");
      l_get.AcceptNothing(true);
      std::vector<CRhinoCommandOptionValue> l_values;
      // Stays 0, the first entry, when the current unit is custom, since no list entry matches it.
      int l_current = 0;
      for (std::size_t i = 0; i < l_names.size(); ++i) {
        l_values.emplace_back(l_names[i].c_str());
        if (l_systems[i] == l_units.m_unit_system.m_unit_system) l_current = static_cast<int>(i);
      }
      const int l_unitsOption =
          l_get.AddCommandOptionList(CRhinoCommandOptionName(L"ModelUnits"), l_values, l_current);
      // The toggle writes straight into l_scale, so the option branch below only has to handle
      // ModelUnits.
      l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"ScaleObjects"),
                                   CRhinoCommandOptionValue(L"No"),
                                   CRhinoCommandOptionValue(L"Yes"), l_scale, &l_scale);
      const CRhinoGet::result l_result = l_get.GetOption();
      if (l_result == CRhinoGet::nothing) break;
      if (l_result == CRhinoGet::number) {
        // Tolerances arrive as number results. An angle of 1 degree is stored as about 0.01745
        // radians.
        if (l_get.field == UnitsGetter::Field::Absolute)
          l_units.m_absolute_tolerance = l_get.value;
        else
          l_units.m_angle_tolerance = l_get.value * ON_PI / 180.0;
        continue;
      }
      if (l_result != CRhinoGet::option) return cancel;
      const CRhinoCommandOption* l_option = l_get.Option();
      // The index test filters out the ScaleObjects toggle, and the check for a negative position
      // must come before the cast to an unsigned index.
      if (l_option && l_option->m_option_index == l_unitsOption &&
          l_option->m_list_option_current >= 0)
        l_units.m_unit_system.SetUnitSystem(
            l_systems[static_cast<std::size_t>(l_option->m_list_option_current)]);
    }
    // Units, tolerances and the scaling choice are applied together, so the order in which a
    // script gives them does not matter.
    return l_doc.SetModelUnitsAndTolerances(l_units, l_scale) ? success : failure;
  }
};

// These objects are built during static initialisation, whose order across source files is not
// fixed, so their constructors must not rely on globals defined elsewhere.
DeleteCommand g_delete;
MoveCommand g_move;
RotateCommand g_rotate;
ScaleCommand g_scale;
CopyCommand g_copy;
UndoCommand g_undo;
RedoCommand g_redo;
OptionsCommand g_options;

}  // namespace

}  // namespace pf

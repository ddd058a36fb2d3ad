// Built-in commands on blocks:
//
//   [!]-_Insert [_File=_No|_Yes] [_LinkMode=_Embed] "PATH|NAME" [_Block=_Yes] POINT SCALE ANGLE
//       With _File=_Yes, PATH becomes a new definition named after the file's stem ("stem",
//       "stem 01", ...) that keeps the file's units; otherwise NAME is a definition of the
//       document. One instance, scaled (Enter: 1), rotated about the construction plane's z axis
//       (degrees, Enter: 0) and translated to POINT, is added and left as the only selection.
//       An unreadable file or an unknown name fails; other link modes and _Block=_No fail as
//       unsupported.
//   -_Explode
//       Each selected instance becomes copies of its definition's objects placed by its
//       transform (user data copied and transformed, fresh ids), selected; one level deep.
#include "builtin_command.h"
#include "doc_access.h"
#include "host_state.h"

#include <platform/host/definitions.h>
#include <platform/host/events.h>
#include <platform/host/get.h>
#include <platform/host/modelfile.h>
#include <platform/host/viewport.h>
#include <platform/on/string.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace pf {

std::wstring uniqueDefinitionName(const CRhinoInstanceDefinitionTable& p_table,
                                  const std::wstring& p_stem) {
  std::wstring l_name = p_stem;
  for (int l_n = 1; p_table.FindInstanceDefinition(l_name.c_str(), false) >= 0; ++l_n) {
    wchar_t l_suffix[16];
    std::swprintf(l_suffix, sizeof l_suffix / sizeof *l_suffix, L" %02d", l_n);
    l_name = p_stem + l_suffix;
  }
  return l_name;
}

namespace {

// The name or path with its options; success with p_name, or the getter's result.
CRhinoCommand::result getSource(bool& p_file, int& p_linkMode, std::wstring& p_name) {
  for (;;) {
    PathGetter l_get;
    l_get.SetCommandPrompt(p_file ? L"File to insert" : L"Block name");
    l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"File"), CRhinoCommandOptionValue(L"No"),
                                 CRhinoCommandOptionValue(L"Yes"), p_file, &p_file);
    const std::vector<CRhinoCommandOptionValue> l_modes = {
        CRhinoCommandOptionValue(L"Embed"), CRhinoCommandOptionValue(L"EmbedAndLink"),
        CRhinoCommandOptionValue(L"Link")};
    const int l_modeOption =
        l_get.AddCommandOptionList(CRhinoCommandOptionName(L"LinkMode"), l_modes, p_linkMode);
    const CRhinoGet::result l_result = l_get.GetString();
    if (l_result == CRhinoGet::option) {
      if (l_get.Option()->m_option_index == l_modeOption)
        p_linkMode = l_get.Option()->m_list_option_current;
      continue;
    }
    if (l_result != CRhinoGet::string || !l_get.String() || !*l_get.String())
      return CRhinoCommand::cancel;
    p_name = l_get.String();
    return CRhinoCommand::success;
  }
}

// The insertion point (world), with the Block option; success, or the getter's result.
CRhinoCommand::result getInsertionPoint(bool& p_block, ON_3dPoint& p_point) {
  for (;;) {
    CRhinoGetPoint l_get;
    l_get.SetCommandPrompt(L"Insertion point");
    l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"Block"), CRhinoCommandOptionValue(L"No"),
                                 CRhinoCommandOptionValue(L"Yes"), p_block, &p_block);
    const CRhinoGet::result l_result = l_get.GetPoint();
    if (l_result == CRhinoGet::option) continue;
    if (l_result != CRhinoGet::point) return CRhinoCommand::cancel;
    p_point = l_get.Point();
    return CRhinoCommand::success;
  }
}

// A number with its default (Enter); false when cancelled.
bool getNumber(const wchar_t* p_prompt, double p_default, bool p_positive, double& p_value) {
  CRhinoGetNumber l_get;
  l_get.SetCommandPrompt(p_prompt);
  l_get.SetDefaultNumber(p_default);
  if (p_positive) l_get.SetLowerLimit(0, true);
  if (l_get.GetNumber() != CRhinoGet::number) return false;
  p_value = l_get.Number();
  return true;
}

class InsertCommand : public BuiltIn {
 public:
  InsertCommand() : BuiltIn(L"Insert", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0061") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    bool l_file = false;
    int l_linkMode = 0;
    std::wstring l_name;
    const result l_got = getSource(l_file, l_linkMode, l_name);
    if (l_got != success) return l_got;
    if (l_linkMode != 0) {
      note("Insert: only _LinkMode=_Embed is supported");
      return failure;
    }
    const int l_index =
        l_file ? insertFile(l_doc, pathText(l_name.c_str()))
               : l_doc.InstanceDefinitionTable().FindInstanceDefinition(l_name.c_str(), true);
    if (l_index < 0) {
      if (!l_file) note("Insert: no block definition is named \"" + wideToUtf8(l_name) + "\"");
      rollBack(l_doc);
      return failure;
    }
    const result l_placed = place(l_doc, l_index);
    if (l_placed != success) rollBack(l_doc);
    return l_placed;
  }

 private:
  // The file as a new definition; its index, or -1.
  static int insertFile(CRhinoDoc& p_doc, const std::string& p_path) {
    std::optional<ModelImage> l_image = readModel(p_path);
    if (!l_image) return -1;
    HostState::get().record("read " + p_path + " ok", Session::RecordKind::Message);
    const std::wstring l_path = utf8ToWide(p_path);
    bool l_complete = true;
    const int l_index =
        ModelFile::insert(*l_image, p_doc, std::filesystem::path(l_path).stem().wstring(),
                          l_path.c_str(), &l_complete);
    return l_complete ? l_index : -1;
  }

  // One instance of definition p_index, placed by the point, scale and angle asked for.
  static result place(CRhinoDoc& p_doc, int p_index) {
    bool l_block = true;
    ON_3dPoint l_point;
    const result l_got = getInsertionPoint(l_block, l_point);
    if (l_got != success) return l_got;
    if (!l_block) {
      note("Insert: only _Block=_Yes is supported");
      return failure;
    }
    double l_scale = 1;
    double l_angle = 0;
    if (!getNumber(L"Scale", 1, true, l_scale) || !getNumber(L"Rotation angle", 0, false, l_angle))
      return cancel;
    ON_Xform l_scaling;
    l_scaling.Scale(ON_3dPoint(0, 0, 0), l_scale);
    ON_Xform l_rotation;
    l_rotation.Rotation(l_angle * M_PI / 180.0, activeViewport().ConstructionPlane().zaxis,
                        ON_3dPoint(0, 0, 0));
    ON_Xform l_translation;
    l_translation.Translation(l_point - ON_3dPoint(0, 0, 0));
    p_doc.UnselectAll();
    CRhinoInstanceObject* l_instance =
        p_doc.CreateInstanceObject(p_index, l_translation * l_rotation * l_scaling);
    if (!l_instance) {
      note("Insert: the instance could not be added");
      return failure;
    }
    l_instance->Select(true, true, true, true);
    return success;
  }
};

class ExplodeCommand : public BuiltIn {
 public:
  ExplodeCommand() : BuiltIn(L"Explode", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0062") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    std::vector<CRhinoObject*> l_pieces;
    bool l_any = false;
    for (CRhinoObject* l_object : l_doc.SelectedObjects()) {
      const CRhinoInstanceObject* l_instance = CRhinoInstanceObject::Cast(l_object);
      if (!l_instance) continue;
      l_any = true;
      if (!explode(l_doc, *l_instance, l_pieces)) {
        rollBack(l_doc);
        return failure;
      }
    }
    if (!l_any) return nothing;
    for (CRhinoObject* l_piece : l_pieces) l_piece->Select(true, true, true, true);
    return success;
  }

 private:
  // The pieces of one instance added (appended to p_pieces), then the instance deleted.
  static bool explode(CRhinoDoc& p_doc, const CRhinoInstanceObject& p_instance,
                      std::vector<CRhinoObject*>& p_pieces) {
    const CRhinoInstanceDefinition* l_def = p_instance.InstanceDefinition();
    if (!l_def) {
      note("Explode: the definition of an instance is missing");
      return false;
    }
    const ON_Xform l_xform = p_instance.InstanceXform();
    for (int l_i = 0; l_i < l_def->ObjectCount(); ++l_i) {
      // Copying and transforming run the user data's code: guarded like TransformObject.
      std::unique_ptr<CRhinoObject> l_copy;
      bool l_transformed = false;
      guardedCall("Explode", [&] {
        l_copy.reset(l_def->Object(l_i)->Duplicate());
        l_transformed = l_copy && DocAccess::geometry(*l_copy) &&
                        DocAccess::geometry(*l_copy)->Transform(l_xform);
      });
      if (!l_transformed) {
        note("Explode: a piece of " + wideToUtf8(std::wstring(l_def->Name())) +
             " cannot take the instance's transform");
        return false;
      }
      ON_3dmObjectAttributes l_attributes = l_copy->Attributes();
      l_attributes.m_uuid = ON_nil_uuid;
      DocAccess::setAttributes(*l_copy, l_attributes);
      if (!p_doc.AddObject(l_copy.get())) return false;
      p_pieces.push_back(l_copy.release());
    }
    return p_doc.DeleteObject(&p_instance, true, true);
  }
};

InsertCommand g_insert;
ExplodeCommand g_explode;

}  // namespace

}  // namespace pf

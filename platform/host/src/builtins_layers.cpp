// Built-in commands on layers and grips:
//
//   -_ChangeLayer "PATH"                  moves the selected objects to the layer of that full
//                                         path ("Parent::Child"); no selection gives nothing,
//                                         an unknown path fails
//   -_ChangeLayerParent "PATH" "PARENT"   makes PARENT (a full path) the parent of the layer of
//                                         PATH, or with _None puts it at the top; an unknown
//                                         path, a parent below the layer or a parent that
//                                         already has a layer of that name fails
//   _PointsOn                             switches the grips of the selected curves and breps on
//
// The object moves are attribute changes and the new parent a layer modification: both are
// journaled and fire OnModifyObjectAttributes and LayerTableEvent(layer_modified) with the old
// settings (so the old parent id).
#include "builtin_command.h"

#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/get.h>
#include <platform/host/layer.h>
#include <platform/host/object.h>

#include <string>
#include <vector>

namespace pf {

namespace {

// The live layer of a full path ("A::B::C": each name below the one before), or -1.
int layerOfPath(const CRhinoLayerTable& p_table, const std::wstring& p_path) {
  ON_UUID l_parent = ON_nil_uuid;
  int l_found = -1;
  std::size_t l_from = 0;
  for (;;) {
    std::size_t const l_end = p_path.find(L"::", l_from);
    std::wstring const l_name = p_path.substr(l_from, l_end - l_from);
    l_found = -1;
    for (int i = 0; i < p_table.LayerCount() && l_found < 0; ++i)
      if (!p_table[i].IsDeleted() && p_table[i].m_parent_layer_id == l_parent &&
          p_table[i].m_name.Std() == l_name)
        l_found = i;
    if (l_found < 0 || l_end == std::wstring::npos) return l_found;
    l_parent = p_table[l_found].m_layer_id;
    l_from = l_end + 2;
  }
}

// A layer path answered as a string; false (with the result) when the getter ended otherwise.
bool getPath(const wchar_t* p_prompt, std::wstring& p_path, CRhinoCommand::result& p_result,
             bool* p_none = nullptr) {
  CRhinoGetString l_get;
  l_get.SetCommandPrompt(p_prompt);
  if (p_none) l_get.AddCommandOption(CRhinoCommandOptionName(L"None"));
  CRhinoGet::result const l_result = l_get.GetString();
  if (p_none && l_result == CRhinoGet::option) {
    *p_none = true;
    return true;
  }
  if (l_result != CRhinoGet::string) {
    p_result = l_result == CRhinoGet::nothing ? CRhinoCommand::nothing : CRhinoCommand::cancel;
    return false;
  }
  p_path = l_get.String();
  return true;
}

class ChangeLayerCommand : public BuiltIn {
 public:
  ChangeLayerCommand() : BuiltIn(L"ChangeLayer", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0050") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    std::wstring l_path;
    result l_result = cancel;
    if (!getPath(L"Layer to move objects to", l_path, l_result)) return l_result;
    std::vector<CRhinoObject*> const l_selected = l_doc.SelectedObjects();
    if (l_selected.empty()) return nothing;
    int const l_layer = layerOfPath(l_doc.m_layer_table, l_path);
    if (l_layer < 0) return failure;
    bool l_all = true;
    for (CRhinoObject* l_object : l_selected) {
      if (l_object->Attributes().m_layer_index == l_layer) continue;
      ON_3dmObjectAttributes l_attributes = l_object->Attributes();
      l_attributes.m_layer_index = l_layer;
      if (!l_doc.ModifyObjectAttributes(l_object, l_attributes)) l_all = false;
    }
    if (l_all) return success;
    rollBack(l_doc);
    return failure;
  }
};

class ChangeLayerParentCommand : public BuiltIn {
 public:
  ChangeLayerParentCommand()
      : BuiltIn(L"ChangeLayerParent", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0051") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoLayerTable& l_table = p_context.Document()->m_layer_table;
    std::wstring l_path, l_parentPath;
    bool l_top = false;
    result l_result = cancel;
    if (!getPath(L"Layer to move", l_path, l_result) ||
        !getPath(L"New parent layer", l_parentPath, l_result, &l_top))
      return l_result;
    int const l_layer = layerOfPath(l_table, l_path);
    int const l_parent = l_top ? -1 : layerOfPath(l_table, l_parentPath);
    if (l_layer < 0 || (!l_top && l_parent < 0)) return failure;
    ON_Layer l_settings = l_table[l_layer];
    l_settings.m_parent_layer_id = l_top ? ON_nil_uuid : l_table[l_parent].m_layer_id;
    if (l_settings.m_parent_layer_id == l_table[l_layer].m_parent_layer_id) return nothing;
    // Full paths stay unique: no other layer of that name under the new parent.
    for (int i = 0; i < l_table.LayerCount(); ++i)
      if (i != l_layer && !l_table[i].IsDeleted() &&
          l_table[i].m_parent_layer_id == l_settings.m_parent_layer_id &&
          l_table[i].m_name.Std() == l_settings.m_name.Std())
        return failure;
    // Refused for a parent below the layer.
    return l_table.ModifyLayer(l_settings, l_layer) ? success : failure;
  }
};

class PointsOnCommand : public BuiltIn {
 public:
  PointsOnCommand() : BuiltIn(L"PointsOn", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0052") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    int l_count = 0;
    for (CRhinoObject* l_object : p_context.Document()->SelectedObjects()) {
      ON_ObjectKinds::object_type const l_type = l_object->ObjectType();
      if (l_type != ON_ObjectKinds::curve_object && l_type != ON_ObjectKinds::brep_object) continue;
      l_object->EnableGrips(true);
      ++l_count;
    }
    return l_count ? success : nothing;
  }
};

ChangeLayerCommand g_changeLayer;
ChangeLayerParentCommand g_changeLayerParent;
PointsOnCommand g_pointsOn;

}  // namespace

}  // namespace pf

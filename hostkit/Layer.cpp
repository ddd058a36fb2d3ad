/*
 * Reads a host layer's name, index and ancestry from its table entry, and finds or adds child
 * layers by scanning or extending the document's layer table. Upward walks follow ParentLayer one
 * step at a time; downward ones compare parent ids over the whole table. The static methods build
 * on each other: CurrentIsPiping walks up from the current layer, asks HasPipingRoot, and calls
 * GetPipingRoot only when no root was found.
 */
#include "hostkit/Layer.h"

#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"

namespace hostkit {

namespace {
std::wstring const g_pipingRootName = L"Piping network";

bool sameName(ON_wString const& p_a, std::wstring const& p_b) {
  return std::wstring(p_a.Array()) == p_b;
}
}  // namespace

std::wstring const& Layer::PipingRootName() { return g_pipingRootName; }

Layer::operator ON_Layer() const { return ON_Layer(*a_Layer); }

ON_wString const& Layer::get_name() const { return a_Layer->LayerName(); }

int Layer::index() const { return a_Layer->LayerIndex(); }

bool Layer::has_parent() const { return a_Layer->ParentLayer(false) != nullptr; }

Layer Layer::get_parent() const {
  CRhinoLayer const* const l_return = a_Layer->ParentLayer(false);
  TW_ASSERT(l_return);
  return Layer(l_return);
}

// The name is tested on the layer and then on each ancestor, so a match at any depth counts. For
// Piping network / A / B, asking B compares B, A and then the root, and yields true.
bool Layer::isPiping() const {
  if (sameName(a_Layer->LayerName(), g_pipingRootName)) return true;
  for (CRhinoLayer const* l_parent = a_Layer->ParentLayer(false); l_parent;
       l_parent = l_parent->ParentLayer(false))
    if (sameName(l_parent->LayerName(), g_pipingRootName)) return true;
  return false;
}

void Layer::setLayer(ON_3dmObjectAttributes& p_attributes) const {
  p_attributes.m_layer_index = index();
  // In each of these enumerations the value 3 means "from parent", so the object does not take its
  // look from the layer set above.
  p_attributes.SetColorSource(static_cast<ON_ObjectKinds::object_color_source>(3));
  p_attributes.SetLinetypeSource(static_cast<ON_ObjectKinds::object_linetype_source>(3));
  p_attributes.SetMaterialSource(static_cast<ON_ObjectKinds::object_material_source>(3));
  p_attributes.SetPlotColorSource(static_cast<ON_ObjectKinds::plot_color_source>(3));
  p_attributes.SetPlotWeightSource(static_cast<ON_ObjectKinds::plot_weight_source>(3));
}

Layer Layer::addSubLayer(Doc& p_doc, std::wstring const& p_name, ON_Layer p_settings) {
  // Settings copied from another layer hold its id: the new layer gets one of its own.
  p_settings.m_layer_id = ON_nil_uuid;
  // The tree is linked by layer id, not by table index; subLayer and subLayers find the child
  // again through this field.
  p_settings.m_parent_layer_id = a_Layer->Id();
  p_settings.m_name = p_name.c_str();
  int const l_status = p_doc.layers().AddLayer(p_settings, false);
  TW_ASSERT(l_status != -1);
  // The wrapper must point at the table's entry, because p_settings is a local copy that ends with
  // this call.
  return Layer(&p_doc.layers()[l_status]);
}

boost::optional<Layer> Layer::subLayer(Doc const& p_doc, std::wstring const& p_name) const {
  CRhinoLayerTable const& l_table = p_doc.layers();
  for (int l_i = 0; l_i < l_table.LayerCount(); ++l_i) {
    CRhinoLayer const& l_layer = l_table[l_i];
    // Both tests are needed, since the same name may occur below different parents.
    if (l_layer.m_parent_layer_id == a_Layer->Id() && sameName(l_layer.LayerName(), p_name))
      return Layer(&l_layer);
  }
  return boost::none;
}

std::list<Layer> Layer::subLayers(Doc const& p_doc) const {
  std::list<Layer> l_children;
  CRhinoLayerTable const& l_table = p_doc.layers();
  for (int l_i = 0; l_i < l_table.LayerCount(); ++l_i)
    if (l_table[l_i].m_parent_layer_id == a_Layer->Id()) l_children.push_back(Layer(&l_table[l_i]));
  return l_children;
}

// Builds the path from the top down by recursion on the parent. With base A and layer A/B/C, C
// asks B, B returns "B" because its parent is the base, and the result is "B/C". The base itself
// gives an empty path; if p_base is not an ancestor, the recursion ends at the top-level layer and
// the path holds all names from there.
boost::filesystem::path Layer::relativePath(Layer const& p_base) const {
  if (index() == p_base.index()) return boost::filesystem::path();
  boost::filesystem::path const l_name(narrow(std::wstring(get_name().Array())));
  if (!has_parent()) return l_name;
  Layer const l_parent = get_parent();
  if (l_parent.index() == p_base.index()) return l_name;
  return l_parent.relativePath(p_base) / l_name;
}

// More than a query: a root found deleted is undeleted here, so a true result may come with a
// change to the document.
bool Layer::HasPipingRoot(Doc& p_doc) {
  int const l_index = p_doc.findLayer(g_pipingRootName.c_str());
  if (l_index == -1) return false;
  if (!p_doc.layers()[l_index].IsDeleted()) return true;
  bool const l_status = p_doc.layers().UndeleteLayer(l_index);
  TW_ASSERT(l_status);
  return true;
}

Layer Layer::GetPipingRoot(Doc& p_doc) {
  int l_index = p_doc.findLayer(g_pipingRootName.c_str());
  if (l_index == -1) {
    CRhinoLayerTable& l_table = p_doc.layers();
    // Passing false makes the table's own search include deleted layers, so a deleted root is
    // restored rather than a second one added under the same name.
    l_index = l_table.FindLayer(g_pipingRootName.c_str(), false);
    if (l_index == -1) {
      ON_Layer l_layer;
      l_layer.SetLayerName(g_pipingRootName.c_str());
      int const l_return = l_table.AddLayer(l_layer, false);
      TW_ASSERT(l_return != -1);
      l_index = l_return;
    } else {
      bool const l_status = l_table.UndeleteLayer(l_index);
      TW_ASSERT(l_status);
    }
  }
  return Layer(&p_doc.layers()[l_index]);
}

bool Layer::CurrentIsPiping(Doc& p_doc) {
  if (p_doc.currentLayer().isPiping()) return true;
  if (!HasPipingRoot(p_doc)) {
    // The notice tells the root is there: it stays even when the command is undone.
    bool const l_recording = p_doc.enableUndoRecording(false);
    Layer const l_root = GetPipingRoot(p_doc);
    // Must come before recording is switched back on, so that the change of current layer stays
    // out of the undo record like the creation of the root.
    p_doc.layers().SetCurrentLayerIndex(l_root.index(), false);
    p_doc.enableUndoRecording(l_recording);
    // One notice serves all calls and is deliberately not destroyed, so its hidden state lasts for
    // as long as the library is loaded.
    static HidableAlert& l_notice =
        *new HidableAlert(L"The piping root layer has been created and setted to current.");
    l_notice.show();
    return true;
  }
  // Reached when a root exists, even one just restored by HasPipingRoot; the current layer is left
  // as it was.
  alert("The current layer is not a piping layer. Command canceled.");
  return false;
}

}  // namespace hostkit

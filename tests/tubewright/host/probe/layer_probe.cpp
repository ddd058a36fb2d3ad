// The probe's layer command:
//   TWP_UseLayer "A::B"   makes the layer of that full path current, adding the layers of the
//                         path that do not exist yet; prints "layer INDEX"
// Failures print "error ..." and fail.
#include <string>

#include "hostkit/Layer.h"
#include "piping_probe.h"

namespace piping_probe {
namespace {

struct UseLayerCommand : PipingCommand {
  UseLayerCommand() : PipingCommand(L"TWP_UseLayer", 0) {}
  ON_UUID CommandUUID() override {
    ON_UUID l_id = commandId(1);
    l_id.Data4[6] = 0x25;
    return l_id;
  }
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    std::wstring const l_path = getString();
    boost::optional<hostkit::Layer> l_layer;
    for (std::size_t l_from = 0;;) {
      std::size_t const l_end = l_path.find(L"::", l_from);
      std::wstring const l_name = l_path.substr(l_from, l_end - l_from);
      boost::optional<hostkit::Layer> l_next;
      if (l_layer) {
        l_next = l_layer->subLayer(p_doc, l_name);
        if (!l_next) l_next = l_layer->addSubLayer(p_doc, l_name, ON_Layer());
      } else {
        int l_index = -1;
        CRhinoLayerTable const& l_table = p_doc.layers();
        for (int l_i = 0; l_i < l_table.LayerCount() && l_index < 0; ++l_i)
          if (!l_table[l_i].IsDeleted() && ON_UuidIsNil(l_table[l_i].m_parent_layer_id) &&
              l_table[l_i].m_name.Std() == l_name)
            l_index = l_i;
        if (l_index < 0) l_index = p_doc.addLayer(l_name.c_str());
        l_next = hostkit::Layer(&p_doc.layers()[l_index]);
      }
      l_layer = l_next;
      if (l_end == std::wstring::npos) break;
      l_from = l_end + 2;
    }
    p_doc.layers().SetCurrentLayerIndex(l_layer->index(), true);
    print("layer " + std::to_string(l_layer->index()));
  }
} g_useLayer;

}  // namespace
}  // namespace piping_probe

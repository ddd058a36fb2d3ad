#pragma once
// tw::LayerWatcher: piping objects stay on piping layers. A piping element moved to a layer
// outside the piping layers has the command undone; a move between piping layers counts as a
// manipulation (its neighbours must move too); a layer holding piping elements moved out of
// the piping layer tree has the command undone. The host's Undo is let through.

#include <platform/rhino.h>

namespace tw {

class LayerWatcher : public CRhinoEventWatcher {
 public:
  // The component shapes' block registry is emptied.
  void OnCloseDocument(CRhinoDoc& p_doc) override;
  void OnBeginCommand(const CRhinoCommand& p_command,
                      const CRhinoCommandContext& p_context) override;
  void OnModifyObjectAttributes(CRhinoDoc& p_doc, CRhinoObject& p_object,
                                const CRhinoObjectAttributes& p_oldAttributes) override;
  void LayerTableEvent(layer_event p_event, const CRhinoLayerTable& p_table, int p_layerIndex,
                       const ON_Layer* p_oldSettings) override;

 private:
  bool a_undo = false;
};

}  // namespace tw

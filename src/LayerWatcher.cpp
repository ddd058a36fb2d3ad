/*
 * Keeps piping objects on piping layers by watching events of the host. A change that would take
 * an object or its layer out of the piping layers raises an alert and sets
 * ManipulationEventWatcher::a_UndoRequested; nothing is reverted here.
 */
#include "LayerWatcher.h"

#include "ManipulationEventWatcher.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "assembling/Links.h"
#include "component/Model.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"

namespace tw {

namespace {
char const g_source[] = "src\\LayerWatcher";
}

void LayerWatcher::OnCloseDocument(CRhinoDoc&) {
  try {
    component::Model::Clear();
  } catch (...) {
    hostkit::alertFailure(g_source, __LINE__);
  }
}

void LayerWatcher::OnBeginCommand(const CRhinoCommand& p_command, const CRhinoCommandContext&) {
  // Remembered for OnModifyObjectAttributes(), which skips layer changes made by Undo; otherwise
  // taking back a move could be judged as a new one.
  a_undo = ON_wString(p_command.EnglishCommandName()) == L"Undo";
}

void LayerWatcher::OnModifyObjectAttributes(CRhinoDoc& p_doc, CRhinoObject& p_object,
                                            const CRhinoObjectAttributes& p_oldAttributes) {
  try {
    if (a_undo) return;
    int const l_layer = p_object.Attributes().m_layer_index;
    if (l_layer == p_oldAttributes.m_layer_index) return;
    PipingElementUD* const l_element = PipingElementUD::Get(&p_object);
    if (!l_element) return;
    hostkit::Doc const l_doc(p_doc);
    if (l_doc.layer(l_layer).isPiping()) {
      // A move from one layer to another piping layer is allowed, but the element is recorded as
      // manipulated.
      assembling::recordManipulated(l_element);
      return;
    }
    hostkit::alert("You have tried to move a piping object to a non piping layer.");
    ManipulationEventWatcher::a_UndoRequested = true;
  } catch (...) {
    hostkit::alertFailure(g_source, __LINE__);
  }
}

void LayerWatcher::LayerTableEvent(layer_event p_event, const CRhinoLayerTable& p_table,
                                   int p_layerIndex, const ON_Layer* p_oldSettings) {
  if (p_event != layer_modified || !p_oldSettings) return;
  try {
    if (hostkit::Layer(&p_table[p_layerIndex]).isPiping()) return;
    // The former parent comes from the old settings. If it is gone or was not a piping layer, the
    // layer did not leave the piping tree by this change.
    int const l_parent = p_table.FindLayer(p_oldSettings->ParentLayerId(), true);
    if (l_parent < 0 || !hostkit::Layer(&p_table[l_parent]).isPiping()) return;
    // The layer has just left the piping layer tree.
    PipingObjectIt<PipingElementUD> l_it(0, p_layerIndex);
    // One piping object on the layer is enough to refuse the change.
    if (!l_it.get_object()) return;
    hostkit::alert("The layer holds piping objects: it cannot leave the piping layers.");
    ManipulationEventWatcher::a_UndoRequested = true;
  } catch (...) {
    hostkit::alertFailure(g_source, __LINE__);
  }
}

}  // namespace tw

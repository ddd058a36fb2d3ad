// The journal's records and actions.
#include "doc_access.h"

#include <platform/host/events.h>

#include <string>

// A null description is stored as an empty string, because the text member cannot be built from
// null.
CRhinoUndoRecord::CRhinoUndoRecord(unsigned int p_serial, const wchar_t* p_description,
                                   const CRhinoCommand* p_command)
    : a_serial(p_serial),
      a_description(p_description ? p_description : L""),
      a_command(p_command) {}

CRhinoUndoRecord::~CRhinoUndoRecord() = default;

// The record takes ownership of the action and keeps the actions in the order they arrive.
void CRhinoUndoRecord::append(std::unique_ptr<pf::UndoAction> p_action) {
  a_actions.push_back(std::move(p_action));
}

namespace pf {
namespace {

std::string serialText(const CRhinoObject& p_object) {
  return "#" + std::to_string(p_object.RuntimeSerialNumber());
}

// Journals an object's addition. Undo only flags the object as deleted and does not destroy it, so
// redo can bring back the same object. The action holds a reference, hence the object must outlive
// it.
class AddAction : public UndoAction {
 public:
  explicit AddAction(CRhinoObject& p_object) : a_object(p_object) {}
  void undo(CRhinoDoc& p_doc) override {
    // The flag changes before the event goes out, so a watcher finds the object already in its new
    // state.
    DocAccess::setDeleted(a_object, true);
    Events::deleteObject(p_doc, a_object);
  }
  void redo(CRhinoDoc& p_doc) override {
    DocAccess::setDeleted(a_object, false);
    Events::unDeleteObject(p_doc, a_object);
  }
  std::string describe() const override { return "add " + serialText(a_object); }

 private:
  CRhinoObject& a_object;
};

// Delete (p_delete) or undelete of an object.
class DeleteAction : public UndoAction {
 public:
  // p_delete tells what redo does, and undo does the reverse. An action made with true therefore
  // deletes on redo and undeletes on undo.
  DeleteAction(CRhinoObject& p_object, bool p_delete) : a_object(p_object), a_delete(p_delete) {}
  void undo(CRhinoDoc& p_doc) override { apply(p_doc, !a_delete); }
  void redo(CRhinoDoc& p_doc) override { apply(p_doc, a_delete); }
  std::string describe() const override {
    return (a_delete ? "delete " : "undelete ") + serialText(a_object);
  }

 private:
  void apply(CRhinoDoc& p_doc, bool p_delete) {
    // An undeleted object holds its slot again, even one its replacement took meanwhile.
    if (!p_delete) DocAccess::putBack(p_doc, a_object);
    // Follows putBack, so the object is in its slot again before it counts as live and before
    // watchers hear of it.
    DocAccess::setDeleted(a_object, p_delete);
    if (p_delete)
      Events::deleteObject(p_doc, a_object);
    else
      Events::unDeleteObject(p_doc, a_object);
  }
  CRhinoObject& a_object;
  bool a_delete;
};

// Journals one object taking another's place. Both objects stay referenced whichever of them is
// live, and undo and redo are the same swap with the two exchanged. If #7 was replaced by #9, undo
// calls swap(#9, #7) and redo swap(#7, #9).
class ReplaceAction : public UndoAction {
 public:
  ReplaceAction(CRhinoObject& p_old, CRhinoObject& p_new) : a_old(p_old), a_new(p_new) {}
  void undo(CRhinoDoc& p_doc) override { swap(p_doc, a_new, a_old); }
  void redo(CRhinoDoc& p_doc) override { swap(p_doc, a_old, a_new); }
  std::string describe() const override {
    return "replace " + serialText(a_old) + " by " + serialText(a_new);
  }

 private:
  // p_out leaves the slot, p_in comes back into it.
  static void swap(CRhinoDoc& p_doc, CRhinoObject& p_out, CRhinoObject& p_in) {
    // The slot and both flags are settled before the first event, so no watcher sees two live
    // objects or none. The events then follow in a fixed order: the replacement as a whole, the
    // deletion of the outgoing object, the return of the incoming one.
    DocAccess::putBack(p_doc, p_in);
    DocAccess::setDeleted(p_in, false);
    DocAccess::setDeleted(p_out, true);
    Events::replaceObject(p_doc, p_out, p_in);
    Events::deleteObject(p_doc, p_out);
    Events::unDeleteObject(p_doc, p_in);
  }
  CRhinoObject& a_old;
  CRhinoObject& a_new;
};

// Journals a change of an object's attributes by value: the states before and after are copied
// into the action, so later edits of the caller's originals do not alter what undo or redo
// restores.
class AttributesAction : public UndoAction {
 public:
  AttributesAction(CRhinoObject& p_object, const ON_3dmObjectAttributes& p_old,
                   const ON_3dmObjectAttributes& p_new)
      : a_object(p_object), a_old(p_old), a_new(p_new) {}
  void undo(CRhinoDoc& p_doc) override { apply(p_doc, a_old); }
  void redo(CRhinoDoc& p_doc) override { apply(p_doc, a_new); }
  std::string describe() const override { return "attributes " + serialText(a_object); }

 private:
  void apply(CRhinoDoc& p_doc, const ON_3dmObjectAttributes& p_attributes) {
    // Copied before the change, because the event reports the former attributes and the object no
    // longer has them by then.
    CRhinoObjectAttributes l_before = a_object.Attributes();
    DocAccess::setAttributes(a_object, p_attributes);
    // An object that comes back in a mode other than normal, hidden or locked for instance, must
    // not remain selected. This happens before the event, so watchers see the final selection.
    if (p_attributes.Mode() != ON_ObjectKinds::normal_object) a_object.Select(false);
    Events::modifyObjectAttributes(p_doc, a_object, l_before);
  }
  CRhinoObject& a_object;
  ON_3dmObjectAttributes a_old;
  ON_3dmObjectAttributes a_new;
};

// Journals the addition of a layer. Between undo and redo the action owns the layer in a_layer;
// while the layer is in the table, the table owns it.
class LayerAddAction : public UndoAction {
 public:
  explicit LayerAddAction(int p_index) : a_index(p_index) {}
  // The added layer leaves the table (kept here for a redo); it must be the last one.
  void undo(CRhinoDoc& p_doc) override {
    CRhinoLayerTable& l_table = p_doc.m_layer_table;
    // The pop takes the last layer, so the added one must be last: index 3 needs a count of 4.
    // With a later layer behind it, that one would be removed instead. In that case nothing
    // happens and no event is sent, and a_layer stays empty, so a following redo does nothing
    // either.
    if (l_table.LayerCount() != a_index + 1) return;
    // Sent while the layer is still in the table, since watchers get only the table and an index,
    // and after the pop that index would lead nowhere.
    Events::layerTableEvent(CRhinoEventWatcher::layer_deleted, l_table, a_index, nullptr);
    a_layer = DocAccess::popLayer(l_table);
  }
  void redo(CRhinoDoc& p_doc) override {
    // Without a successful undo there is no layer to put back.
    if (!a_layer) return;
    CRhinoLayerTable& l_table = p_doc.m_layer_table;
    // Appending restores the old index only if the table is as long as the undo left it. The event
    // comes afterwards, the reverse of undo, so that a_index already leads to the layer.
    DocAccess::appendLayer(l_table, std::move(a_layer));
    Events::layerTableEvent(CRhinoEventWatcher::layer_added, l_table, a_index, nullptr);
  }
  std::string describe() const override { return "layer add " + std::to_string(a_index); }

 private:
  int a_index;
  std::unique_ptr<CRhinoLayer> a_layer;
};

// Journals a change of a layer's settings as two full copies, and finds the layer by index when it
// is applied.
class LayerModifyAction : public UndoAction {
 public:
  LayerModifyAction(int p_index, const ON_Layer& p_old, const ON_Layer& p_new)
      : a_index(p_index), a_old(p_old), a_new(p_new) {}
  void undo(CRhinoDoc& p_doc) override { apply(p_doc, a_old); }
  void redo(CRhinoDoc& p_doc) override { apply(p_doc, a_new); }
  std::string describe() const override { return "layer modify " + std::to_string(a_index); }

 private:
  void apply(CRhinoDoc& p_doc, const ON_Layer& p_settings) {
    CRhinoLayerTable& l_table = p_doc.m_layer_table;
    // A copy, not a reference, since the next call overwrites the entry. The event gets its
    // address, which is valid only while the call runs.
    ON_Layer l_before = l_table[a_index];
    DocAccess::setLayerSettings(l_table, a_index, p_settings);
    Events::layerTableEvent(CRhinoEventWatcher::layer_modified, l_table, a_index, &l_before);
  }
  int a_index;
  ON_Layer a_old;
  ON_Layer a_new;
};

// Delete (p_delete) or undelete of a layer.
class LayerDeleteAction : public UndoAction {
 public:
  // As with DeleteAction, p_delete is the direction of redo. The layer is looked up by index in
  // both directions, so its position must not change while this action is in the journal.
  LayerDeleteAction(int p_index, bool p_delete) : a_index(p_index), a_delete(p_delete) {}
  void undo(CRhinoDoc& p_doc) override { apply(p_doc, !a_delete); }
  void redo(CRhinoDoc& p_doc) override { apply(p_doc, a_delete); }
  std::string describe() const override {
    return (a_delete ? "layer delete " : "layer undelete ") + std::to_string(a_index);
  }

 private:
  void apply(CRhinoDoc& p_doc, bool p_delete) {
    CRhinoLayerTable& l_table = p_doc.m_layer_table;
    DocAccess::setLayerDeleted(l_table, a_index, p_delete);
    // The event kind follows the direction being applied, not a_delete, because undo passes the
    // opposite value.
    Events::layerTableEvent(
        p_delete ? CRhinoEventWatcher::layer_deleted : CRhinoEventWatcher::layer_undeleted, l_table,
        a_index, nullptr);
  }
  int a_index;
  bool a_delete;
};

// Journals a switch of the current layer. With old 0 and new 2, undo makes layer 0 current and
// redo layer 2. Each event carries the index that has just become current.
class LayerCurrentAction : public UndoAction {
 public:
  LayerCurrentAction(int p_old, int p_new) : a_old(p_old), a_new(p_new) {}
  void undo(CRhinoDoc& p_doc) override { apply(p_doc, a_old); }
  void redo(CRhinoDoc& p_doc) override { apply(p_doc, a_new); }
  std::string describe() const override {
    return "layer current " + std::to_string(a_old) + " to " + std::to_string(a_new);
  }

 private:
  void apply(CRhinoDoc& p_doc, int p_index) {
    CRhinoLayerTable& l_table = p_doc.m_layer_table;
    DocAccess::setCurrentLayer(l_table, p_index);
    Events::layerTableEvent(CRhinoEventWatcher::current_layer, l_table, p_index, nullptr);
  }
  int a_old;
  int a_new;
};

// Journals the addition of a block definition, with the same hand-over of ownership as
// LayerAddAction but without sending events.
class DefinitionAddAction : public UndoAction {
 public:
  explicit DefinitionAddAction(int p_index) : a_index(p_index) {}
  // The added definition leaves the table (kept here for a redo); it must be the last one.
  void undo(CRhinoDoc& p_doc) override {
    CRhinoInstanceDefinitionTable& l_table = p_doc.m_instance_definition_table;
    // Index 2 needs a count of 3; otherwise popping would take a different definition. The
    // definition then stays in the table and redo finds nothing to append.
    if (l_table.InstanceDefinitionCount() == a_index + 1)
      a_definition = DocAccess::popDefinition(l_table);
  }
  void redo(CRhinoDoc& p_doc) override {
    if (a_definition)
      DocAccess::appendDefinition(p_doc.m_instance_definition_table, std::move(a_definition));
  }
  std::string describe() const override { return "definition add " + std::to_string(a_index); }

 private:
  int a_index;
  std::unique_ptr<CRhinoInstanceDefinition> a_definition;
};

// Holds the definition's settings from before and after as copies, so each direction is a plain
// overwrite at a_index. No event is sent from here.
class DefinitionModifyAction : public UndoAction {
 public:
  DefinitionModifyAction(int p_index, const ON_InstanceDefinition& p_old,
                         const ON_InstanceDefinition& p_new)
      : a_index(p_index), a_old(p_old), a_new(p_new) {}
  void undo(CRhinoDoc& p_doc) override {
    DocAccess::setDefinitionSettings(p_doc.m_instance_definition_table, a_index, a_old);
  }
  void redo(CRhinoDoc& p_doc) override {
    DocAccess::setDefinitionSettings(p_doc.m_instance_definition_table, a_index, a_new);
  }
  std::string describe() const override { return "definition modify " + std::to_string(a_index); }

 private:
  int a_index;
  ON_InstanceDefinition a_old;
  ON_InstanceDefinition a_new;
};

class DefinitionDeleteAction : public UndoAction {
 public:
  DefinitionDeleteAction(int p_index, bool p_delete) : a_index(p_index), a_delete(p_delete) {}
  void undo(CRhinoDoc& p_doc) override {
    // Undo applies the negated flag: an action made for a deletion clears the mark here and sets
    // it again in redo.
    DocAccess::setDefinitionDeleted(p_doc.m_instance_definition_table, a_index, !a_delete);
  }
  void redo(CRhinoDoc& p_doc) override {
    DocAccess::setDefinitionDeleted(p_doc.m_instance_definition_table, a_index, a_delete);
  }
  std::string describe() const override {
    return (a_delete ? "definition delete " : "definition undelete ") + std::to_string(a_index);
  }

 private:
  int a_index;
  bool a_delete;
};

// Journals the document's units and tolerances as a whole, so a change of one value is undone
// together with the others.
class UnitsAction : public UndoAction {
 public:
  UnitsAction(const ON_3dmUnitsAndTolerances& p_old, const ON_3dmUnitsAndTolerances& p_new)
      : a_old(p_old), a_new(p_new) {}
  void undo(CRhinoDoc& p_doc) override { apply(p_doc, a_old); }
  void redo(CRhinoDoc& p_doc) override { apply(p_doc, a_new); }
  std::string describe() const override { return "units"; }

 private:
  static void apply(CRhinoDoc& p_doc, const ON_3dmUnitsAndTolerances& p_units) {
    DocAccess::setUnits(p_doc, p_units);
    // Sent after the new units are in place, so a watcher that reads the document gets the values
    // now in force.
    Events::documentPropertiesChanged(p_doc);
  }
  ON_3dmUnitsAndTolerances a_old;
  ON_3dmUnitsAndTolerances a_new;
};

}  // namespace

// The action classes are local to this unit, so outside code makes them through these functions
// and sees only UndoAction.
std::unique_ptr<UndoAction> addAction(CRhinoObject& p_object) {
  return std::make_unique<AddAction>(p_object);
}

std::unique_ptr<UndoAction> deleteAction(CRhinoObject& p_object) {
  return std::make_unique<DeleteAction>(p_object, true);
}

// Shares DeleteAction with deleteAction; false swaps the directions, so undoing an undelete
// deletes the object again.
std::unique_ptr<UndoAction> undeleteAction(CRhinoObject& p_object) {
  return std::make_unique<DeleteAction>(p_object, false);
}

// The order of the arguments matters: undo brings back the first object, redo the second.
std::unique_ptr<UndoAction> replaceAction(CRhinoObject& p_old, CRhinoObject& p_new) {
  return std::make_unique<ReplaceAction>(p_old, p_new);
}

// p_old must be captured before the object is changed, since the action cannot recover it later.
std::unique_ptr<UndoAction> attributesAction(CRhinoObject& p_object,
                                             const ON_3dmObjectAttributes& p_old,
                                             const ON_3dmObjectAttributes& p_new) {
  return std::make_unique<AttributesAction>(p_object, p_old, p_new);
}

// Expects the index of a layer that was appended at the end; undo does nothing for another
// position.
std::unique_ptr<UndoAction> layerAddAction(int p_index) {
  return std::make_unique<LayerAddAction>(p_index);
}

std::unique_ptr<UndoAction> layerModifyAction(int p_index, const ON_Layer& p_old,
                                              const ON_Layer& p_new) {
  return std::make_unique<LayerModifyAction>(p_index, p_old, p_new);
}

std::unique_ptr<UndoAction> layerDeleteAction(int p_index, bool p_delete) {
  return std::make_unique<LayerDeleteAction>(p_index, p_delete);
}

std::unique_ptr<UndoAction> layerCurrentAction(int p_old, int p_new) {
  return std::make_unique<LayerCurrentAction>(p_old, p_new);
}

std::unique_ptr<UndoAction> definitionAddAction(int p_index) {
  return std::make_unique<DefinitionAddAction>(p_index);
}

std::unique_ptr<UndoAction> definitionModifyAction(int p_index, const ON_InstanceDefinition& p_old,
                                                   const ON_InstanceDefinition& p_new) {
  return std::make_unique<DefinitionModifyAction>(p_index, p_old, p_new);
}

std::unique_ptr<UndoAction> definitionDeleteAction(int p_index, bool p_delete) {
  return std::make_unique<DefinitionDeleteAction>(p_index, p_delete);
}

std::unique_ptr<UndoAction> unitsAction(const ON_3dmUnitsAndTolerances& p_old,
                                        const ON_3dmUnitsAndTolerances& p_new) {
  return std::make_unique<UnitsAction>(p_old, p_new);
}

}  // namespace pf

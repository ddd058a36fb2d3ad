#pragma once
// An event watcher that writes down every event it receives, with its arguments, one line per
// event: objects as "#serial", layers by index, commands by English name.
//
//   OnAddObject #3
//   OnReplaceObject #2 #4
//   OnModifyObjectAttributes #4 layer 0->1
//   LayerTableEvent modified 1 old-parent=<uuid>
//   UndoEvent begin_undo 2
//   OnBeginCommand PF_Add scripted
//   OnEndCommand PF_Add success
#include <platform/host/doc.h>
#include <platform/host/events.h>

#include <string>
#include <vector>

namespace pf::testing {

class EventRecorder : public CRhinoEventWatcher {
 public:
  // Registers and enables itself.
  EventRecorder();
  ~EventRecorder() override;

  const std::vector<std::string>& events() const { return a_events; }
  // The lines joined with "\n" (each line ended).
  std::string text() const;
  void clear() { a_events.clear(); }
  // Keeps only the events whose line starts with one of the prefixes (empty: all).
  void setFilter(std::vector<std::string> p_prefixes) { a_filter = std::move(p_prefixes); }

  void OnCloseDocument(CRhinoDoc& p_doc) override;
  void OnNewDocument(CRhinoDoc& p_doc) override;
  void OnBeginOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                           bool p_reference) override;
  void OnEndOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                         bool p_reference) override;
  void OnBeginSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_filename,
                           bool p_exportSelected) override;
  void OnEndSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_filename,
                         bool p_exportSelected) override;
  void OnDocumentPropertiesChanged(CRhinoDoc& p_doc) override;
  void OnBeginCommand(const CRhinoCommand& p_command,
                      const CRhinoCommandContext& p_context) override;
  void OnEndCommand(const CRhinoCommand& p_command, const CRhinoCommandContext& p_context,
                    CRhinoCommand::result p_result) override;
  void OnAddObject(CRhinoDoc& p_doc, CRhinoObject& p_object) override;
  void OnDeleteObject(CRhinoDoc& p_doc, CRhinoObject& p_object) override;
  void OnReplaceObject(CRhinoDoc& p_doc, CRhinoObject& p_old, CRhinoObject& p_new) override;
  void OnUnDeleteObject(CRhinoDoc& p_doc, CRhinoObject& p_object) override;
  void OnModifyObjectAttributes(CRhinoDoc& p_doc, CRhinoObject& p_object,
                                const CRhinoObjectAttributes& p_old) override;
  void LayerTableEvent(layer_event p_event, const CRhinoLayerTable& p_table, int p_index,
                       const ON_Layer* p_old) override;
  void UndoEvent(undo_event p_event, unsigned int p_serial,
                 const CRhinoCommand* p_command) override;

  // The line of an event, as recorded.
  static std::string objectRef(const CRhinoObject& p_object);

 private:
  void add(std::string p_line);

  std::vector<std::string> a_events;
  std::vector<std::string> a_filter;
};

}  // namespace pf::testing

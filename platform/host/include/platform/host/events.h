#pragma once
// Document and command events.
//
// A CRhinoEventWatcher receives the events of every document once it is registered and enabled.
// Events fire synchronously, to the enabled watchers in registration order. The list of receivers
// is taken when an event starts, so a watcher registered, unregistered, enabled or disabled
// during an event counts from the next event; a watcher destroyed during an event is skipped.
//
// Every call into a watcher is guarded: an exception escaping it is reported through
// pf::reportHostError (a `host-error` record) and the event goes on to the next watcher.
#include <platform/host/command.h>
#include <platform/on.h>

#include <functional>
#include <string>
#include <vector>

class CRhinoDoc;
class CRhinoObject;
class CRhinoObjectAttributes;
class CRhinoLayerTable;

class CRhinoEventWatcher {
 public:
  enum layer_event {
    layer_added = 1,
    layer_deleted = 2,
    layer_modified = 3,
    layer_undeleted = 4,
    current_layer = 5,
  };

  enum undo_event {
    begin_recording = 1,
    end_recording = 2,
    begin_undo = 3,
    end_undo = 4,
    begin_redo = 5,
    end_redo = 6,
    purge_record = 86,
  };

  CRhinoEventWatcher();
  CRhinoEventWatcher(CRhinoEventWatcher const&) = delete;
  CRhinoEventWatcher& operator=(CRhinoEventWatcher const&) = delete;
  // Unregisters.
  virtual ~CRhinoEventWatcher();

  // Appends the watcher to the registration order; false when already registered.
  bool Register();
  // False when not registered.
  bool UnRegister();
  bool IsRegistered() const;
  // A new watcher is disabled.
  void Enable(bool p_enable = true);
  bool IsEnabled() const;

  // Documents.
  virtual void OnCloseDocument(CRhinoDoc& p_doc);
  virtual void OnNewDocument(CRhinoDoc& p_doc);
  virtual void OnBeginOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                                   bool p_reference);
  virtual void OnEndOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                                 bool p_reference);
  virtual void OnBeginSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_filename,
                                   bool p_exportSelected);
  virtual void OnEndSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_filename,
                                 bool p_exportSelected);
  // Units and tolerances changed.
  virtual void OnDocumentPropertiesChanged(CRhinoDoc& p_doc);

  // Commands.
  virtual void OnBeginCommand(const CRhinoCommand& p_command,
                              const CRhinoCommandContext& p_context);
  virtual void OnEndCommand(const CRhinoCommand& p_command, const CRhinoCommandContext& p_context,
                            CRhinoCommand::result p_result);

  // Objects.
  virtual void OnAddObject(CRhinoDoc& p_doc, CRhinoObject& p_object);
  virtual void OnDeleteObject(CRhinoDoc& p_doc, CRhinoObject& p_object);
  virtual void OnReplaceObject(CRhinoDoc& p_doc, CRhinoObject& p_oldObject,
                               CRhinoObject& p_newObject);
  virtual void OnUnDeleteObject(CRhinoDoc& p_doc, CRhinoObject& p_object);
  virtual void OnModifyObjectAttributes(CRhinoDoc& p_doc, CRhinoObject& p_object,
                                        const CRhinoObjectAttributes& p_oldAttributes);

  // Layers: p_oldSettings holds the settings before a modification (null for the other events).
  virtual void LayerTableEvent(layer_event p_event, const CRhinoLayerTable& p_table,
                               int p_layerIndex, const ON_Layer* p_oldSettings);

  // The journal. p_command is the command being recorded or undone, when known.
  virtual void UndoEvent(undo_event p_event, unsigned int p_recordSerialNumber,
                         const CRhinoCommand* p_command);

 private:
  bool a_enabled = false;
};

namespace pf {

// Where an escaping exception from plug-in code goes. The host installs its reporter (the
// `host-error` record); without one the errors are kept in hostErrors().
using HostErrorHandler = std::function<void(std::string const& p_where, std::string const& p_what)>;
void setHostErrorHandler(HostErrorHandler p_handler);
void reportHostError(std::string const& p_where, std::string const& p_what);
// Errors reported while no handler was installed, oldest first.
std::vector<std::pair<std::string, std::string>>& hostErrors();

// Runs p_call; an exception escaping it is reported as a host error with p_where and the
// exception's text ("unknown exception" for a non-standard one). True when nothing escaped.
bool guardedCall(std::string const& p_where, std::function<void()> const& p_call);

// Dispatch of the events to the watchers, each call guarded. The document and object code calls
// the object, layer, properties and undo events itself; the command loop and the document
// lifecycle call the others.
struct Events {
  static void closeDocument(CRhinoDoc& p_doc);
  static void newDocument(CRhinoDoc& p_doc);
  static void beginOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                                bool p_reference);
  static void endOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                              bool p_reference);
  static void beginSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_exportSelected);
  static void endSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_exportSelected);
  static void documentPropertiesChanged(CRhinoDoc& p_doc);
  static void beginCommand(const CRhinoCommand& p_command, const CRhinoCommandContext& p_context);
  static void endCommand(const CRhinoCommand& p_command, const CRhinoCommandContext& p_context,
                         CRhinoCommand::result p_result);
  static void addObject(CRhinoDoc& p_doc, CRhinoObject& p_object);
  static void deleteObject(CRhinoDoc& p_doc, CRhinoObject& p_object);
  static void replaceObject(CRhinoDoc& p_doc, CRhinoObject& p_old, CRhinoObject& p_new);
  static void unDeleteObject(CRhinoDoc& p_doc, CRhinoObject& p_object);
  static void modifyObjectAttributes(CRhinoDoc& p_doc, CRhinoObject& p_object,
                                     const CRhinoObjectAttributes& p_old);
  static void layerTableEvent(CRhinoEventWatcher::layer_event p_event,
                              const CRhinoLayerTable& p_table, int p_index,
                              const ON_Layer* p_oldSettings);
  static void undoEvent(CRhinoEventWatcher::undo_event p_event, unsigned int p_serial,
                        const CRhinoCommand* p_command);

  // The watchers in registration order (enabled or not).
  static std::vector<CRhinoEventWatcher*> registered();
};

}  // namespace pf

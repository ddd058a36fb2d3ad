// A watcher that writes the events down.
#include <platform/testing/events.h>
#include <platform/testing/snapshot.h>

namespace pf::testing {
namespace {

// Null and empty text give the same result, a pair of quotes with nothing between them, so a
// missing file name still leaves a visible field in the line. The null test is needed because
// building a std::wstring from a null pointer is undefined. The text between the quotes is not
// escaped.
std::string utf8(const wchar_t* p_text) {
  return "\"" + pf::wideToUtf8(p_text ? std::wstring(p_text) : std::wstring()) + "\"";
}

std::string commandName(const CRhinoCommand& p_command) {
  return pf::wideToUtf8(p_command.EnglishCommandName());
}

// The words returned here become part of the recorded line, so changing one changes the text that
// expected results are compared with. A value outside the five cases becomes "?".
const char* layerEventName(CRhinoEventWatcher::layer_event p_event) {
  switch (p_event) {
    case CRhinoEventWatcher::layer_added:
      return "added";
    case CRhinoEventWatcher::layer_deleted:
      return "deleted";
    case CRhinoEventWatcher::layer_modified:
      return "modified";
    case CRhinoEventWatcher::layer_undeleted:
      return "undeleted";
    case CRhinoEventWatcher::current_layer:
      return "current";
  }
  return "?";
}

// Unlike layerEventName, a value with no case here keeps its number: an unlisted event 99 would be
// recorded as "UndoEvent 99" followed by the serial. That is why this returns a std::string and
// not a pointer to a literal.
std::string undoEventName(CRhinoEventWatcher::undo_event p_event) {
  switch (p_event) {
    case CRhinoEventWatcher::begin_recording:
      return "begin_recording";
    case CRhinoEventWatcher::end_recording:
      return "end_recording";
    case CRhinoEventWatcher::begin_undo:
      return "begin_undo";
    case CRhinoEventWatcher::end_undo:
      return "end_undo";
    case CRhinoEventWatcher::begin_redo:
      return "begin_redo";
    case CRhinoEventWatcher::end_redo:
      return "end_redo";
    case CRhinoEventWatcher::purge_record:
      return "purge_record";
  }
  return std::to_string(static_cast<int>(p_event));
}

std::string yesNo(bool p_value) { return p_value ? "true" : "false"; }

}  // namespace

// Both calls stand in the body, when the base class and the members a_events and a_filter are
// already built, so an event that arrives at once can be stored. Recording starts with
// construction; there is no separate start call.
EventRecorder::EventRecorder() {
  Register();
  Enable(true);
}

// Undoes the constructor in reverse order. It has to happen in this destructor body, while the
// overrides and a_events still exist; once the body ends the members are destroyed and a late
// event would have nowhere to go.
EventRecorder::~EventRecorder() {
  Enable(false);
  UnRegister();
}

// Each event ends with a newline, the last one too, so two events "A" and "B" give "A\nB\n". With
// no events the result is an empty string.
std::string EventRecorder::text() const {
  std::string l_text;
  for (const std::string& l_line : a_events) l_text += l_line + "\n";
  return l_text;
}

// An object with serial number 7 becomes "#7", the same form DocumentSnapshot writes after the
// slot number, so an event can be matched to a line of a snapshot.
std::string EventRecorder::objectRef(const CRhinoObject& p_object) {
  return "#" + std::to_string(p_object.RuntimeSerialNumber());
}

// An empty filter keeps all lines. Otherwise a line is kept when it starts with at least one
// entry: the entry "OnAdd" keeps "OnAddObject #7" and drops "OnDeleteObject #7". A line shorter
// than the entry does not match. The test is made as the event arrives, so changing a_filter later
// neither brings back dropped lines nor removes stored ones.
void EventRecorder::add(std::string p_line) {
  if (!a_filter.empty()) {
    bool l_kept = false;
    for (const std::string& l_prefix : a_filter)
      l_kept = l_kept || p_line.compare(0, l_prefix.size(), l_prefix) == 0;
    if (!l_kept) return;
  }
  a_events.push_back(std::move(p_line));
}

void EventRecorder::OnCloseDocument(CRhinoDoc& p_doc) {
  add("OnCloseDocument " + std::to_string(p_doc.RuntimeSerialNumber()));
}

void EventRecorder::OnNewDocument(CRhinoDoc& p_doc) {
  add("OnNewDocument " + std::to_string(p_doc.RuntimeSerialNumber()));
}

void EventRecorder::OnBeginOpenDocument(CRhinoDoc&, const wchar_t* p_filename, bool p_merge,
                                        bool p_reference) {
  add("OnBeginOpenDocument " + utf8(p_filename) + " merge=" + yesNo(p_merge) +
      " reference=" + yesNo(p_reference));
}

void EventRecorder::OnEndOpenDocument(CRhinoDoc&, const wchar_t* p_filename, bool p_merge,
                                      bool p_reference) {
  add("OnEndOpenDocument " + utf8(p_filename) + " merge=" + yesNo(p_merge) +
      " reference=" + yesNo(p_reference));
}

void EventRecorder::OnBeginSaveDocument(CRhinoDoc&, const wchar_t* p_filename,
                                        bool p_exportSelected) {
  add("OnBeginSaveDocument " + utf8(p_filename) + " selected=" + yesNo(p_exportSelected));
}

void EventRecorder::OnEndSaveDocument(CRhinoDoc&, const wchar_t* p_filename,
                                      bool p_exportSelected) {
  add("OnEndSaveDocument " + utf8(p_filename) + " selected=" + yesNo(p_exportSelected));
}

// The unit system is written as its enum number, the tolerance through DocumentSnapshot::number,
// so both read exactly as in the "units" line of a snapshot.
void EventRecorder::OnDocumentPropertiesChanged(CRhinoDoc& p_doc) {
  const ON_3dmUnitsAndTolerances& l_units = p_doc.Properties().ModelUnitsAndTolerances();
  add("OnDocumentPropertiesChanged units=" +
      std::to_string(static_cast<unsigned int>(l_units.m_unit_system.m_unit_system)) +
      " absolute=" + DocumentSnapshot::number(l_units.m_absolute_tolerance));
}

void EventRecorder::OnBeginCommand(const CRhinoCommand& p_command,
                                   const CRhinoCommandContext& p_context) {
  add("OnBeginCommand " + commandName(p_command) +
      (p_context.IsInteractive() ? " interactive" : " scripted"));
}

void EventRecorder::OnEndCommand(const CRhinoCommand& p_command, const CRhinoCommandContext&,
                                 CRhinoCommand::result p_result) {
  add("OnEndCommand " + commandName(p_command) + " " + pf::resultName(p_result));
}

void EventRecorder::OnAddObject(CRhinoDoc&, CRhinoObject& p_object) {
  add("OnAddObject " + objectRef(p_object));
}

void EventRecorder::OnDeleteObject(CRhinoDoc&, CRhinoObject& p_object) {
  add("OnDeleteObject " + objectRef(p_object));
}

// The old object comes first, then the new one. Both are turned into text at once, so the record
// does not depend on how long either object lives.
void EventRecorder::OnReplaceObject(CRhinoDoc&, CRhinoObject& p_old, CRhinoObject& p_new) {
  add("OnReplaceObject " + objectRef(p_old) + " " + objectRef(p_new));
}

void EventRecorder::OnUnDeleteObject(CRhinoDoc&, CRhinoObject& p_object) {
  add("OnUnDeleteObject " + objectRef(p_object));
}

// The old layer comes from the attributes passed in, the new one from the object itself, which
// gives for example "layer 2->5". A change to some other attribute is recorded too, with the same
// number on both sides, as in "layer 3->3".
void EventRecorder::OnModifyObjectAttributes(CRhinoDoc&, CRhinoObject& p_object,
                                             const CRhinoObjectAttributes& p_old) {
  add("OnModifyObjectAttributes " + objectRef(p_object) + " layer " +
      std::to_string(p_old.m_layer_index) + "->" +
      std::to_string(p_object.Attributes().m_layer_index));
}

void EventRecorder::LayerTableEvent(layer_event p_event, const CRhinoLayerTable&, int p_index,
                                    const ON_Layer* p_old) {
  std::string l_line =
      std::string("LayerTableEvent ") + layerEventName(p_event) + " " + std::to_string(p_index);
  // The old settings are optional. Without them the line ends after the layer index, so
  // "old-parent=" shows that the event carried them.
  if (p_old) {
    // A UUID in text form takes 36 characters and a terminating null, 37 in all, so 40 is enough.
    char l_text[40];
    l_line += std::string(" old-parent=") + ON_UuidToString(p_old->m_parent_layer_id, l_text);
  }
  add(l_line);
}

void EventRecorder::UndoEvent(undo_event p_event, unsigned int p_serial, const CRhinoCommand*) {
  add("UndoEvent " + undoEventName(p_event) + " " + std::to_string(p_serial));
}

}  // namespace pf::testing

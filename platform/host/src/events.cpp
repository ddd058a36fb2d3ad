// Event watchers and the guarded dispatch of events.
#include <platform/host/doc.h>
#include <platform/host/events.h>

#include "guarded.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <unordered_set>

namespace {

// Never destroyed: watchers in plug-ins may outlive the host's statics.
struct Registry {
  // Registration order, which is also the order in which dispatch calls the watchers. The pointers
  // are not owned: a watcher takes itself out when it is destroyed.
  std::vector<CRhinoEventWatcher*> order;
  // Every watcher between its constructor and its destructor, registered or not. It lets dispatch
  // test a pointer without dereferencing it.
  std::unordered_set<const CRhinoEventWatcher*> alive;
  // Watchers destroyed so far: while it stays, every receiver of an event is alive.
  std::uint64_t destroyed = 0;
  // While no handler is set, reportHostError collects into errors instead.
  pf::HostErrorHandler errorHandler;
  std::vector<std::pair<std::string, std::string>> errors;
};

// Built on first use, so a watcher that is itself a static object in another file finds the
// registry ready whatever the order of initialization.
Registry& registry() {
  static Registry* l_registry = new Registry();
  return *l_registry;
}

// Calls the handler on a snapshot of the watchers, so a handler may register or unregister
// watchers without disturbing the loop. A watcher registered during an event first receives the
// next one; one unregistered or disabled during it is still called, because only destruction is
// checked again.
template <class Call>
void dispatch(const char* p_event, Call&& p_call) {
  Registry& l_registry = registry();
  // With no watcher registered an event costs no more than this test.
  if (l_registry.order.empty()) return;
  // The receivers are those enabled when the event starts; the usual few need no allocation.
  boost::container::small_vector<CRhinoEventWatcher*, 16> l_receivers;
  for (CRhinoEventWatcher* l_watcher : l_registry.order)
    if (l_watcher->IsEnabled()) l_receivers.push_back(l_watcher);
  // The count makes the usual case cheap: the set is searched only after a destruction. If A, B
  // and C receive and A deletes B, the count goes from, say, 4 to 5; B is then missing from alive
  // and skipped, while C is found and called.
  const std::uint64_t l_destroyed = l_registry.destroyed;
  for (CRhinoEventWatcher* l_watcher : l_receivers) {
    // One destroyed by an earlier receiver is passed over.
    if (l_registry.destroyed != l_destroyed && !l_registry.alive.count(l_watcher)) continue;
    // The two parts of the name are passed separately, so no string is joined here for each call.
    pf::guarded("CRhinoEventWatcher::", p_event, [&] { p_call(*l_watcher); });
  }
}

}  // namespace

// ---- CRhinoEventWatcher ----

CRhinoEventWatcher::CRhinoEventWatcher() { registry().alive.insert(this); }

// The pointer leaves order first, so no later event picks it up. Raising the count then tells a
// dispatch that is already running to check the rest of its snapshot against alive.
CRhinoEventWatcher::~CRhinoEventWatcher() {
  UnRegister();
  registry().alive.erase(this);
  ++registry().destroyed;
}

// Returns false when the watcher is already registered. That keeps each pointer in order at most
// once, so one event reaches a watcher once.
bool CRhinoEventWatcher::Register() {
  if (IsRegistered()) return false;
  registry().order.push_back(this);
  return true;
}

// Returns false when the watcher was not registered, which lets the destructor call it in either
// case. The others keep their relative order, and the watcher stays in alive.
bool CRhinoEventWatcher::UnRegister() {
  auto& l_order = registry().order;
  auto l_it = std::find(l_order.begin(), l_order.end(), this);
  if (l_it == l_order.end()) return false;
  l_order.erase(l_it);
  return true;
}

bool CRhinoEventWatcher::IsRegistered() const {
  const auto& l_order = registry().order;
  return std::find(l_order.begin(), l_order.end(), this) != l_order.end();
}

// A disabled watcher keeps its place in order. The flag is read when an event starts, so a change
// made by a handler counts from the next event.
void CRhinoEventWatcher::Enable(bool p_enable) { a_enabled = p_enable; }

bool CRhinoEventWatcher::IsEnabled() const { return a_enabled; }

// The handlers of the base class do nothing, so a watcher that defines only some of them ignores
// the other events.
void CRhinoEventWatcher::OnCloseDocument(CRhinoDoc&) {}
void CRhinoEventWatcher::OnNewDocument(CRhinoDoc&) {}
void CRhinoEventWatcher::OnBeginOpenDocument(CRhinoDoc&, const wchar_t*, bool, bool) {}
void CRhinoEventWatcher::OnEndOpenDocument(CRhinoDoc&, const wchar_t*, bool, bool) {}
void CRhinoEventWatcher::OnBeginSaveDocument(CRhinoDoc&, const wchar_t*, bool) {}
void CRhinoEventWatcher::OnEndSaveDocument(CRhinoDoc&, const wchar_t*, bool) {}
void CRhinoEventWatcher::OnDocumentPropertiesChanged(CRhinoDoc&) {}
void CRhinoEventWatcher::OnBeginCommand(const CRhinoCommand&, const CRhinoCommandContext&) {}
void CRhinoEventWatcher::OnEndCommand(const CRhinoCommand&, const CRhinoCommandContext&,
                                      CRhinoCommand::result) {}
void CRhinoEventWatcher::OnAddObject(CRhinoDoc&, CRhinoObject&) {}
void CRhinoEventWatcher::OnDeleteObject(CRhinoDoc&, CRhinoObject&) {}
void CRhinoEventWatcher::OnReplaceObject(CRhinoDoc&, CRhinoObject&, CRhinoObject&) {}
void CRhinoEventWatcher::OnUnDeleteObject(CRhinoDoc&, CRhinoObject&) {}
void CRhinoEventWatcher::OnModifyObjectAttributes(CRhinoDoc&, CRhinoObject&,
                                                  const CRhinoObjectAttributes&) {}
void CRhinoEventWatcher::LayerTableEvent(layer_event, const CRhinoLayerTable&, int,
                                         const ON_Layer*) {}
void CRhinoEventWatcher::UndoEvent(undo_event, unsigned int, const CRhinoCommand*) {}

namespace pf {

// An empty handler switches back to collecting. Errors collected earlier stay in the list and are
// not passed to the new handler.
void setHostErrorHandler(HostErrorHandler p_handler) {
  registry().errorHandler = std::move(p_handler);
}

// An error goes either to the handler or to the list, not to both.
void reportHostError(std::string const& p_where, std::string const& p_what) {
  if (registry().errorHandler)
    registry().errorHandler(p_where, p_what);
  else
    registry().errors.emplace_back(p_where, p_what);
}

// This is the live list, not a copy, so a caller can empty it after reading.
std::vector<std::pair<std::string, std::string>>& hostErrors() { return registry().errors; }

// Returns true only when the call came back normally. An exception is reported under p_where and
// turned into false, so the caller goes on with its next step.
bool guardedCall(std::string const& p_where, std::function<void()> const& p_call) {
  try {
    p_call();
    return true;
  } catch (std::exception const& l_error) {
    reportHostError(p_where, l_error.what());
  } catch (...) {
    reportHostError(p_where, "unknown exception");
  }
  return false;
}

// Like the functions below, this pairs the handler's name, used for reports, with the call itself.
// Capturing by reference is enough because dispatch makes the calls before it returns. The
// receivers share one document object, so a later one sees what an earlier one changed.
void Events::closeDocument(CRhinoDoc& p_doc) {
  dispatch("OnCloseDocument", [&](CRhinoEventWatcher& w) { w.OnCloseDocument(p_doc); });
}

void Events::newDocument(CRhinoDoc& p_doc) {
  dispatch("OnNewDocument", [&](CRhinoEventWatcher& w) { w.OnNewDocument(p_doc); });
}

void Events::beginOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                               bool p_reference) {
  dispatch("OnBeginOpenDocument", [&](CRhinoEventWatcher& w) {
    w.OnBeginOpenDocument(p_doc, p_filename, p_merge, p_reference);
  });
}

void Events::endOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                             bool p_reference) {
  dispatch("OnEndOpenDocument", [&](CRhinoEventWatcher& w) {
    w.OnEndOpenDocument(p_doc, p_filename, p_merge, p_reference);
  });
}

void Events::beginSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_exportSelected) {
  dispatch("OnBeginSaveDocument", [&](CRhinoEventWatcher& w) {
    w.OnBeginSaveDocument(p_doc, p_filename, p_exportSelected);
  });
}

void Events::endSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_exportSelected) {
  dispatch("OnEndSaveDocument", [&](CRhinoEventWatcher& w) {
    w.OnEndSaveDocument(p_doc, p_filename, p_exportSelected);
  });
}

void Events::documentPropertiesChanged(CRhinoDoc& p_doc) {
  dispatch("OnDocumentPropertiesChanged",
           [&](CRhinoEventWatcher& w) { w.OnDocumentPropertiesChanged(p_doc); });
}

void Events::beginCommand(const CRhinoCommand& p_command, const CRhinoCommandContext& p_context) {
  dispatch("OnBeginCommand",
           [&](CRhinoEventWatcher& w) { w.OnBeginCommand(p_command, p_context); });
}

void Events::endCommand(const CRhinoCommand& p_command, const CRhinoCommandContext& p_context,
                        CRhinoCommand::result p_result) {
  dispatch("OnEndCommand",
           [&](CRhinoEventWatcher& w) { w.OnEndCommand(p_command, p_context, p_result); });
}

void Events::addObject(CRhinoDoc& p_doc, CRhinoObject& p_object) {
  dispatch("OnAddObject", [&](CRhinoEventWatcher& w) { w.OnAddObject(p_doc, p_object); });
}

void Events::deleteObject(CRhinoDoc& p_doc, CRhinoObject& p_object) {
  dispatch("OnDeleteObject", [&](CRhinoEventWatcher& w) { w.OnDeleteObject(p_doc, p_object); });
}

void Events::replaceObject(CRhinoDoc& p_doc, CRhinoObject& p_old, CRhinoObject& p_new) {
  dispatch("OnReplaceObject",
           [&](CRhinoEventWatcher& w) { w.OnReplaceObject(p_doc, p_old, p_new); });
}

void Events::unDeleteObject(CRhinoDoc& p_doc, CRhinoObject& p_object) {
  dispatch("OnUnDeleteObject", [&](CRhinoEventWatcher& w) { w.OnUnDeleteObject(p_doc, p_object); });
}

void Events::modifyObjectAttributes(CRhinoDoc& p_doc, CRhinoObject& p_object,
                                    const CRhinoObjectAttributes& p_old) {
  dispatch("OnModifyObjectAttributes",
           [&](CRhinoEventWatcher& w) { w.OnModifyObjectAttributes(p_doc, p_object, p_old); });
}

void Events::layerTableEvent(CRhinoEventWatcher::layer_event p_event,
                             const CRhinoLayerTable& p_table, int p_index,
                             const ON_Layer* p_oldSettings) {
  dispatch("LayerTableEvent", [&](CRhinoEventWatcher& w) {
    w.LayerTableEvent(p_event, p_table, p_index, p_oldSettings);
  });
}

void Events::undoEvent(CRhinoEventWatcher::undo_event p_event, unsigned int p_serial,
                       const CRhinoCommand* p_command) {
  dispatch("UndoEvent", [&](CRhinoEventWatcher& w) { w.UndoEvent(p_event, p_serial, p_command); });
}

// Returns a copy in calling order, disabled watchers included. The list may change while the
// caller walks the copy, but its pointers last only as long as the watchers do.
std::vector<CRhinoEventWatcher*> Events::registered() { return registry().order; }

}  // namespace pf

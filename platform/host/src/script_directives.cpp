/*
 * Keeps a table of directive names and their handlers, and runs one @ directive of a script by
 * looking up its first word and passing the rest to the handler. A second table does the same for
 * the kinds of @fault, so a fault goes through two lookups. Both tables are filled on first use:
 * registerDirective, registerFault and runDirective start by calling registerBuiltInDirectives.
 * Handlers get the words and the place of the directive, and report bad input by throwing
 * ScriptSyntaxError with that place, which runDirective lets through to its caller.
 */
#include <platform/host/script.h>

#include "hooks.h"
#include "host_state.h"
#include "shell_directives.h"

#include <platform/host/doc.h>
#include <platform/host/object.h>
#include <platform/host/profile.h>
#include <platform/on/string.h>
#include <platform/on/uuid.h>

#include <map>

namespace pf {

namespace {

// The map is made on the first call and never deleted, so it can be used during static
// initialization and still exists while other statics are destroyed at exit. faults() works the
// same way.
std::map<std::string, DirectiveHandler>& directives() {
  static auto* s_map = new std::map<std::string, DirectiveHandler>;
  return *s_map;
}

std::map<std::string, DirectiveHandler>& faults() {
  static auto* s_map = new std::map<std::string, DirectiveHandler>;
  return *s_map;
}

// Turns the lack of an active document into a script error at p_where, so that callers can work
// with a reference and need no null test.
CRhinoDoc& requireDocument(std::string const& p_where) {
  CRhinoDoc* l_doc = activeDocument();
  if (!l_doc) throw ScriptSyntaxError(p_where, "no document");
  return *l_doc;
}

// Joins the matches of the references in the order of the words, without removing duplicates: an
// object named twice is in the result twice. A bad reference throws before anything is returned,
// so @select and @unselect, which resolve the whole list first, change no selection when a later
// word is wrong.
std::vector<CRhinoObject*> resolveWords(std::vector<std::wstring> const& p_words,
                                        std::string const& p_where, bool p_allowAll) {
  CRhinoDoc& l_doc = requireDocument(p_where);
  std::vector<CRhinoObject*> l_objects;
  for (std::size_t l_i = 0; l_i < p_words.size(); ++l_i) {
    std::wstring l_text = p_words[l_i];
    // A near reference spans two words. They are joined with one space into the text that
    // parsePickRef reads, and the increment steps past the second word so that it isn't parsed
    // again as a reference. A near at the end of the list is passed on alone.
    if (l_text == L"near" && l_i + 1 < p_words.size()) l_text += L" " + p_words[++l_i];
    auto l_ref = parsePickRef(l_text);
    if (!l_ref) throw ScriptSyntaxError(p_where, "bad object reference " + quotedToken(l_text));
    // For the kinds not tested below, an empty result is no error and adds nothing to the list.
    const std::vector<CRhinoObject*> l_found = resolvePickRef(l_doc, *l_ref, p_allowAll);
    // A serial or an id names one object: it must be there.
    if (l_found.empty() &&
        (l_ref->kind == PickRef::Kind::Serial || l_ref->kind == PickRef::Kind::Uuid))
      throw ScriptSyntaxError(p_where, "no live object " + quotedToken(l_text));
    l_objects.insert(l_objects.end(), l_found.begin(), l_found.end());
  }
  return l_objects;
}

std::string uuidText(ON_UUID const& p_id) {
  ON_wString l_text;
  ON_UuidToString(p_id, l_text);
  return wideToUtf8(l_text.Std());
}

// Writes a count line and then one line for each live object, as messages in the session record.
// Objects come in slot order.
void listDocument(std::string const& p_where) {
  CRhinoDoc& l_doc = requireDocument(p_where);
  HostState& l_state = HostState::get();
  l_state.record("list " + std::to_string(l_doc.LiveObjects().size()) + " objects",
                 Session::RecordKind::Message);
  // The number printed first is the slot index and not a running count, so it has gaps where a
  // slot is empty or holds a deleted object.
  for (int l_slot = 0; l_slot < l_doc.SlotCount(); ++l_slot) {
    CRhinoObject* l_object = l_doc.SlotObject(l_slot);
    if (!l_object || l_object->IsDeleted()) continue;
    std::string l_line = "  " + std::to_string(l_slot) + " #" +
                         std::to_string(l_object->RuntimeSerialNumber()) + " " +
                         wideToUtf8(l_object->ShortDescription(false)) + " " +
                         uuidText(l_object->ModelObjectId()) + " layer " +
                         std::to_string(l_object->Attributes().m_layer_index) +
                         (l_object->IsSelected() ? " selected" : " unselected");
    const ON_Geometry* l_geometry = l_object->Geometry();
    std::string l_data;
    // Walks the linked list of user data on the geometry and joins the class names with commas,
    // for example "userdata A,B". An object without geometry starts the walk at null and gets no
    // userdata part.
    for (ON_UserData* l_ud = l_geometry ? l_geometry->FirstUserData() : nullptr; l_ud;
         l_ud = l_ud->Next())
      l_data += std::string(l_data.empty() ? "" : ",") + l_ud->ClassId()->ClassName();
    if (!l_data.empty()) l_line += " userdata " + l_data;
    l_state.record(l_line, Session::RecordKind::Message);
  }
}

}  // namespace

// @cplane and @setting (script_settings.cpp).
void addSettingDirectives(std::map<std::string, DirectiveHandler>& p_map);

namespace {

// Fills both tables once. The entries use emplace, which leaves a name that is already present as
// it is, so of two built-ins with the same name the first one added stays.
void registerBuiltInDirectives() {
  static bool s_done = false;
  if (s_done) return;
  // Set before the tables are filled, because registerDirective and registerFault call this
  // function first. If one of them is called from the steps below, the nested call returns here at
  // once instead of recursing.
  s_done = true;
  auto& l_map = directives();
  l_map.emplace("panel", panelDirective);
  addSettingDirectives(l_map);
  addHookDirective(l_map);
  // Puts the words back together with single spaces, since parseAnswer reads one line. Unlike
  // @echo, it doesn't unquote the words.
  l_map.emplace("answer", [](std::vector<std::wstring> const& p_words, std::string const& p_where) {
    std::wstring l_line;
    for (auto const& l_word : p_words) l_line += (l_line.empty() ? L"" : L" ") + l_word;
    HostState& l_state = HostState::get();
    if (!l_state.session) throw ScriptSyntaxError(p_where, "no session");
    l_state.session->pushAnswer(parseAnswer(wideToUtf8(l_line), p_where));
  });
  // Each word is unquoted before joining and the whole text is quoted once in the record. Without
  // words it still records a note, with empty text.
  l_map.emplace("echo", [](std::vector<std::wstring> const& p_words, std::string const&) {
    std::wstring l_text;
    for (auto const& l_word : p_words) l_text += (l_text.empty() ? L"" : L" ") + unquote(l_word);
    HostState::get().record("note " + pf::quoted(l_text), Session::RecordKind::Message);
  });
  l_map.emplace("select", [](std::vector<std::wstring> const& p_words, std::string const& p_where) {
    if (p_words.empty()) throw ScriptSyntaxError(p_where, "@select needs an object reference");
    for (CRhinoObject* l_object : resolveWords(p_words, p_where, true))
      l_object->Select(true, true, true, false);
  });
  l_map.emplace("unselect",
                [](std::vector<std::wstring> const& p_words, std::string const& p_where) {
                  if (p_words.empty())
                    throw ScriptSyntaxError(p_where, "@unselect needs an object reference or all");
                  // The single word all is handled by the document itself. Other references go
                  // through resolveWords with p_allowAll false.
                  if (p_words.size() == 1 && p_words[0] == L"all") {
                    requireDocument(p_where).UnselectAll();
                    return;
                  }
                  for (CRhinoObject* l_object : resolveWords(p_words, p_where, false))
                    l_object->Select(false);
                });
  l_map.emplace("list", [](std::vector<std::wstring> const& p_words, std::string const& p_where) {
    if (!p_words.empty()) throw ScriptSyntaxError(p_where, "@list takes no argument");
    listDocument(p_where);
  });
  // The first word picks the handler in faults(), and the handler gets what follows it: for
  // "@fault uuid" that is an empty list, which the uuid handler requires.
  l_map.emplace("fault", [](std::vector<std::wstring> const& p_words, std::string const& p_where) {
    if (p_words.empty()) throw ScriptSyntaxError(p_where, "@fault needs a kind");
    auto l_it = faults().find(wideToUtf8(p_words[0]));
    if (l_it == faults().end())
      throw ScriptSyntaxError(p_where, "unknown fault " + quotedToken(p_words[0]));
    l_it->second(std::vector<std::wstring>(p_words.begin() + 1, p_words.end()), p_where);
  });
  faults().emplace("uuid",
                   [](std::vector<std::wstring> const& p_words, std::string const& p_where) {
                     if (!p_words.empty())
                       throw ScriptSyntaxError(p_where, "@fault uuid takes no argument");
                     failNextUuid();
                   });
  faults().emplace(
      "profile-readonly", [](std::vector<std::wstring> const& p_words, std::string const& p_where) {
        if (!p_words.empty())
          throw ScriptSyntaxError(p_where, "@fault profile-readonly takes no argument");
        // Without a profile the directive does nothing and reports no error.
        if (HostState::get().profile) HostState::get().profile->setReadOnly(true);
      });
  registerShellDirectives();
}

}  // namespace

// The built-ins are registered first and the assignment then replaces an entry of the same name. A
// handler given here therefore wins over a built-in, even when this is the first call of all.
void registerDirective(std::string const& p_name, DirectiveHandler p_handler) {
  registerBuiltInDirectives();
  directives()[p_name] = std::move(p_handler);
}

void registerFault(std::string const& p_kind, DirectiveHandler p_handler) {
  registerBuiltInDirectives();
  faults()[p_kind] = std::move(p_handler);
}

// p_text is the directive without its @ sign. For "select last" the name is "select" and the
// handler gets the one word "last".
void ScriptRunner::runDirective(std::wstring const& p_text, std::string const& p_where) {
  registerBuiltInDirectives();
  TokenStream l_words(p_where, wideToUtf8(p_text), TokenStream::Kind::Closed);
  std::vector<std::wstring> l_list;
  try {
    for (ScriptItem l_item = l_words.next(); l_item.kind != ScriptItem::Kind::End;
         l_item = l_words.next())
      l_list.push_back(l_item.text);
  } catch (ScriptSyntaxError const& l_error) {
    // The words come from a stream of their own that sees just the directive's text. The error is
    // thrown again with p_where so that it names the place of the directive in the script.
    throw ScriptSyntaxError(p_where, l_error.message());
  }
  if (l_list.empty()) throw ScriptSyntaxError(p_where, "empty directive");
  const std::string l_name = wideToUtf8(l_list[0]);
  auto l_it = directives().find(l_name);
  if (l_it == directives().end())
    throw ScriptSyntaxError(p_where, "unknown directive " + quotedToken(L"@" + l_list[0]));
  // Handlers count and index their arguments from zero, so the name has to go before the call.
  l_list.erase(l_list.begin());
  l_it->second(l_list, p_where);
}

}  // namespace pf

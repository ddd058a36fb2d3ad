/*
 * Turns script text into typed tokens and runs it. The parse functions each test one token form
 * and signal a misfit through their return value, while directive handlers throw ScriptSyntaxError
 * with the place in the script. runStream reads the session's top stream and starts the commands
 * it names; nextToken supplies plain tokens from the session's input, running directives it meets
 * on the way. Both report a syntax error and then drain the stream concerned, so its remaining
 * text is not run. The directive and fault tables, the pick radius and HostState are shared by the
 * whole process.
 */
#include <platform/host/script.h>

#include "host_state.h"

#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/object.h>
#include <platform/host/profile.h>
#include <platform/on/string.h>
#include <platform/on/uuid.h>

#include <cmath>
#include <cwctype>
#include <map>

namespace pf {

// ---- Token forms ----

bool parseNumber(std::wstring const& p_token, double& p_value) {
  // [+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?
  std::size_t l_i = 0;
  // The grammar is checked by hand because std::stod would also take leading blanks, hex, "inf"
  // and "nan".
  const std::size_t l_n = p_token.size();
  auto digit = [&](std::size_t p_at) {
    return p_at < l_n && p_token[p_at] >= L'0' && p_token[p_at] <= L'9';
  };
  if (l_i < l_n && (p_token[l_i] == L'+' || p_token[l_i] == L'-')) ++l_i;
  // "5." and "5.25" pass in this branch and ".5" in the next, while a lone "." fits neither.
  if (digit(l_i)) {
    while (digit(l_i)) ++l_i;
    if (l_i < l_n && p_token[l_i] == L'.') ++l_i;
    while (digit(l_i)) ++l_i;
  } else if (l_i < l_n && p_token[l_i] == L'.' && digit(l_i + 1)) {
    ++l_i;
    while (digit(l_i)) ++l_i;
  } else
    return false;
  if (l_i < l_n && (p_token[l_i] == L'e' || p_token[l_i] == L'E')) {
    ++l_i;
    if (l_i < l_n && (p_token[l_i] == L'+' || p_token[l_i] == L'-')) ++l_i;
    // An exponent needs at least one digit, so "1e" and "1e+" are refused.
    if (!digit(l_i)) return false;
    while (digit(l_i)) ++l_i;
  }
  if (l_i != l_n) return false;
  const std::string l_text = wideToUtf8(p_token);
  std::size_t l_used = 0;
  try {
    // A value such as 1e999 passes the grammar but throws out_of_range here, which counts as not a
    // number.
    p_value = std::stod(l_text, &l_used);
  } catch (std::out_of_range const&) {
    return false;
  }
  // stod follows the locale's decimal sign and may stop early. Comparing the used length refuses
  // such a token instead of accepting a part of it.
  return l_used == l_text.size() && std::isfinite(p_value);
}

// Takes two or three numbers joined by commas: "1,2" gives (1, 2, 0). "1,,2" and "1,2," fail
// because an empty piece is not a number. p_point is written on success alone.
bool parsePoint(std::wstring const& p_token, ON_3dPoint& p_point) {
  std::vector<double> l_values;
  std::size_t l_start = 0;
  for (;;) {
    const std::size_t l_comma = p_token.find(L',', l_start);
    double l_value = 0;
    if (!parseNumber(p_token.substr(l_start, l_comma == std::wstring::npos ? std::wstring::npos
                                                                           : l_comma - l_start),
                     l_value))
      return false;
    l_values.push_back(l_value);
    if (l_comma == std::wstring::npos) break;
    l_start = l_comma + 1;
  }
  if (l_values.size() < 2 || l_values.size() > 3) return false;
  p_point = ON_3dPoint(l_values[0], l_values[1], l_values.size() == 3 ? l_values[2] : 0.0);
  return true;
}

// Letter case is ignored, and the form with the underscore counts as well.
bool isEnter(std::wstring const& p_token) {
  return ON_wString(p_token).EqualNoCase(L"_Enter") || ON_wString(p_token).EqualNoCase(L"Enter");
}

// Just the bare mark cancels. In "!Line" the mark is a prefix, which parseCommandName handles.
bool isCancel(std::wstring const& p_token) {
  return p_token == L"!" || ON_wString(p_token).EqualNoCase(L"<escape>");
}

// The length test keeps a single quote character from serving as both ends.
bool isQuoted(std::wstring const& p_token) {
  return p_token.size() >= 2 && p_token.front() == L'"' && p_token.back() == L'"';
}

// Takes off one pair of quotes and leaves what is inside as it is; a token without quotes comes
// back unchanged.
std::wstring unquote(std::wstring const& p_token) {
  return isQuoted(p_token) ? p_token.substr(1, p_token.size() - 2) : p_token;
}

std::wstring fileNameOf(std::wstring const& p_token) {
  std::wstring l_name = unquote(p_token);
  for (wchar_t& l_c : l_name)
    if (l_c == L'\\') l_c = L'/';
  return l_name;
}

namespace {
// Compares plain ASCII ranges, so the result does not depend on the locale.
bool isNameStart(wchar_t p_c) {
  return (p_c >= L'A' && p_c <= L'Z') || (p_c >= L'a' && p_c <= L'z');
}
bool isNameChar(wchar_t p_c) {
  return isNameStart(p_c) || (p_c >= L'0' && p_c <= L'9') || p_c == L'_';
}
// A name starts with a letter and goes on with letters, digits or underscores. Empty text is no
// name.
bool isName(std::wstring const& p_text) {
  if (p_text.empty() || !isNameStart(p_text[0])) return false;
  for (wchar_t l_c : p_text)
    if (!isNameChar(l_c)) return false;
  return true;
}
}  // namespace

// Strips the prefix marks, then demands a valid name. "!-_Line" sets all three flags and leaves
// "Line"; dash and underscore may come in either order.
std::optional<CommandName> parseCommandName(std::wstring const& p_token) {
  CommandName l_name;
  std::size_t l_i = 0;
  for (; l_i < p_token.size(); ++l_i) {
    const wchar_t l_c = p_token[l_i];
    // The bang has to come before the other marks, and a mark may appear once. For "-!Line" the
    // loop stops at the second character, and "!Line" then fails as a name.
    if (l_c == L'!' && !l_name.bang && !l_name.dash && !l_name.underscore)
      l_name.bang = true;
    else if (l_c == L'-' && !l_name.dash)
      l_name.dash = true;
    else if (l_c == L'_' && !l_name.underscore)
      l_name.underscore = true;
    else
      break;
  }
  l_name.name = p_token.substr(l_i);
  if (!isName(l_name.name)) return std::nullopt;
  return l_name;
}

// Splits at the first equals sign, so later ones belong to the value. _Mode=_Fast gives Mode and
// Fast, and a token without the sign is a name with hasValue left unset.
std::optional<OptionToken> parseOption(std::wstring const& p_token) {
  OptionToken l_option;
  const std::size_t l_equal = p_token.find(L'=');
  std::wstring l_name = p_token.substr(0, l_equal);
  if (!l_name.empty() && l_name[0] == L'_') l_name.erase(0, 1);
  if (!isName(l_name)) return std::nullopt;
  l_option.name = l_name;
  if (l_equal != std::wstring::npos) {
    std::wstring l_value = p_token.substr(l_equal + 1);
    // Quotes protect a leading underscore: "_Fast" in quotes keeps it, while a bare _Fast loses
    // it.
    if (isQuoted(l_value))
      l_value = unquote(l_value);
    else if (!l_value.empty() && l_value[0] == L'_')
      l_value.erase(0, 1);
    // An empty value is refused after stripping, so "Mode=", "Mode=_" and a value of two quotes
    // all fail.
    if (l_value.empty()) return std::nullopt;
    l_option.value = l_value;
    l_option.hasValue = true;
  }
  return l_option;
}

// Accepts last, all, #serial, {uuid} and near x,y, in lower case as written. It checks the form
// alone; resolvePickRef finds the objects.
std::optional<PickRef> parsePickRef(std::wstring const& p_text) {
  PickRef l_ref;
  if (p_text == L"last")
    l_ref.kind = PickRef::Kind::Last;
  else if (p_text == L"all")
    l_ref.kind = PickRef::Kind::All;
  else if (p_text.size() > 1 && p_text[0] == L'#') {
    double l_value = 0;
    // The range is tested before the cast because converting a double that does not fit is
    // undefined. "#3.0" is accepted as 3, while "#0" and "#2.5" are refused.
    if (!parseNumber(p_text.substr(1), l_value) || l_value < 1 || l_value != std::floor(l_value) ||
        l_value > 4294967295.0)
      return std::nullopt;
    l_ref.kind = PickRef::Kind::Serial;
    l_ref.serial = static_cast<unsigned int>(l_value);
  } else if (p_text.size() > 2 && p_text.front() == L'{' && p_text.back() == L'}') {
    if (!parseUuid(p_text.c_str(), l_ref.id)) return std::nullopt;
    l_ref.kind = PickRef::Kind::Uuid;
  } else if (p_text.rfind(L"near ", 0) == 0) {
    // 5 is the length of "near " with its blank; more blanks before the point are dropped.
    std::wstring l_point = p_text.substr(5);
    while (!l_point.empty() && l_point.front() == L' ') l_point.erase(0, 1);
    if (!parsePoint(l_point, l_ref.point)) return std::nullopt;
    l_ref.kind = PickRef::Kind::Near;
  } else
    return std::nullopt;
  return l_ref;
}

// Splits the text between the angle brackets into a word and the rest. "<click 1,2>" becomes a
// click at (1, 2, 0). The words are matched with their case, unlike in isCancel.
std::optional<EventToken> parseEvent(std::wstring const& p_token) {
  if (p_token.size() < 3 || p_token.front() != L'<' || p_token.back() != L'>') return std::nullopt;
  std::wstring l_inside = p_token.substr(1, p_token.size() - 2);
  while (!l_inside.empty() && l_inside.back() == L' ') l_inside.pop_back();
  while (!l_inside.empty() && l_inside.front() == L' ') l_inside.erase(0, 1);
  const std::size_t l_space = l_inside.find(L' ');
  const std::wstring l_word = l_inside.substr(0, l_space);
  std::wstring l_rest =
      l_space == std::wstring::npos ? std::wstring() : l_inside.substr(l_space + 1);
  while (!l_rest.empty() && l_rest.front() == L' ') l_rest.erase(0, 1);
  EventToken l_event;
  if (l_word == L"move" || l_word == L"click") {
    // A click without a point means the current position, but a move needs a target.
    if (l_rest.empty()) {
      if (l_word == L"move") return std::nullopt;
      l_event.kind = EventToken::Kind::ClickHere;
      return l_event;
    }
    if (!parsePoint(l_rest, l_event.point)) return std::nullopt;
    l_event.kind = l_word == L"move" ? EventToken::Kind::Move : EventToken::Kind::Click;
    return l_event;
  }
  if (l_word == L"pick") {
    // The rest goes on with its inner blanks, so "<pick near 1,2>" reaches parsePickRef as "near
    // 1,2".
    auto l_ref = parsePickRef(l_rest);
    if (!l_ref) return std::nullopt;
    l_event.kind = EventToken::Kind::Pick;
    l_event.ref = *l_ref;
    return l_event;
  }
  // The words left to test take no argument, so "<escape 1>" is refused.
  if (!l_rest.empty()) return std::nullopt;
  if (l_word == L"escape")
    l_event.kind = EventToken::Kind::Escape;
  else if (l_word == L"other")
    l_event.kind = EventToken::Kind::Other;
  else
    return std::nullopt;
  return l_event;
}

namespace {
// Measured in the same units as the document's coordinates.
double g_pickRadius = 10.0;

// Measures to the bounding box and not to the shape itself, so a point inside the box has distance
// 0. An object without a valid box gets infinity and stays outside a finite radius.
double distanceTo(const CRhinoObject& p_object, ON_3dPoint const& p_point) {
  const ON_BoundingBox l_box = p_object.BoundingBox();
  if (!l_box.IsValid()) return HUGE_VAL;
  return l_box.ClosestPoint(p_point).DistanceTo(p_point);
}
}  // namespace

double pickRadius() { return g_pickRadius; }
// With a radius of 0 a point must touch or lie inside the box, and a negative one matches nothing.
void setPickRadius(double p_radius) { g_pickRadius = p_radius; }

// An empty result means that nothing matched and is not an error. p_eligible may be null, which
// lets through all objects that are not deleted; p_data is handed to it as given.
std::vector<CRhinoObject*> resolvePickRef(CRhinoDoc& p_doc, PickRef const& p_ref, bool p_allowAll,
                                          bool (*p_eligible)(const CRhinoObject&, void*),
                                          void* p_data) {
  auto eligible = [&](CRhinoObject* p_object) {
    // The null test must stay first, since a lookup result comes in here unchecked.
    return p_object && !p_object->IsDeleted() && (!p_eligible || p_eligible(*p_object, p_data));
  };
  std::vector<CRhinoObject*> l_found;
  switch (p_ref.kind) {
    case PickRef::Kind::Serial: {
      CRhinoObject* l_object = p_doc.LookupObjectByRuntimeSerialNumber(p_ref.serial);
      if (eligible(l_object)) l_found.push_back(l_object);
      break;
    }
    case PickRef::Kind::Uuid: {
      CRhinoObject* l_object = p_doc.LookupObject(p_ref.id);
      if (eligible(l_object)) l_found.push_back(l_object);
      break;
    }
    case PickRef::Kind::Near: {
      CRhinoObject* l_best = nullptr;
      double l_bestDistance = 0;
      for (CRhinoObject* l_object : p_doc.LiveObjects()) {
        if (!eligible(l_object)) continue;
        const double l_distance = distanceTo(*l_object, p_ref.point);
        // The radius itself still counts as a hit. Because the comparison is strict, the first
        // object in document order wins a tie.
        if (l_distance <= g_pickRadius && (!l_best || l_distance < l_bestDistance)) {
          l_best = l_object;
          l_bestDistance = l_distance;
        }
      }
      if (l_best) l_found.push_back(l_best);
      break;
    }
    case PickRef::Kind::Last: {
      // The eligible object with the highest serial number wins, wherever it stands in the list.
      CRhinoObject* l_last = nullptr;
      for (CRhinoObject* l_object : p_doc.LiveObjects())
        if (eligible(l_object) &&
            (!l_last || l_object->RuntimeSerialNumber() > l_last->RuntimeSerialNumber()))
          l_last = l_object;
      if (l_last) l_found.push_back(l_last);
      break;
    }
    case PickRef::Kind::All:
      // Without p_allowAll the reference yields an empty list and no error.
      if (p_allowAll)
        for (CRhinoObject* l_object : p_doc.LiveObjects())
          if (eligible(l_object)) l_found.push_back(l_object);
      break;
  }
  return l_found;
}

// ---- Directives ----

namespace {

// Built on first use, so other files may register while their static objects are being set up. The
// map is not deleted, which keeps it usable until the process ends.
std::map<std::string, DirectiveHandler>& directives() {
  static auto* s_map = new std::map<std::string, DirectiveHandler>;
  return *s_map;
}

std::map<std::string, DirectiveHandler>& faults() {
  static auto* s_map = new std::map<std::string, DirectiveHandler>;
  return *s_map;
}

// Turns a missing document into a script error at p_where, so callers can use the reference
// unchecked.
CRhinoDoc& requireDocument(std::string const& p_where) {
  CRhinoDoc* l_doc = activeDocument();
  if (!l_doc) throw ScriptSyntaxError(p_where, "no document");
  return *l_doc;
}

// The list is built completely before it is returned, so a bad reference throws before a caller
// has touched an object. An object named twice, as by "#3 last", appears twice.
std::vector<CRhinoObject*> resolveWords(std::vector<std::wstring> const& p_words,
                                        std::string const& p_where, bool p_allowAll) {
  CRhinoDoc& l_doc = requireDocument(p_where);
  std::vector<CRhinoObject*> l_objects;
  for (std::size_t l_i = 0; l_i < p_words.size(); ++l_i) {
    std::wstring l_text = p_words[l_i];
    // The reference "near 1,2" comes in as two words and is joined again with one blank, the form
    // parsePickRef expects. A "near" at the end of the list stays alone and is rejected there.
    if (l_text == L"near" && l_i + 1 < p_words.size()) l_text += L" " + p_words[++l_i];
    auto l_ref = parsePickRef(l_text);
    if (!l_ref)
      throw ScriptSyntaxError(p_where, "bad object reference '" + wideToUtf8(l_text) + "'");
    for (CRhinoObject* l_object : resolvePickRef(l_doc, *l_ref, p_allowAll))
      l_objects.push_back(l_object);
  }
  return l_objects;
}

std::string uuidText(ON_UUID const& p_id) {
  ON_wString l_text;
  ON_UuidToString(p_id, l_text);
  return wideToUtf8(l_text.Std());
}

void listDocument(std::string const& p_where) {
  CRhinoDoc& l_doc = requireDocument(p_where);
  HostState& l_state = HostState::get();
  l_state.record("list " + std::to_string(l_doc.LiveObjects().size()) + " objects",
                 Session::RecordKind::Message);
  // Goes by slot because the slot number is part of the output; empty slots and deleted objects
  // leave gaps in the numbers.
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
    // User data is read from the geometry, so an object without geometry lists none.
    for (ON_UserData* l_ud = l_geometry ? l_geometry->FirstUserData() : nullptr; l_ud;
         l_ud = l_ud->Next())
      l_data += std::string(l_data.empty() ? "" : ",") + l_ud->ClassId()->ClassName();
    if (!l_data.empty()) l_line += " userdata " + l_data;
    l_state.record(l_line, Session::RecordKind::Message);
  }
}

void registerBuiltInDirectives() {
  static bool s_done = false;
  if (s_done) return;
  // Set before the tables are filled, so a repeated call returns at once. Each function that uses
  // the tables from outside calls this first.
  s_done = true;
  auto& l_map = directives();
  // The words are joined again with single blanks and parsed as one answer, which is queued on the
  // session.
  l_map.emplace("answer", [](std::vector<std::wstring> const& p_words, std::string const& p_where) {
    std::wstring l_line;
    for (auto const& l_word : p_words) l_line += (l_line.empty() ? L"" : L" ") + l_word;
    HostState& l_state = HostState::get();
    if (!l_state.session) throw ScriptSyntaxError(p_where, "no session");
    l_state.session->pushAnswer(parseAnswer(wideToUtf8(l_line), p_where));
  });
  l_map.emplace("echo", [](std::vector<std::wstring> const& p_words, std::string const&) {
    std::wstring l_text;
    // Each word loses its own quotes before joining, so "a b" followed by c is recorded as one
    // quoted text, a b c.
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
                  // Plain "all" is handled here, as resolveWords is called below without
                  // permission for it. Beside other words it therefore adds no objects.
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
  l_map.emplace("fault", [](std::vector<std::wstring> const& p_words, std::string const& p_where) {
    if (p_words.empty()) throw ScriptSyntaxError(p_where, "@fault needs a kind");
    auto l_it = faults().find(wideToUtf8(p_words[0]));
    if (l_it == faults().end())
      throw ScriptSyntaxError(p_where, "unknown fault '" + wideToUtf8(p_words[0]) + "'");
    // A second dispatch: the kind is cut off, and the fault's handler gets the remaining words.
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
        // With no profile in the host state the directive is accepted and does nothing.
        if (HostState::get().profile) HostState::get().profile->setReadOnly(true);
      });
}

}  // namespace

void registerDirective(std::string const& p_name, DirectiveHandler p_handler) {
  registerBuiltInDirectives();
  // Assignment replaces a handler already registered under this name, built-in ones included.
  directives()[p_name] = std::move(p_handler);
}

void registerFault(std::string const& p_kind, DirectiveHandler p_handler) {
  registerBuiltInDirectives();
  faults()[p_kind] = std::move(p_handler);
}

// Splits the directive with a small token stream of its own; the first word picks the handler and
// the rest are its arguments. Errors thrown by the handler pass through to the caller, which
// reports them.
void ScriptRunner::runDirective(std::wstring const& p_text, std::string const& p_where) {
  registerBuiltInDirectives();
  TokenStream l_words(p_where, wideToUtf8(p_text), TokenStream::Kind::Closed);
  std::vector<std::wstring> l_list;
  try {
    for (ScriptItem l_item = l_words.next(); l_item.kind != ScriptItem::Kind::End;
         l_item = l_words.next())
      l_list.push_back(l_item.text);
  } catch (ScriptSyntaxError const& l_error) {
    // Keeps the message but gives the directive's place in the script instead of a position within
    // the temporary stream.
    throw ScriptSyntaxError(p_where, l_error.message());
  }
  if (l_list.empty()) throw ScriptSyntaxError(p_where, "empty directive");
  const std::string l_name = wideToUtf8(l_list[0]);
  auto l_it = directives().find(l_name);
  if (l_it == directives().end())
    throw ScriptSyntaxError(p_where, "unknown directive '@" + l_name + "'");
  l_list.erase(l_list.begin());
  l_it->second(l_list, p_where);
}

// Returns the next token that is neither a directive nor an end mark, or nothing once the session
// has no input stream. Syntax errors are reported here and do not reach the caller; the search
// goes on with the next available stream.
std::optional<ScriptItem> ScriptRunner::nextToken(Session& p_session) {
  HostState& l_state = HostState::get();
  for (;;) {
    TokenStream* l_stream = nullptr;
    ScriptItem l_item;
    try {
      l_stream = p_session.inputStream();
      if (!l_stream) return std::nullopt;
      l_item = l_stream->next();
    } catch (ScriptSyntaxError const& l_error) {
      // The stream that failed is the first one not at its end, from the innermost.
      for (std::size_t l_i = p_session.depth(); l_i-- > 0;) {
        TokenStream* l_failed = p_session.stream(l_i);
        // An error's place starts with the stream's name and a colon. For "run.txt" the first 8
        // characters of "run.txt:12" are compared, and the colon keeps a longer name with the same
        // start from matching.
        if (l_failed->name() + ":" != l_error.where().substr(0, l_failed->name().size() + 1))
          continue;
        // Errors in a file go to the host state as script errors, those from other kinds of stream
        // become a session note.
        if (l_failed->kind() == TokenStream::Kind::File)
          l_state.scriptError(l_error.where(), l_error.message());
        else
          p_session.note(l_error.what());
        l_failed->drain();
        break;
      }
      // l_stream is still null when inputStream itself threw, so the loop above finds the stream
      // by name.
      if (l_stream) l_stream->drain();
      continue;
    }
    // An end mark is no result. The loop asks the session again, which has to offer another stream
    // or none for the loop to finish.
    if (l_item.kind == ScriptItem::Kind::End) continue;
    if (l_item.kind == ScriptItem::Kind::Directive) {
      try {
        runDirective(l_item.text, l_item.where());
      } catch (ScriptSyntaxError const& l_error) {
        l_state.scriptError(l_error.where(), l_error.message());
        l_stream->drain();
      }
      continue;
    }
    return l_item;
  }
}

// Runs the stream that is on top at the time of the call to its end. False means there was no
// stream, the run was cut short, or a command was cancelled or failed.
bool ScriptRunner::runStream(Session& p_session) {
  HostState& l_state = HostState::get();
  TokenStream* l_stream = p_session.top();
  if (!l_stream) return false;
  const bool l_file = l_stream->kind() == TokenStream::Kind::File;
  // Remembers that some command did not succeed, while the loop carries on with the next item.
  bool l_ok = true;
  for (;;) {
    ScriptItem l_item;
    try {
      l_item = l_stream->next();
    } catch (ScriptSyntaxError const& l_error) {
      if (l_file)
        l_state.scriptError(l_error.where(), l_error.message());
      else
        p_session.note(l_error.what());
      l_stream->drain();
      return false;
    }
    if (l_item.kind == ScriptItem::Kind::End) break;
    // An empty command stack means that no command is running. Items met while one is running are
    // not recorded.
    const bool l_topLevel = l_state.commandStack.empty();
    if (l_item.kind == ScriptItem::Kind::Directive) {
      if (l_topLevel) p_session.record("item " + l_item.where() + " @" + wideToUtf8(l_item.text));
      try {
        runDirective(l_item.text, l_item.where());
      } catch (ScriptSyntaxError const& l_error) {
        l_state.scriptError(l_error.where(), l_error.message());
        l_stream->drain();
        return false;
      }
      continue;
    }
    const std::wstring& l_text = l_item.text;
    // Left-over Enter and cancel tokens between commands are skipped. This must come before the
    // name parsing, which would take "Enter" for a command name.
    if (isEnter(l_text) || isCancel(l_text)) continue;
    auto l_name = parseCommandName(l_text);
    // Text that cannot be a name and a name nobody knows both end as null and share the error path
    // below.
    CRhinoCommand* l_command = l_name ? findCommand(l_name->name) : nullptr;
    if (!l_command) {
      if (l_file)
        l_state.scriptError(l_item.where(), "unknown command '" + wideToUtf8(l_text) + "'");
      else
        p_session.note("unknown command '" + wideToUtf8(l_text) + "'");
      l_stream->drain();
      return false;
    }
    // Recording and the strict checks apply to items of a file at top level. A command started
    // inside another one is not judged by itself.
    const bool l_counted = l_topLevel && l_file;
    // The later comparison with this number shows whether this item caused a refusal; earlier
    // refusals do not count against it.
    int l_refusedBefore = p_session.refusedCount();
    if (l_counted) {
      p_session.record("item " + l_item.where() + " " + wideToUtf8(l_text));
      // Starvation and the last refusal start afresh for each counted item, so an earlier one is
      // not blamed on it.
      p_session.resetStarvation();
      l_state.lastRefusal.clear();
    }
    const int l_result = runCommandLoop(*l_command, l_name->dash);
    // Cancel, failure and codes above cancel_modeless_dialog, apart from exit_rhino, make the
    // result false but do not stop the stream.
    if (l_result == CRhinoCommand::cancel || l_result == CRhinoCommand::failure ||
        (l_result > CRhinoCommand::cancel_modeless_dialog && l_result != CRhinoCommand::exit_rhino))
      l_ok = false;
    if (l_counted) {
      // Starvation is checked before refusals, so it decides the outcome when both occurred.
      // Reaching the limit exactly is still tolerated.
      if (p_session.starvedCount() > Session::starvationLimit && p_session.strict()) {
        l_state.raiseExit(4);
        l_stream->drain();
        return false;
      }
      if (p_session.refusedCount() > l_refusedBefore && p_session.strict()) {
        std::string l_refusal = l_state.lastRefusal;
        // Skips the colon after the file name, then looks for the one that ends the place. In
        // "run.txt:12: bad point" the search starts at 8 and stops at 10, giving "run.txt:12" and
        // "bad point". Without such a prefix the item's own place is used.
        const std::size_t l_colon = l_refusal.find(": ", l_refusal.find(':') + 1);
        if (l_colon == std::string::npos)
          l_state.scriptError(l_item.where(), "refused input");
        else
          l_state.scriptError(l_refusal.substr(0, l_colon), l_refusal.substr(l_colon + 2));
        l_stream->drain();
        return false;
      }
      // A stop request takes effect between items: the command has returned, and the rest of the
      // stream is dropped.
      if (l_state.stop) {
        l_stream->drain();
        return false;
      }
    }
  }
  return l_ok;
}

}  // namespace pf

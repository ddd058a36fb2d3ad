#pragma once
// The script language: token forms, and the runner that executes items at command level.
//
//   command  a name with optional "!", "_" and "-" prefixes ("_-" is "-_")
//   option   _Name, Name, _Name=_Value, Name=Value
//   Enter    _Enter, Enter;  cancel: a lone "!" or <escape>
//   number   [+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?
//   point    x,y or x,y,z (no blanks), construction-plane coordinates
//   string   "..." (no escapes), or a bare word that is no option; "\" reads "/" in file names
//   event    <move P>, <click P>, <click>, <pick REF>, <escape>, <other> (P in world
//            coordinates; REF: #serial, {uuid}, near x,y,z, last, all)
#include <platform/on.h>
#include <platform/session/session.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CRhinoDoc;
class CRhinoObject;

namespace pf {

// ---- Token forms ----

bool parseNumber(std::wstring const& p_token, double& p_value);
// Two or three numbers separated by commas; z is 0 when absent.
bool parsePoint(std::wstring const& p_token, ON_3dPoint& p_point);
bool isEnter(std::wstring const& p_token);
bool isCancel(std::wstring const& p_token);
// "..." (true, with the inside).
bool isQuoted(std::wstring const& p_token);
std::wstring unquote(std::wstring const& p_token);
// A file name: unquoted, "\" read as "/".
std::wstring fileNameOf(std::wstring const& p_token);

struct CommandName {
  std::wstring name;        // without prefixes
  bool dash = false;        // "-": scripted, IsInteractive() false
  bool underscore = false;  // "_": English name
  bool bang = false;        // "!": cancel the running command first (ignored in nested scripts)
};
// A command token: the prefixes, then a name of letters, digits and "_" starting with a letter.
std::optional<CommandName> parseCommandName(std::wstring const& p_token);
// A token that starts a command at a prompt: "-" or "_" (after an optional "!") and the name of
// a registered command.
bool startsCommand(std::wstring const& p_token);

struct OptionToken {
  std::wstring name;   // without the leading "_"
  std::wstring value;  // without the leading "_" (and without quotes)
  bool hasValue = false;
};
// _Name, Name, _Name=_Value, Name=Value (a value may be quoted).
std::optional<OptionToken> parseOption(std::wstring const& p_token);

struct PickRef {
  enum class Kind {
    Serial,
    Uuid,
    Near,
    Last,
    All,
  };
  Kind kind = Kind::Last;
  unsigned int serial = 0;
  ON_UUID id = ON_nil_uuid;
  ON_3dPoint point = ON_3dPoint(0, 0, 0);
};
std::optional<PickRef> parsePickRef(std::wstring const& p_text);

struct EventToken {
  enum class Kind {
    Move,       // <move P>
    Click,      // <click P>
    ClickHere,  // <click>: at the last moved position
    Pick,       // <pick REF>
    Escape,     // <escape>
    Other,      // <other>
  };
  Kind kind = Kind::Other;
  ON_3dPoint point = ON_3dPoint(0, 0, 0);  // world
  PickRef ref;
};
// An event token; none when the token is no well-formed event.
std::optional<EventToken> parseEvent(std::wstring const& p_token);

// The objects a reference names in the document: live, eligible objects (p_eligible null: all
// live objects). `near` takes the nearest within the pick radius (10 units; ties in document
// order), `last` the last added live one, `all` every one (only when p_allowAll).
std::vector<CRhinoObject*> resolvePickRef(CRhinoDoc& p_doc, PickRef const& p_ref, bool p_allowAll,
                                          bool (*p_eligible)(const CRhinoObject&, void*) = nullptr,
                                          void* p_data = nullptr);

// ---- Directives ----

// A directive handler: the words after the directive's name (quotes kept) and where it was
// read. Throws ScriptSyntaxError for malformed words.
using DirectiveHandler =
    std::function<void(std::vector<std::wstring> const& p_words, std::string const& p_where)>;
// Adds (or replaces) the directive "@NAME". The host's own: answer, echo, select, unselect,
// list, fault.
void registerDirective(std::string const& p_name, DirectiveHandler p_handler);
// The handler of a fault kind of "@fault KIND ..." (the host's own: uuid, profile-readonly).
void registerFault(std::string const& p_kind, DirectiveHandler p_handler);
// The pick radius of `near` references (10 units by default).
double pickRadius();
void setPickRadius(double p_radius);

// ---- Runner ----

// Runs script items at command level against the host's state (commands by name, directives).
// Used by pf::Host for script files and by CRhinoApp::RunScript for script text.
class ScriptRunner {
 public:
  // What ran: every command run by the stream's items (nested ones included), in order of
  // their end.
  struct Outcome {
    std::wstring command;
    int result = 0;
    int level = 0;
  };

  // Runs the innermost stream's items until it ends. A file stream: an unknown command or a
  // syntax error records the error ("FILE:LINE: message") and stops with false. A text stream:
  // false when a command name is unknown (the rest is dropped), a command ended with cancel,
  // failure or an unknown result, or a syntax error.
  static bool runStream(Session& p_session);

  // Runs one directive line (without its "@") read at p_where. Throws ScriptSyntaxError for a
  // malformed or unknown directive.
  static void runDirective(std::wstring const& p_text, std::string const& p_where);

  // The next token for a getter, running the directives it meets first; none at the end of
  // input.
  static std::optional<ScriptItem> nextToken(Session& p_session);
};

}  // namespace pf

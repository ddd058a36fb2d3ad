/*
 * Turns the tokens of a session into the answers a command asks for: options, points, objects,
 * numbers and strings. The getters' entry calls lead to runGet, which shows the prompt, reads a
 * token, handles cancel, Enter and options itself and offers the rest to the getter's acceptToken.
 * That method answers with its result, with a_continue for a token used up without ending the
 * prompt, or with a_refusal as the reason for a refusal. The answer stays in the getter's members
 * for the caller to read afterwards, so prompts, options, limits and constraints have to be set
 * before the entry call.
 */
#include <platform/host/get.h>

#include "get_number.h"
#include "host_state.h"

#include <platform/host/doc.h>
#include <platform/host/events.h>
#include <platform/host/script.h>
#include <platform/host/view.h>
#include <platform/on/string.h>

#include <algorithm>
#include <stdexcept>

namespace pf {
struct GetAccess {};

namespace {
// An empty option name matches nothing, so an empty value typed after an option cannot select an
// unnamed choice.
bool sameName(const ON_wString& p_a, const std::wstring& p_b) {
  return !p_a.IsEmpty() && p_a.EqualNoCase(p_b.c_str());
}

std::string pointText(const ON_3dPoint& p_point) {
  return numberText(p_point.x) + "," + numberText(p_point.y) + "," + numberText(p_point.z);
}

// The stream an item was read from: the innermost one of its name.
TokenStream* streamOf(Session& p_session, const ScriptItem& p_item) {
  // The index is tested before it is lowered, so a depth of 3 visits 2, 1 and 0, and a depth of 0
  // visits nothing. Without a stream of that name the result is null, and runGet then treats the
  // token as not scripted.
  for (std::size_t l_i = p_session.depth(); l_i-- > 0;)
    if (p_session.stream(l_i)->name() == p_item.file) return p_session.stream(l_i);
  return nullptr;
}
}  // namespace
}  // namespace pf

// ---- CRhinoGet ----

CRhinoGet::CRhinoGet() = default;
CRhinoGet::~CRhinoGet() = default;

void CRhinoGet::SetCommandPrompt(const wchar_t* p_prompt) { a_prompt = p_prompt; }
void CRhinoGet::SetCommandPromptDefault(const wchar_t* p_default) { a_promptDefault = p_default; }

// CRhinoGetPoint::acceptToken reads these flags to decide whether a number may stand in for a
// point. CRhinoGetNumber::acceptToken takes numbers without them.
void CRhinoGet::AcceptNumber(bool p_enable, bool p_acceptZero) {
  a_acceptNumber = p_enable;
  a_acceptZero = p_acceptZero;
}

// A name has 1 to 63 characters, all of them ASCII letters, digits or underscores.
bool CRhinoGet::IsValidOptionName(const wchar_t* p_name) {
  if (!p_name) return false;
  const std::wstring l_name(p_name);
  if (l_name.empty() || l_name.size() > 63) return false;
  auto letter = [](wchar_t p_c) {
    return (p_c >= L'A' && p_c <= L'Z') || (p_c >= L'a' && p_c <= L'z');
  };
  // Digits may lead ("3Points"), but some letter must follow them: no name reads as a number.
  auto digit = [](wchar_t p_c) { return p_c >= L'0' && p_c <= L'9'; };
  // Skips the leading digits. "3Points" stops at index 1 on a letter and passes, "12" runs to its
  // end and fails, and "_Top" stops at once on the underscore and fails.
  std::size_t l_first = 0;
  while (l_first < l_name.size() && digit(l_name[l_first])) ++l_first;
  if (l_first == l_name.size() || !letter(l_name[l_first])) return false;
  for (wchar_t l_c : l_name)
    if (!letter(l_c) && !digit(l_c) && l_c != L'_') return false;
  return true;
}

// Values are freer than option names: "2.5" or "50%" will do. A leading underscore is refused
// because runGet strips one from a list value typed at its own prompt, and would look up "Top" for
// "_Top".
bool CRhinoGet::IsValidOptionValueName(const wchar_t* p_name) {
  if (!p_name) return false;
  const std::wstring l_name(p_name);
  if (l_name.empty() || l_name.size() > 63 || l_name[0] == L'_' || l_name[0] == L'-') return false;
  for (wchar_t l_c : l_name)
    if (l_c == L' ' || l_c == L'\t' || l_c == L'\n' || l_c == L'\r' || l_c == L'=' || l_c == L'"' ||
        l_c == L'<' || l_c == L'>' || l_c == L'!' || l_c == L';')
      return false;
  return true;
}

// Returns the option's index, counted from 1, or 0 when a name or value is refused; nothing is
// added then.
int CRhinoGet::AddCommandOption(CRhinoCommandOptionName p_name, CRhinoCommandOptionValue p_value,
                                bool p_hidden) {
  if (!IsValidOptionName(p_name.m_english_option_name) ||
      !IsValidOptionName(p_name.m_local_option_name))
    return 0;
  // A null English value is allowed: a simple option need not show any value.
  if (p_value.m_english_option_value && !IsValidOptionValueName(p_value.m_english_option_value))
    return 0;
  CRhinoCommandOption l_option;
  l_option.m_type = CRhinoCommandOption::simple_option;
  l_option.m_english_name = p_name.m_english_option_name;
  l_option.m_local_name = p_name.m_local_option_name;
  l_option.m_value = p_value.m_local_option_value ? p_value.m_local_option_value : L"";
  l_option.m_hidden = p_hidden;
  // The index is the position plus one, so the third option gets 3. Options are appended at the
  // end and removed all together, so an index given out holds until ClearCommandOptions.
  l_option.m_option_index = static_cast<int>(a_options.size()) + 1;
  a_options.push_back(l_option);
  return l_option.m_option_index;
}

// The starting state comes from p_currentValue, not from *p_value. The pointer may be null;
// otherwise it is kept, and runGet writes through it when the option is chosen, so the variable
// has to outlive the getter's use of it.
int CRhinoGet::AddCommandOptionToggle(CRhinoCommandOptionName p_name,
                                      CRhinoCommandOptionValue p_offValue,
                                      CRhinoCommandOptionValue p_onValue, bool p_currentValue,
                                      bool* p_value) {
  if (!IsValidOptionName(p_name.m_english_option_name) ||
      !IsValidOptionValueName(p_offValue.m_english_option_value) ||
      !IsValidOptionValueName(p_onValue.m_english_option_value))
    return 0;
  CRhinoCommandOption l_option;
  l_option.m_type = CRhinoCommandOption::toggle_option;
  l_option.m_english_name = p_name.m_english_option_name;
  l_option.m_local_name = p_name.m_local_option_name;
  l_option.m_toggle_off = p_offValue.m_english_option_value;
  l_option.m_toggle_on = p_onValue.m_english_option_value;
  l_option.m_toggle_state = p_currentValue;
  l_option.m_toggle_value = p_value;
  l_option.m_option_index = static_cast<int>(a_options.size()) + 1;
  a_options.push_back(l_option);
  return l_option.m_option_index;
}

int CRhinoGet::AddCommandOptionList(CRhinoCommandOptionName p_name,
                                    const std::vector<CRhinoCommandOptionValue>& p_values,
                                    int p_currentIndex) {
  // An empty list is refused because fullPrompt shows the current value and needs at least one to
  // index.
  if (!IsValidOptionName(p_name.m_english_option_name) || p_values.empty()) return 0;
  CRhinoCommandOption l_option;
  l_option.m_type = CRhinoCommandOption::list_option;
  l_option.m_english_name = p_name.m_english_option_name;
  l_option.m_local_name = p_name.m_local_option_name;
  for (auto const& l_value : p_values) {
    // The option is still a local here, so one bad value leaves the getter's options unchanged.
    if (!IsValidOptionValueName(l_value.m_english_option_value)) return 0;
    l_option.m_list_values.push_back(l_value.m_english_option_value);
  }
  // An index out of range falls back to the first value: with three values, both -1 and 5 give 0.
  // This keeps the lookup in fullPrompt within the list.
  l_option.m_list_option_current =
      p_currentIndex >= 0 && p_currentIndex < static_cast<int>(p_values.size()) ? p_currentIndex
                                                                                : 0;
  l_option.m_option_index = static_cast<int>(a_options.size()) + 1;
  a_options.push_back(l_option);
  return l_option.m_option_index;
}

int CRhinoGet::AddCommandOptionList(CRhinoCommandOptionName p_name,
                                    const ON_ClassArray<CRhinoCommandOptionValue>& p_values,
                                    int p_currentIndex) {
  // Copied into a vector so that both overloads share the same checks.
  std::vector<CRhinoCommandOptionValue> l_values;
  for (int l_i = 0; l_i < p_values.Count(); ++l_i) l_values.push_back(p_values[l_i]);
  return AddCommandOptionList(p_name, l_values, p_currentIndex);
}

// The chosen option is a position in the list, so it has to go together with the list.
void CRhinoGet::ClearCommandOptions() {
  a_options.clear();
  a_chosenOption = -1;
}

// Null unless the last result was an option. The pointer leads into a_options, so it holds only
// until options are added or cleared.
const CRhinoCommandOption* CRhinoGet::Option() const {
  if (a_result != option || a_chosenOption < 0 ||
      a_chosenOption >= static_cast<int>(a_options.size()))
    return nullptr;
  return &a_options[static_cast<std::size_t>(a_chosenOption)];
}

// Builds the line shown and logged, for example "Height <2> ( Cap=Yes  Mode=Fast )". Option values
// are read afresh each time, so a change made by choosing an option shows at the next prompt.
std::wstring CRhinoGet::fullPrompt() const {
  std::wstring l_prompt = a_prompt.Std();
  if (a_promptDefault.IsNotEmpty()) l_prompt += L" <" + a_promptDefault.Std() + L">";
  std::wstring l_options;
  for (auto const& l_option : a_options) {
    // A hidden option is only left out of the text; findOption still takes it when it is typed.
    if (l_option.m_hidden) continue;
    std::wstring l_item = l_option.m_local_name.Std();
    switch (l_option.m_type) {
      case CRhinoCommandOption::simple_option:
        if (l_option.m_value.IsNotEmpty()) l_item += L"=" + l_option.m_value.Std();
        break;
      case CRhinoCommandOption::toggle_option:
        l_item +=
            L"=" + (l_option.m_toggle_state ? l_option.m_toggle_on : l_option.m_toggle_off).Std();
        break;
      case CRhinoCommandOption::list_option:
        l_item +=
            L"=" +
            l_option.m_list_values[static_cast<std::size_t>(l_option.m_list_option_current)].Std();
        break;
      case CRhinoCommandOption::number_option:
        // Read through the pointer, so the prompt shows what the caller's variable holds now. The
        // variable has to be alive whenever a prompt is built.
        l_item += L"=" + pf::utf8ToWide(pf::numberText(*l_option.m_number_value));
        break;
    }
    l_options += (l_options.empty() ? L"" : L"  ") + l_item;
  }
  // The space before the bracket is dropped when there is no prompt text to separate it from.
  if (!l_options.empty()) l_prompt += (l_prompt.empty() ? L"( " : L" ( ") + l_options + L" )";
  return l_prompt;
}

// The base getter takes no token of its own. A getter that keeps this version ends by an option, a
// cancel, an event that counts as a miss, or Enter where nothing is accepted.
CRhinoGet::result CRhinoGet::acceptToken(const std::wstring&) { return no_result; }

// Reads tokens until one gives a result. The order of the tests matters: cancel and Enter come
// first, then options, and only then the getter's acceptToken, so a string getter does not receive
// a token that names one of its options.
CRhinoGet::result CRhinoGet::runGet() {
  pf::HostState& l_state = pf::HostState::get();
  pf::Session* l_session = l_state.session;
  // Cleared before the early returns, so that Option() does not report a choice from an earlier
  // call.
  a_chosenOption = -1;
  a_result = no_result;
  if (!l_session || !l_state.running) return a_result = cancel;
  // A scripted command whose input ended it reads nothing more.
  if (l_state.scriptedCommand() && !l_state.inputEnded.empty()) return a_result = cancel;
  for (;;) {
    // Rebuilt for every token, and used below for the log and for a refusal without a reason of
    // its own.
    const std::wstring l_prompt = fullPrompt();
    auto l_item = pf::ScriptRunner::nextToken(*l_session);
    if (!l_item) {
      // Running out of input cancels the get, and the session learns which prompt went unanswered.
      l_session->starved(l_prompt);
      return a_result = cancel;
    }
    const std::wstring l_token = l_item->text;
    // The token and its place are kept in members because RefusePoint names them when the caller
    // turns a point down.
    a_token = l_token;
    a_where = l_item->where();
    // Emptied for each token, so that the reason for one refusal is not reported with the next.
    a_refusal.Empty();
    // The designer's script (a file) read by a scripted command: what cannot be taken as typed
    // ends the command.
    pf::TokenStream* const l_stream = pf::streamOf(*l_session, *l_item);
    const bool l_scripted =
        l_state.scriptedCommand() && l_stream && l_stream->kind() == pf::TokenStream::Kind::File;
    // There, a token that starts a command answers no prompt: it is left for the command that
    // it starts, and this one ends.
    if (l_scripted && pf::startsCommand(l_token) && !findOption(l_token)) {
      // Putting the token back lets the next reader of the stream find it. inputEnded stays set,
      // so a further get by this scripted command cancels at the top without consuming it. A token
      // that names an offered option does not come here: it is an answer, even if it also starts a
      // command.
      l_stream->putBack(*l_item);
      l_state.inputEnded = "no answer to " + pf::quoted(l_prompt) + ": " +
                           pf::quotedToken(l_token) + " starts a command";
      l_state.inputEndedAtCommand = true;
      l_state.note(l_state.inputEnded);
      return a_result = cancel;
    }
    // Logged before it is judged, so a refused token also appears after its prompt.
    l_session->record("prompt " + pf::quoted(l_prompt) + " " + pf::tokenText(l_token));
    // The token refused: this one, or the value read after an option's name.
    std::wstring l_refused = l_token;
    // Records the refusal with its reason (the prompt when the getter gave none).
    auto refuse = [&](std::wstring const& p_reason) {
      // The session gets every refusal, while lastRefusal keeps the first one until it is emptied
      // elsewhere.
      l_session->refused(l_refused, p_reason.empty() ? l_prompt : p_reason);
      if (l_state.lastRefusal.empty())
        l_state.lastRefusal = l_item->where() + ": refused " + pf::quotedToken(l_refused) +
                              (p_reason.empty() ? "" : ": " + pf::wideToUtf8(p_reason));
    };
    // A scripted command ends at an option it does not offer, or a value its option does not
    // take: it fails before it changes anything. Interactive, the getter asks again.
    auto endOrAskAgain = [&](std::wstring const& p_reason) {
      // Returns true when the caller has to cancel and false when it should go round the loop
      // again. The refusal is recorded in both cases.
      refuse(p_reason);
      if (!l_scripted) return false;
      l_state.inputEnded = pf::wideToUtf8(p_reason);
      l_session->setReason(l_state.inputEnded);
      return true;
    };
    // The value of an option typed without one, read from the next token under its own prompt;
    // false when the input ran out or the token cancels.
    auto askValue = [&](std::wstring const& p_prompt, std::wstring& p_value) {
      auto l_next = pf::ScriptRunner::nextToken(*l_session);
      if (!l_next) {
        l_session->starved(p_prompt);
        return false;
      }
      l_session->record("prompt " + pf::quoted(p_prompt) + " " + pf::tokenText(l_next->text));
      if (pf::isCancel(l_next->text)) return false;
      p_value = l_next->text;
      return true;
    };
    // Cleared before the getter sees the token, since acceptToken only ever sets it.
    a_continue = false;

    if (pf::isCancel(l_token)) return a_result = cancel;
    if (pf::isEnter(l_token)) {
      // The getter sees Enter first because it may have a default to give. Only when it declines
      // does a_acceptNothing count, and without that Enter is refused and the prompt repeated.
      result l_result = acceptToken(l_token);
      if (l_result != no_result) return a_result = l_result;
      if (a_acceptNothing) return a_result = nothing;
      refuse(a_refusal.Std());
      continue;
    }
    // Options (a number such as 1e5 is no option name).
    double l_numberToken = 0;
    auto l_parsed =
        pf::parseNumber(l_token, l_numberToken) ? std::nullopt : pf::parseOption(l_token);
    // A token of option form that matches no option goes on to acceptToken, so a string getter can
    // still take it as text.
    if (CRhinoCommandOption* l_found = l_parsed ? findOption(l_token) : nullptr) {
      CRhinoCommandOption& l_option = *l_found;
      bool l_taken = true;
      std::wstring l_given = l_parsed->value;
      switch (l_option.m_type) {
        case CRhinoCommandOption::simple_option:
          // A simple option is only chosen, never set, so a value typed with it is refused.
          l_taken = !l_parsed->hasValue;
          break;
        case CRhinoCommandOption::toggle_option: {
          // Without a value the toggle flips: from off, "Cap" turns it on. With one, "Cap=No"
          // turns it off whatever the state was, if "No" is the off name.
          bool l_value = !l_option.m_toggle_state;
          if (l_parsed->hasValue) {
            if (pf::sameName(l_option.m_toggle_on, l_parsed->value))
              l_value = true;
            else if (pf::sameName(l_option.m_toggle_off, l_parsed->value))
              l_value = false;
            else
              l_taken = false;
          }
          // The caller's variable and the shown state change together, and a refused value leaves
          // both as they were.
          if (l_taken) {
            if (l_option.m_toggle_value) *l_option.m_toggle_value = l_value;
            l_option.m_toggle_state = l_value;
          }
          break;
        }
        case CRhinoCommandOption::list_option: {
          std::wstring l_value = l_parsed->value;
          // A list option typed alone opens a second prompt naming its values, and the next token
          // is the answer to it.
          if (!l_parsed->hasValue) {
            std::wstring l_values;
            for (auto const& l_name : l_option.m_list_values)
              l_values += (l_values.empty() ? L"" : L"  ") + l_name.Std();
            const std::wstring l_listPrompt =
                l_option.m_local_name.Std() + L" ( " + l_values + L" )";
            // Cancelling at this inner prompt, or running out of input there, cancels the whole
            // get and not just the option.
            if (!askValue(l_listPrompt, l_value)) return a_result = cancel;
            // From here on a refusal names the value token, not the option's name typed before it.
            // It is set before the underscore is stripped, so it reports the text as typed.
            l_refused = l_value;
            // "_Top" is looked up as "Top". A value typed together with the option is used as
            // parseOption returned it.
            if (!l_value.empty() && l_value[0] == L'_') l_value.erase(0, 1);
          }
          l_given = l_value;
          auto l_match =
              std::find_if(l_option.m_list_values.begin(), l_option.m_list_values.end(),
                           [&](auto const& p_name) { return pf::sameName(p_name, l_value); });
          // The current value changes only on a match. The distance from the beginning is its
          // index, and of two equal names the first wins.
          if (l_match == l_option.m_list_values.end())
            l_taken = false;
          else
            l_option.m_list_option_current =
                static_cast<int>(l_match - l_option.m_list_values.begin());
          break;
        }
        case CRhinoCommandOption::number_option: {
          std::wstring l_value = l_parsed->value;
          if (!l_parsed->hasValue) {
            // The prompt shows the variable's present value, in the angle brackets used for
            // defaults.
            const std::wstring l_numberPrompt =
                l_option.m_local_name.Std() + L" <" +
                pf::utf8ToWide(pf::numberText(*l_option.m_number_value)) + L">";
            if (!askValue(l_numberPrompt, l_value)) return a_result = cancel;
            l_refused = l_value;
          }
          l_given = l_value;
          // takeNumber decides whether the text is taken; when it is not, valueRefusal states the
          // range.
          l_taken = pf::takeNumber(l_option, l_value);
          break;
        }
      }
      if (!l_taken) {
        // A scripted command ends here, while other input gets the prompt again.
        if (endOrAskAgain(valueRefusal(l_option, l_given))) return a_result = cancel;
        continue;
      }
      // l_found points into a_options, so the subtraction gives its position: 2 for the third
      // option, whose m_option_index is 3.
      a_chosenOption = static_cast<int>(l_found - a_options.data());
      return a_result = option;
    }
    // An event of this kind ends the get as a miss before the getter sees it.
    if (auto l_event = pf::parseEvent(l_token);
        l_event && l_event->kind == pf::EventToken::Kind::Other)
      return a_result = miss;
    // A move of the mouse, or a pick while more objects are wanted, sets a_continue. The token was
    // used, so the loop asks again without recording a refusal.
    result l_result = acceptToken(l_token);
    if (a_continue) continue;
    if (l_result == no_result) {
      // An option form that the getter does not take: an option it does not offer.
      if (l_parsed) {
        if (endOrAskAgain(optionRefusal(l_parsed->name))) return a_result = cancel;
        continue;
      }
      // Other tokens that do not fit are refused and the next one is read, in a scripted command
      // too.
      refuse(a_refusal.Std());
      continue;
    }
    return a_result = l_result;
  }
}

// Matches the part before any value against both names, hidden options included; the first added
// wins. The result points into a_options and holds until the options change.
CRhinoCommandOption* CRhinoGet::findOption(const std::wstring& p_token) {
  auto l_parsed = pf::parseOption(p_token);
  if (!l_parsed) return nullptr;
  auto l_it = std::find_if(a_options.begin(), a_options.end(), [&](auto const& p_option) {
    return pf::sameName(p_option.m_english_name, l_parsed->name) ||
           pf::sameName(p_option.m_local_name, l_parsed->name);
  });
  return l_it == a_options.end() ? nullptr : &*l_it;
}

// Lists only visible options, so a hidden one is not given away. With Cap and Mode on show the
// text ends in "; options offered: Cap, Mode".
std::wstring CRhinoGet::optionRefusal(const std::wstring& p_name) const {
  std::wstring l_names;
  for (auto const& l_option : a_options)
    if (!l_option.m_hidden)
      l_names += (l_names.empty() ? L"" : L", ") + l_option.m_local_name.Std();
  return L"no option " + pf::utf8ToWide(pf::quotedToken(p_name)) +
         (l_names.empty() ? L"; the prompt offers none" : L"; options offered: " + l_names);
}

// Words the refusal by the option's type: names for toggles and lists, a range for numbers. A
// whole number limited to 1 and 10 gives "it takes a whole number from 1 to 10".
std::wstring CRhinoGet::valueRefusal(const CRhinoCommandOption& p_option,
                                     const std::wstring& p_value) const {
  const std::wstring l_head = L"option '" + p_option.m_local_name.Std() + L"' takes no " +
                              pf::utf8ToWide(pf::quotedToken(p_value));
  std::wstring l_values;
  switch (p_option.m_type) {
    case CRhinoCommandOption::simple_option:
      return L"option '" + p_option.m_local_name.Std() + L"' takes no value";
    case CRhinoCommandOption::toggle_option:
      l_values = p_option.m_toggle_off.Std() + L", " + p_option.m_toggle_on.Std();
      break;
    case CRhinoCommandOption::list_option:
      for (auto const& l_name : p_option.m_list_values)
        l_values += (l_values.empty() ? L"" : L", ") + l_name.Std();
      break;
    case CRhinoCommandOption::number_option: {
      l_values = p_option.m_number_integer ? L"a whole number" : L"a number";
      // ON_UNSET_VALUE marks a limit that was not set, so a range may be open at either end or at
      // both.
      const bool l_lower = p_option.m_number_lower != ON_UNSET_VALUE;
      const bool l_upper = p_option.m_number_upper != ON_UNSET_VALUE;
      if (l_lower && l_upper)
        l_values += L" from " + pf::utf8ToWide(pf::numberText(p_option.m_number_lower)) + L" to " +
                    pf::utf8ToWide(pf::numberText(p_option.m_number_upper));
      else if (l_lower)
        l_values += L" of at least " + pf::utf8ToWide(pf::numberText(p_option.m_number_lower));
      else if (l_upper)
        l_values += L" of at most " + pf::utf8ToWide(pf::numberText(p_option.m_number_upper));
      return l_head + L"; it takes " + l_values;
    }
  }
  return l_head + L"; values offered: " + l_values;
}

// ---- CRhinoGetPoint ----

CRhinoGetPoint::CRhinoGetPoint() = default;

CRhinoGet::result CRhinoGetPoint::GetPoint(CRhinoHistory*, bool) { return runGet(); }

void CRhinoGetPoint::OnMouseMove(CRhinoViewport&, unsigned int, const ON_3dPoint&,
                                 const pf::WindowPoint*) {}

// Draws the rubber line, if DrawLineFromPoint asked for one. CRhinoGetXform calls this first and
// adds its objects.
void CRhinoGetPoint::DynamicDraw(void*, CRhinoViewport& p_viewport, const ON_3dPoint& p_point) {
  if (a_hasLine) p_viewport.DisplayPipeline()->DrawLine(a_lineFrom, p_point);
}

// Only one constraint holds at a time: each overload replaces the one before. An invalid plane
// returns false and leaves the earlier constraint in force.
bool CRhinoGetPoint::Constrain(const ON_Plane& p_plane, bool p_allowOff) {
  if (!p_plane.IsValid()) return false;
  a_constraint = Constraint::Plane;
  a_constraintPlane = p_plane;
  a_constraintCurve.reset();
  a_allowOff = p_allowOff;
  return true;
}

bool CRhinoGetPoint::Constrain(const ON_Line& p_line) {
  if (!p_line.IsValid()) return false;
  a_constraint = Constraint::Line;
  a_constraintLine = p_line;
  a_constraintCurve.reset();
  // The overload has no such choice, so a permission left by an earlier plane or curve must not
  // carry over.
  a_allowOff = false;
  return true;
}

// Takes a line curve or a polycurve made of them and throws for other kinds. The checks come
// before the members are set, so a throw or a false return keeps the earlier constraint.
bool CRhinoGetPoint::Constrain(const ON_Curve& p_curve, bool p_allowOff) {
  std::shared_ptr<const ON_Curve> l_copy;
  // Each piece is checked here because nearestOnCurve casts the pieces to line curves without
  // testing them.
  if (auto* l_poly = dynamic_cast<const ON_PolyCurve*>(&p_curve)) {
    for (int l_i = 0; l_i < l_poly->Count(); ++l_i)
      if (!dynamic_cast<const ON_LineCurve*>(l_poly->SegmentCurve(l_i)))
        throw std::logic_error(
            "CRhinoGetPoint: unsupported constraint to a polycurve with a "
            "piece that is not a line curve");
    if (l_poly->Count() == 0) return false;
    // The getter keeps its own copy, so the caller's curve need not outlive this call.
    l_copy = std::make_shared<ON_PolyCurve>(*l_poly);
  } else if (auto* l_line = dynamic_cast<const ON_LineCurve*>(&p_curve)) {
    if (!l_line->IsValid()) return false;
    l_copy = std::make_shared<ON_LineCurve>(*l_line);
  } else {
    throw std::logic_error(
        "CRhinoGetPoint: unsupported constraint to a curve that is neither a "
        "line curve nor a polycurve");
  }
  a_constraint = Constraint::Curve;
  a_constraintCurve = l_copy;
  a_allowOff = p_allowOff;
  return true;
}

// Only the constraint goes; the base point, the rubber line and the snap points stay.
void CRhinoGetPoint::ClearConstraints() {
  a_constraint = Constraint::None;
  a_constraintCurve.reset();
  a_allowOff = false;
}

void CRhinoGetPoint::AddSnapPoint(const ON_3dPoint& p_point) { a_snapPoints.push_back(p_point); }

void CRhinoGetPoint::AddSnapPoints(int p_count, const ON_3dPoint* p_points) {
  // A null array or a count of zero or less adds nothing.
  for (int l_i = 0; p_points && l_i < p_count; ++l_i) a_snapPoints.push_back(p_points[l_i]);
}

void CRhinoGetPoint::ClearSnapPoints() { a_snapPoints.clear(); }

CRhinoView* CRhinoGetPoint::View() const { return &pf::activeView(); }

void CRhinoGetPoint::SetBasePoint(const ON_3dPoint& p_point, bool) {
  a_basePoint = p_point;
  a_hasBasePoint = true;
}

void CRhinoGetPoint::DrawLineFromPoint(const ON_3dPoint& p_point, bool) {
  a_lineFrom = p_point;
  a_hasLine = true;
}

// ---- CRhinoXformObjectList, CRhinoGetXform ----

int CRhinoXformObjectList::AddObject(const CRhinoObject* p_object) {
  // Returns 0 for a null, deleted or already listed object and 1 when it was added, so the preview
  // draws an object once. The list keeps the pointer and does not own the object.
  if (!p_object || p_object->IsDeleted() ||
      std::find(a_objects.begin(), a_objects.end(), p_object) != a_objects.end())
    return 0;
  a_objects.push_back(p_object);
  return 1;
}

CRhinoGetXform::CRhinoGetXform() = default;
CRhinoGetXform::~CRhinoGetXform() = default;

void CRhinoGetXform::AppendObjects(const CRhinoXformObjectList& p_list) {
  // Going through AddObject applies the same checks, so appending a list twice changes nothing the
  // second time.
  for (const CRhinoObject* l_object : p_list.Objects()) a_list.AddObject(l_object);
}

CRhinoGet::result CRhinoGetXform::GetXform(CRhinoHistory*) { return runGet(); }

// Works out the transform for this position. moveTo calls it before DynamicDraw, which uses the
// stored result, so the preview belongs to the same point.
void CRhinoGetXform::OnMouseMove(CRhinoViewport& p_viewport, unsigned int,
                                 const ON_3dPoint& p_point, const pf::WindowPoint*) {
  ON_Xform l_xform = ON_Xform::IdentityTransformation;
  a_hasXform = CalculateTransform(p_viewport, p_point, l_xform);
  // When CalculateTransform declines, whatever it left in l_xform is dropped and the identity is
  // kept.
  a_xform = a_hasXform ? l_xform : ON_Xform::IdentityTransformation;
}

void CRhinoGetXform::DynamicDraw(void* p_dc, CRhinoViewport& p_viewport,
                                 const ON_3dPoint& p_point) {
  CRhinoGetPoint::DynamicDraw(p_dc, p_viewport, p_point);
  // Without a transform for this position only the rubber line is drawn.
  if (!a_hasXform) return;
  for (const CRhinoObject* l_object : a_list.Objects())
    p_viewport.DisplayPipeline()->DrawObject(l_object, a_xform);
}

namespace {
// The nearest point of the line curves of a constraint curve; the first of equals.
ON_3dPoint nearestOnCurve(const ON_Curve& p_curve, const ON_3dPoint& p_world) {
  // A single line curve is handled as a list of one, so both kinds share the loop below. The casts
  // rely on the check made in Constrain.
  std::vector<const ON_LineCurve*> l_pieces;
  if (auto* l_poly = dynamic_cast<const ON_PolyCurve*>(&p_curve)) {
    for (int l_i = 0; l_i < l_poly->Count(); ++l_i)
      l_pieces.push_back(static_cast<const ON_LineCurve*>(l_poly->SegmentCurve(l_i)));
  } else {
    l_pieces.push_back(static_cast<const ON_LineCurve*>(&p_curve));
  }
  ON_3dPoint l_best = p_world;
  double l_bestDistance = -1;
  for (const ON_LineCurve* l_piece : l_pieces) {
    const ON_Line& l_line = l_piece->m_line;
    ON_3dPoint l_point = l_line.from;
    double l_t = 0;
    // A piece whose ends coincide has no direction, so its start point stands. Otherwise the
    // parameter is clamped to the piece: on a line from x = 0 to x = 10, a point at x = 14 gives
    // 1.4, which becomes 1, the end at 10.
    if (l_line.from != l_line.to && l_line.ClosestPointTo(p_world, &l_t))
      l_point = l_line.PointAt(std::min(1.0, std::max(0.0, l_t)));
    const double l_distance = l_point.DistanceTo(p_world);
    // A negative distance means that no piece was measured yet. The strict comparison keeps the
    // earlier piece on a tie, as at a shared corner.
    if (l_bestDistance < 0 || l_distance < l_bestDistance) {
      l_best = l_point;
      l_bestDistance = l_distance;
    }
  }
  return l_best;
}
}  // namespace

// Applies the constraint to a world point, or returns it unchanged when points off the constraint
// are allowed. A line is not clamped here to its ends, whereas the pieces of a curve are.
ON_3dPoint CRhinoGetPoint::project(const ON_3dPoint& p_world) const {
  if (a_allowOff) return p_world;
  switch (a_constraint) {
    case Constraint::None:
      return p_world;
    case Constraint::Plane:
      return a_constraintPlane.ClosestPointTo(p_world);
    case Constraint::Line:
      return a_constraintLine.ClosestPointTo(p_world);
    case Constraint::Curve:
      return nearestOnCurve(*a_constraintCurve, p_world);
  }
  return p_world;
}

// Moves the cursor: constrains the point, tells OnMouseMove, then draws a frame. The order
// matters, since OnMouseMove prepares what DynamicDraw shows.
void CRhinoGetPoint::moveTo(const ON_3dPoint& p_world) {
  a_currentPoint = project(p_world);
  // Kept unconstrained, so that a later click at the same place is projected afresh.
  a_lastMove = p_world;
  CRhinoViewport& l_viewport = pf::activeViewport();
  // A copy, so the point handed to OnMouseMove does not change under it if the handler causes
  // a_currentPoint to change.
  const ON_3dPoint l_moved = a_currentPoint;
  const pf::WindowPoint l_window = l_viewport.WorldToWindow(l_moved);
  // An exception in the handler is reported by guardedCall and the frame is still drawn.
  pf::guardedCall("OnMouseMove", [&] { OnMouseMove(l_viewport, 0, l_moved, &l_window); });
  if (pf::Session* l_session = pf::HostState::get().drawLog())
    l_session->log(pf::Session::Log::Draw, "frame dynamic " + pf::pointText(a_currentPoint));
  pf::guardedCall("DynamicDraw", [&] { DynamicDraw(nullptr, l_viewport, a_currentPoint); });
}

// A delivered point is also a move, so the handlers run for it before the get returns. a_delivered
// is the projected point from before they run, and a_point is the current point after them.
void CRhinoGetPoint::deliverPoint(const ON_3dPoint& p_world) {
  a_delivered = project(p_world);
  moveTo(p_world);
  a_point = a_currentPoint;
}

// Tries a number, then typed coordinates, then a mouse event. Enter is left to runGet, which knows
// whether nothing is an acceptable answer.
CRhinoGet::result CRhinoGetPoint::acceptToken(const std::wstring& p_token) {
  if (pf::isEnter(p_token)) return no_result;
  double l_number = 0;
  if (pf::parseNumber(p_token, l_number)) {
    // Zero needs its own permission. With numbers accepted but not zero, "5" is returned as a
    // number and "0" is refused.
    if (!a_acceptNumber || (l_number == 0 && !a_acceptZero)) return no_result;
    a_number = l_number;
    return number;
  }
  ON_3dPoint l_point;
  if (pf::parsePoint(p_token, l_point)) {
    // Typed coordinates are relative to the construction plane, while event points are used as
    // world points. With the plane's origin at 10,0,0 and axes along the world's, "1,2,0" becomes
    // 11,2,0.
    const ON_Plane& l_plane = pf::currentViewport().ConstructionPlane();
    deliverPoint(l_plane.PointAt(l_point.x, l_point.y, l_point.z));
    a_pointTyped = true;
    return point;
  }
  if (auto l_event = pf::parseEvent(p_token)) {
    switch (l_event->kind) {
      case pf::EventToken::Kind::Move:
        moveTo(l_event->point);
        a_continue = true;
        return no_result;
      case pf::EventToken::Kind::Click:
        deliverPoint(l_event->point);
        a_pointTyped = false;
        return point;
      case pf::EventToken::Kind::ClickHere:
        // A click without coordinates lands where the last move or point was.
        deliverPoint(a_lastMove);
        a_pointTyped = false;
        return point;
      default:
        return no_result;
    }
  }
  return no_result;
}

// Records that the caller turned down the point just read, using the token and place that runGet
// saved. It does not ask again by itself: the caller has to call GetPoint once more.
void CRhinoGetPoint::RefusePoint(const wchar_t* p_reason) {
  pf::HostState& l_state = pf::HostState::get();
  pf::Session* l_session = l_state.session;
  if (!l_session) return;
  const std::wstring l_reason = p_reason ? p_reason : L"";
  l_session->refused(a_token, l_reason);
  if (l_state.lastRefusal.empty())
    l_state.lastRefusal = a_where + ": refused " + pf::quotedToken(a_token) +
                          (l_reason.empty() ? "" : ": " + pf::wideToUtf8(l_reason));
}

// ---- CRhinoGetObject ----

CRhinoGetObject::CRhinoGetObject() = default;

void CRhinoGetObject::EnablePreSelect(bool p_enable, bool p_ignoreUnacceptable) {
  a_preSelect = p_enable;
  a_ignoreUnacceptable = p_ignoreUnacceptable;
}

// Decides for preselected and picked objects alike. A type filter of 0 works like any_object and
// lets each type through.
bool CRhinoGetObject::PassesFilters(const CRhinoObject& p_object) const {
  if (p_object.IsDeleted() || !p_object.IsSelectable(true)) return false;
  const unsigned int l_type = static_cast<unsigned int>(p_object.ObjectType());
  if (a_filter != any_object && a_filter != 0 && !(l_type & a_filter)) return false;
  // The closed and open bits concern only objects that give a curve; others pass. With
  // closed_curve alone an open curve is refused, and with both bits set either kind passes.
  if (a_attributeFilter & (closed_curve | open_curve)) {
    const ON_Curve* l_curve = CRhinoObjRef(&p_object).Curve();
    if (l_curve) {
      const bool l_closed = l_curve->IsClosed();
      if (l_closed && !(a_attributeFilter & closed_curve)) return false;
      if (!l_closed && !(a_attributeFilter & open_curve)) return false;
    }
  }
  return true;
}

// An index out of range gives a shared empty reference instead of failing. Other references lead
// into a_objects and end with the next GetObjects.
const CRhinoObjRef& CRhinoGetObject::Object(int p_index) const {
  static const CRhinoObjRef s_none;
  if (p_index < 0 || p_index >= static_cast<int>(a_objects.size())) return s_none;
  return a_objects[static_cast<std::size_t>(p_index)];
}

// Uses the preselection if it fits and prompts otherwise. Negative bounds count as 0, and a
// maximum of 0 means no upper limit.
CRhinoGet::result CRhinoGetObject::GetObjects(int p_min, int p_max) {
  a_min = p_min < 0 ? 0 : p_min;
  a_max = p_max < 0 ? 0 : p_max;
  a_objects.clear();
  CRhinoDoc* l_doc = pf::activeDocument();
  if (a_preSelect && l_doc) {
    std::vector<CRhinoObject*> l_selected = l_doc->SelectedObjects();
    std::vector<CRhinoObject*> l_accepted;
    bool l_all = true;
    for (CRhinoObject* l_object : l_selected) {
      if (PassesFilters(*l_object))
        l_accepted.push_back(l_object);
      else
        l_all = false;
    }
    const int l_count = static_cast<int>(l_accepted.size());
    // The preselection counts as a whole or not at all. With bounds 1 and 2 and three objects
    // selected, none is taken and the prompt starts from an empty list. An empty selection prompts
    // even when the minimum is 0.
    if (l_count > 0 && (l_all || a_ignoreUnacceptable) && l_count >= a_min &&
        (a_max == 0 || l_count <= a_max)) {
      for (CRhinoObject* l_object : l_accepted) a_objects.emplace_back(l_object);
      // runGet, which otherwise resets the choice, is not reached on this path.
      a_chosenOption = -1;
      return a_result = object;
    }
  }
  // A stack, since a get may start while another one runs; the innermost is last.
  std::vector<CRhinoGetObject*>& l_running = pf::HostState::get().runningGetObjects;
  l_running.push_back(this);
  // Popping in a destructor also removes this getter when runGet leaves by an exception, so no
  // pointer to it stays behind.
  struct Pop {
    std::vector<CRhinoGetObject*>& running;
    ~Pop() { running.pop_back(); }
  } const l_pop{l_running};
  return runGet();
}

CRhinoGet::result CRhinoGetObject::acceptToken(const std::wstring& p_token) {
  const int l_count = static_cast<int>(a_objects.size());
  if (pf::isEnter(p_token)) {
    // Enter ends the picking only with at least one object. With none, even at a minimum of 0,
    // runGet decides between nothing and a refusal.
    if (l_count > 0 && l_count >= a_min) return object;
    return no_result;
  }
  auto l_event = pf::parseEvent(p_token);
  CRhinoDoc* l_doc = pf::activeDocument();
  if (!l_event || l_event->kind != pf::EventToken::Kind::Pick || !l_doc) return no_result;
  // Captures nothing and receives the getter through p_data. Objects already picked are not
  // eligible, so picking at the same place again can reach another object or none.
  auto eligible = [](const CRhinoObject& p_object, void* p_data) {
    auto* l_self = static_cast<CRhinoGetObject*>(p_data);
    if (!l_self->PassesFilters(p_object)) return false;
    for (auto const& l_ref : l_self->a_objects)
      if (l_ref.Object() == &p_object) return false;
    return true;
  };
  auto l_found = pf::resolvePickRef(*l_doc, l_event->ref, false, eligible, this);
  if (l_found.empty()) return no_result;
  l_found.front()->Select(true);
  a_objects.emplace_back(l_found.front());
  // With a maximum of 2 the first pick sets a_continue and the second returns. With 0 the picking
  // goes on until Enter.
  if (a_max > 0 && static_cast<int>(a_objects.size()) >= a_max) return object;
  a_continue = true;
  return no_result;
}

// ---- CRhinoGetNumber ----

CRhinoGetNumber::CRhinoGetNumber() = default;

// Without a command prompt the getter's own, "Number", is shown. The prompt's default text is
// the default number's (shortest round-trip form); without a default number it is the one
// SetCommandPromptDefault gave (a number with a fixed count of decimals, for example).
CRhinoGet::result CRhinoGetNumber::GetNumber() {
  if (a_prompt.IsEmpty()) a_prompt = L"Number";
  if (a_hasDefault) a_promptDefault = ON_wString(pf::utf8ToWide(pf::numberText(a_default)));
  return runGet();
}

void CRhinoGetNumber::SetDefaultNumber(double p_number) {
  a_hasDefault = true;
  a_default = p_number;
}

void CRhinoGetNumber::SetLowerLimit(double p_lower, bool p_strictlyGreater) {
  a_hasLower = true;
  a_lower = p_lower;
  a_lowerStrict = p_strictlyGreater;
}

void CRhinoGetNumber::SetUpperLimit(double p_upper, bool p_strictlyLess) {
  a_hasUpper = true;
  a_upper = p_upper;
  a_upperStrict = p_strictlyLess;
}

// Enter returns the default as it stands; the limits are tested for typed numbers. Text that is no
// number is refused without a reason, so the prompt is reported instead.
CRhinoGet::result CRhinoGetNumber::acceptToken(const std::wstring& p_token) {
  if (pf::isEnter(p_token)) {
    if (!a_hasDefault) return no_result;
    a_number = a_default;
    return number;
  }
  double l_number = 0;
  if (!pf::parseNumber(p_token, l_number)) return no_result;
  auto limit = [&](double p_limit) { return pf::utf8ToWide(pf::numberText(p_limit)); };
  // A strict limit excludes its own value: with a lower limit of 0, "0" is refused if strict and
  // taken if not.
  if (a_hasLower && (a_lowerStrict ? l_number <= a_lower : l_number < a_lower)) {
    // runGet emptied a_refusal before this call and reads it after no_result, so the text set here
    // becomes the reason on record.
    a_refusal = (L"the number must be " +
                 std::wstring(a_lowerStrict ? L"greater than " : L"at least ") + limit(a_lower))
                    .c_str();
    return no_result;
  }
  if (a_hasUpper && (a_upperStrict ? l_number >= a_upper : l_number > a_upper)) {
    a_refusal = (L"the number must be " +
                 std::wstring(a_upperStrict ? L"less than " : L"at most ") + limit(a_upper))
                    .c_str();
    return no_result;
  }
  a_number = l_number;
  return number;
}

// ---- CRhinoGetString ----

CRhinoGetString::CRhinoGetString() = default;

CRhinoGet::result CRhinoGetString::GetString() {
  // Replaces any text given by SetCommandPromptDefault, so the prompt shows exactly what Enter
  // would return.
  a_promptDefault = a_hasDefault ? a_default : ON_wString();
  return runGet();
}

void CRhinoGetString::SetDefaultString(const wchar_t* p_default) {
  // Null removes the default, whereas an empty string is a default that Enter can return.
  a_hasDefault = p_default != nullptr;
  a_default = p_default;
}

CRhinoGet::result CRhinoGetString::acceptToken(const std::wstring& p_token) {
  // On Enter a default goes before nothing, and with neither the answer is an empty string. Each
  // case returns a result, so this getter does not refuse Enter.
  if (pf::isEnter(p_token)) {
    if (a_hasDefault)
      a_string = a_default;
    else if (a_acceptNothing)
      return nothing;
    else
      a_string.Empty();
    return string;
  }
  // Quotes make any text a string, including one that begins with '<', which is refused when typed
  // bare.
  if (pf::isQuoted(p_token)) {
    a_string = pf::unquote(p_token);
    return string;
  }
  if (!p_token.empty() && p_token.front() == L'<') return no_result;
  a_string = p_token;
  return string;
}

// ---- CRhinoGetOption ----

CRhinoGetOption::CRhinoGetOption() = default;

// The getter adds no tokens of its own here; the option handling in runGet does the work.
CRhinoGet::result CRhinoGetOption::GetOption() { return runGet(); }

// ---- RhinoGetString ----

CRhinoCommand::result RhinoGetString(const wchar_t* p_prompt, bool p_acceptNothing,
                                     ON_wString& p_result) {
  // A getter for a single question. With p_acceptNothing false, Enter gives success and an empty
  // string; with it true, Enter gives nothing and empties p_result.
  CRhinoGetString l_get;
  l_get.SetCommandPrompt(p_prompt);
  l_get.AcceptNothing(p_acceptNothing);
  switch (l_get.GetString()) {
    case CRhinoGet::string:
      p_result = l_get.String();
      return CRhinoCommand::success;
    case CRhinoGet::nothing:
      p_result.Empty();
      return CRhinoCommand::nothing;
    // Any other result, such as a miss, counts as a cancel, and p_result keeps what it held.
    default:
      return CRhinoCommand::cancel;
  }
}

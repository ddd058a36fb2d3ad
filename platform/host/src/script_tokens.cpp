/*
 * Turns the words of a script into typed values: numbers, points, command names, options, object
 * references and bracketed events. A parser reports a mismatch through false or an empty optional,
 * so a caller can try one reading after another. The parsers build on each other: parseEvent hands
 * coordinates to parsePoint and pick text to parsePickRef, and the numbers in both are read by
 * parseNumber. Only startsCommand looks beyond the text, by asking findCommand for the name.
 */
#include <platform/host/script.h>

#include <platform/host/command.h>

#include <platform/on/string.h>
#include <platform/on/uuid.h>

#include <cmath>

namespace pf {

// Checks the grammar by hand first, because std::stod alone would also take leading blanks,
// hexadecimal, "inf" and "nan". "5." and ".5" pass, "." and "1e" do not. p_value counts only when
// the result is true.
bool parseNumber(std::wstring const& p_token, double& p_value) {
  // [+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?
  std::size_t l_i = 0;
  const std::size_t l_n = p_token.size();
  auto digit = [&](std::size_t p_at) {
    return p_at < l_n && p_token[p_at] >= L'0' && p_token[p_at] <= L'9';
  };
  if (l_i < l_n && (p_token[l_i] == L'+' || p_token[l_i] == L'-')) ++l_i;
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
    // An exponent mark needs digits after it, so "2e" and "2e+" end here.
    if (!digit(l_i)) return false;
    while (digit(l_i)) ++l_i;
  }
  if (l_i != l_n) return false;
  const std::string l_text = wideToUtf8(p_token);
  std::size_t l_used = 0;
  try {
    p_value = std::stod(l_text, &l_used);
  } catch (std::out_of_range const&) {
    // A magnitude beyond double, such as 1e999, becomes an ordinary mismatch instead of an
    // exception in the caller.
    return false;
  }
  // stod follows the C locale; where the decimal mark is not a dot it stops early, and the token
  // is rejected rather than read as a truncated number.
  return l_used == l_text.size() && std::isfinite(p_value);
}

// "1,2" gives (1, 2, 0) and "1,2,3" sets z as well. Blanks and empty parts fail in parseNumber, so
// "1, 2" and "1,2," are no points. p_point is written only on success.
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

bool isEnter(std::wstring const& p_token) {
  return ON_wString(p_token).EqualNoCase(L"_Enter") || ON_wString(p_token).EqualNoCase(L"Enter");
}

// Only a lone "!" cancels; in "!_Line" it is a prefix that parseCommandName reads.
bool isCancel(std::wstring const& p_token) {
  return p_token == L"!" || ON_wString(p_token).EqualNoCase(L"<escape>");
}

// The length test keeps a single quote mark, which is both front and back, from passing; unquote
// relies on it for its size() - 2.
bool isQuoted(std::wstring const& p_token) {
  return p_token.size() >= 2 && p_token.front() == L'"' && p_token.back() == L'"';
}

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
bool isNameStart(wchar_t p_c) {
  return (p_c >= L'A' && p_c <= L'Z') || (p_c >= L'a' && p_c <= L'z');
}
bool isNameChar(wchar_t p_c) {
  return isNameStart(p_c) || (p_c >= L'0' && p_c <= L'9') || p_c == L'_';
}
bool isName(std::wstring const& p_text) {
  if (p_text.empty() || !isNameStart(p_text[0])) return false;
  for (wchar_t l_c : p_text)
    if (!isNameChar(l_c)) return false;
  return true;
}
// An option name: as a name, or digits followed by one ("3Points").
bool isOptionName(std::wstring const& p_text) {
  // "3Points" is checked from "Points" on. Digits alone find no letter and are refused, so a plain
  // number is never an option name.
  std::size_t const l_letter = p_text.find_first_not_of(L"0123456789");
  return l_letter != std::wstring::npos && isName(p_text.substr(l_letter));
}
}  // namespace

// Takes "!" only ahead of the other prefixes, and "-" and "_" once each in either order. "!_-Line"
// sets all three flags and leaves "Line"; in "-!Line" or "__Line" the leftover mark makes isName
// fail.
std::optional<CommandName> parseCommandName(std::wstring const& p_token) {
  CommandName l_name;
  std::size_t l_i = 0;
  for (; l_i < p_token.size(); ++l_i) {
    const wchar_t l_c = p_token[l_i];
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

// A bare or merely "!"-prefixed name does not count, even if such a command exists.
bool startsCommand(std::wstring const& p_token) {
  auto l_name = parseCommandName(p_token);
  return l_name && (l_name->dash || l_name->underscore) && findCommand(l_name->name);
}

// "_Cap=_Yes" yields name "Cap" and value "Yes". A quoted value keeps its underscore, and "Cap="
// is refused, so hasValue implies a non-empty value.
std::optional<OptionToken> parseOption(std::wstring const& p_token) {
  OptionToken l_option;
  const std::size_t l_equal = p_token.find(L'=');
  std::wstring l_name = p_token.substr(0, l_equal);
  if (!l_name.empty() && l_name[0] == L'_') l_name.erase(0, 1);
  if (!isOptionName(l_name)) return std::nullopt;
  l_option.name = l_name;
  if (l_equal != std::wstring::npos) {
    std::wstring l_value = p_token.substr(l_equal + 1);
    if (isQuoted(l_value))
      l_value = unquote(l_value);
    else if (!l_value.empty() && l_value[0] == L'_')
      l_value.erase(0, 1);
    if (l_value.empty()) return std::nullopt;
    l_option.value = l_value;
    l_option.hasValue = true;
  }
  return l_option;
}

std::optional<PickRef> parsePickRef(std::wstring const& p_text) {
  PickRef l_ref;
  if (p_text == L"last")
    l_ref.kind = PickRef::Kind::Last;
  else if (p_text == L"all")
    l_ref.kind = PickRef::Kind::All;
  else if (p_text.size() > 1 && p_text[0] == L'#') {
    double l_value = 0;
    // The range is checked before the cast, since converting a double that does not fit is
    // undefined. "#0" and "#1.5" fail, while "#1e3" means serial 1000.
    if (!parseNumber(p_text.substr(1), l_value) || l_value < 1 || l_value != std::floor(l_value) ||
        l_value > 4294967295.0)
      return std::nullopt;
    l_ref.kind = PickRef::Kind::Serial;
    l_ref.serial = static_cast<unsigned int>(l_value);
  } else if (p_text.size() > 2 && p_text.front() == L'{' && p_text.back() == L'}') {
    if (!parseUuid(p_text.c_str(), l_ref.id)) return std::nullopt;
    l_ref.kind = PickRef::Kind::Uuid;
  } else if (p_text.rfind(L"near ", 0) == 0) {
    std::wstring l_point = p_text.substr(5);
    while (!l_point.empty() && l_point.front() == L' ') l_point.erase(0, 1);
    if (!parsePoint(l_point, l_ref.point)) return std::nullopt;
    l_ref.kind = PickRef::Kind::Near;
  } else
    return std::nullopt;
  return l_ref;
}

// "< pick near 1,2 >" is trimmed, then split at the first blank into "pick" and "near 1,2". Words
// are matched in lower case only.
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
    if (l_rest.empty()) {
      // A click without coordinates is an event of its own, but a move needs a target.
      if (l_word == L"move") return std::nullopt;
      l_event.kind = EventToken::Kind::ClickHere;
      return l_event;
    }
    if (!parsePoint(l_rest, l_event.point)) return std::nullopt;
    l_event.kind = l_word == L"move" ? EventToken::Kind::Move : EventToken::Kind::Click;
    return l_event;
  }
  if (l_word == L"pick") {
    auto l_ref = parsePickRef(l_rest);
    if (!l_ref) return std::nullopt;
    l_event.kind = EventToken::Kind::Pick;
    l_event.ref = *l_ref;
    return l_event;
  }
  if (!l_rest.empty()) return std::nullopt;
  if (l_word == L"escape")
    l_event.kind = EventToken::Kind::Escape;
  else if (l_word == L"other")
    l_event.kind = EventToken::Kind::Other;
  else
    return std::nullopt;
  return l_event;
}

}  // namespace pf

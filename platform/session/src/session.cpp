/*
 * Holds the state of a scripted run: a stack of token streams for input, a queue of prepared
 * answers, a transcript and the logs. An answer line is split by a token stream and checked
 * against its kind before it is queued, so a malformed one fails with its file and line when it is
 * loaded. Input comes from the newest stream and may fall through to those beneath it. Prompts
 * that find no input are counted until clearCounts, and past a limit they throw.
 */
#include <platform/session/session.h>

#include <platform/on/string.h>
#include <platform/on/uuid.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <ostream>
#include <sstream>
#include <utility>

namespace pf {

namespace {
Session* g_current = nullptr;

void appendEscaped(std::string& p_out, std::string const& p_utf8) {
  static const char* const s_hex = "0123456789abcdef";
  // Unsigned, because a signed char would make bytes from 0x80 up negative and send them into the
  // control character branch; as it is, UTF-8 sequences pass whole.
  for (unsigned char l_c : p_utf8) {
    switch (l_c) {
      case '"':
        p_out += "\\\"";
        break;
      case '\\':
        p_out += "\\\\";
        break;
      case '\n':
        p_out += "\\n";
        break;
      case '\t':
        p_out += "\\t";
        break;
      case '\r':
        p_out += "\\r";
        break;
      default:
        if (l_c < 0x20 || l_c == 0x7f) {
          p_out += "\\x";
          p_out += s_hex[l_c >> 4];
          p_out += s_hex[l_c & 15];
        } else
          p_out += static_cast<char>(l_c);
    }
  }
}
}  // namespace

std::string quoted(std::string const& p_utf8) {
  std::string l_out = "\"";
  appendEscaped(l_out, p_utf8);
  l_out += '"';
  return l_out;
}

std::string quoted(std::wstring const& p_text) { return quoted(wideToUtf8(p_text)); }

std::string numberText(double p_value) {
  char l_buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // whatever the locale. It adds no terminator, so the returned end sets the length.
  auto l_result = std::to_chars(l_buffer, l_buffer + sizeof l_buffer, p_value);
  return std::string(l_buffer, l_result.ptr);
}

std::string Answer::text() const {
  std::string l_text = kind;
  for (auto const& l_word : words) l_text += " " + wideToUtf8(l_word);
  return l_text;
}

namespace {

bool isQuotedWord(std::wstring const& p_word) {
  return p_word.size() >= 2 && p_word.front() == L'"' && p_word.back() == L'"';
}

bool isNumberWord(std::wstring const& p_word) {
  return !p_word.empty() && p_word.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// The actions of a dialog answer from p_first: each verb with its words, "ok" or "cancel"
// only last.
void checkDialogActions(std::vector<std::wstring> const& p_words, std::size_t p_first,
                        std::string const& p_where) {
  static const std::pair<const wchar_t*, std::size_t> s_verbs[] = {
      {L"set", 1}, {L"check", 1},    {L"uncheck", 1}, {L"click", 1}, {L"select", 2}, {L"tree", 2},
      {L"key", 2}, {L"dblclick", 2}, {L"radio", 3},   {L"ok", 0},    {L"cancel", 0}};
  // For the words set A="x" check B ok, l_i stops at 0, 2 and 4: the body skips the verb's own
  // words and the loop steps to the next verb.
  for (std::size_t l_i = p_first; l_i < p_words.size(); ++l_i) {
    std::wstring const& l_verb = p_words[l_i];
    auto l_known = std::find_if(std::begin(s_verbs), std::end(s_verbs),
                                [&l_verb](auto const& p_verb) { return l_verb == p_verb.first; });
    if (l_known == std::end(s_verbs))
      throw ScriptSyntaxError(p_where, "unknown dialog action " + quotedToken(l_verb));
    if (l_known->second == 0 && l_i + 1 != p_words.size())
      throw ScriptSyntaxError(p_where, "words after the dialog's " + quotedToken(l_verb));
    // The last word needed is at l_i plus the count: select at index 3 of 5 words needs index 5
    // and fails. The 'set' test below relies on this when it reads the next word.
    if (l_i + l_known->second >= p_words.size())
      throw ScriptSyntaxError(p_where,
                              "the dialog action " + quotedToken(l_verb) + " needs " +
                                  (l_known->second == 1   ? "a control"
                                   : l_known->second == 2 ? "a control and a value"
                                                          : "a control, a row and a button"));
    if (l_verb == L"set" && p_words[l_i + 1].find(L'=') == std::wstring::npos)
      throw ScriptSyntaxError(p_where, "the dialog action 'set' needs CONTROL=\"text\"");
    l_i += l_known->second;
  }
}

// An answer's words fit its kind.
void checkAnswer(Answer const& p_answer, std::string const& p_where) {
  std::vector<std::wstring> const& l_words = p_answer.words;
  const std::string& l_kind = p_answer.kind;
  if (l_kind == "msgbox") {
    static const wchar_t* const s_buttons[] = {
        L"OK", L"Cancel", L"Yes", L"No", L"Abort", L"Retry", L"Ignore", L"YesToAll", L"NoToAll"};
    if (l_words.empty() || l_words.size() > 2 || (l_words.size() == 2 && !isQuotedWord(l_words[1])))
      throw ScriptSyntaxError(p_where, "a msgbox answer is a button and an optional \"caption\"");
    if (std::none_of(std::begin(s_buttons), std::end(s_buttons),
                     [&l_words](const wchar_t* p_button) { return l_words[0] == p_button; }))
      throw ScriptSyntaxError(p_where, "unknown msgbox button " + quotedToken(l_words[0]));
  } else if (l_kind == "dialog") {
    // A leading number or quoted word addresses the dialog, so the action check starts after it.
    // An answer with no words at all passes.
    const bool l_addressed =
        !l_words.empty() && (isNumberWord(l_words[0]) || isQuotedWord(l_words[0]));
    checkDialogActions(l_words, l_addressed ? 1 : 0, p_where);
  } else if (l_kind == "file" || l_kind == "folder") {
    if (l_words.size() != 1)
      throw ScriptSyntaxError(p_where, "a " + l_kind + " answer is one path or cancel");
  } else if (l_kind == "options") {
    if (l_words.size() < 2 || l_words[0] != L"page" || !isQuotedWord(l_words[1]))
      throw ScriptSyntaxError(p_where, "an options answer starts with page \"title\"");
  } else if (l_kind == "layout") {
    if (l_words.empty() || l_words[0] != L"detail")
      throw ScriptSyntaxError(p_where, "a layout answer starts with detail");
    // The first word plus two corners per detail makes an odd total, 3 for one detail and 5 for
    // two, so an even count means a corner without its partner.
    if (l_words.size() % 2 == 0)
      throw ScriptSyntaxError(p_where, "a layout answer gives two page corners per detail");
  } else
    throw ScriptSyntaxError(p_where, "unknown answer kind " + quotedToken(utf8ToWide(l_kind)));
}

}  // namespace

Answer parseAnswer(std::string const& p_line, std::string const& p_where) {
  TokenStream l_stream(p_where, p_line, TokenStream::Kind::Closed);
  Answer l_answer;
  l_answer.where = p_where;
  try {
    for (ScriptItem l_item = l_stream.next(); l_item.kind != ScriptItem::Kind::End;
         l_item = l_stream.next()) {
      if (l_answer.kind.empty())
        l_answer.kind = wideToUtf8(l_item.text);
      else
        l_answer.words.push_back(l_item.text);
    }
  } catch (ScriptSyntaxError const& l_error) {
    // The stream's error carries a line counted inside this single string; rethrowing with p_where
    // reports the caller's place instead.
    throw ScriptSyntaxError(p_where, l_error.message());
  }
  if (l_answer.kind.empty()) throw ScriptSyntaxError(p_where, "empty answer");
  checkAnswer(l_answer, p_where);
  return l_answer;
}

Session::Session() {
  // The first session takes the pointer and later ones leave it alone. When the holder dies, no
  // other living session takes over.
  if (!g_current) g_current = this;
}

Session::~Session() {
  if (g_current == this) g_current = nullptr;
}

Session* Session::current() { return g_current; }

void Session::push(std::unique_ptr<TokenStream> p_stream) {
  a_streams.push_back(std::move(p_stream));
}

void Session::pop() {
  if (!a_streams.empty()) a_streams.pop_back();
}

// Searches from the newest stream down. An exhausted Typed stream lets the search go on below it;
// any other exhausted stream stops it, so the tokens beneath stay unread. Null means no input,
// also for an empty stack.
TokenStream* Session::inputStream() {
  for (std::size_t l_i = a_streams.size(); l_i-- > 0;) {
    TokenStream* l_stream = a_streams[l_i].get();
    if (!l_stream->atEnd()) return l_stream;
    if (l_stream->kind() != TokenStream::Kind::Typed) return nullptr;
  }
  return nullptr;
}

ScriptItem Session::nextInput() {
  TokenStream* l_stream = inputStream();
  if (!l_stream) {
    ScriptItem l_end;
    l_end.kind = ScriptItem::Kind::End;
    if (!a_streams.empty()) l_end.file = a_streams.back()->name();
    return l_end;
  }
  return l_stream->next();
}

void Session::pushAnswer(Answer p_answer) { a_answers.push_back(std::move(p_answer)); }

// Takes the oldest answer of the kind that p_fits accepts; an empty p_fits accepts them all.
// Answers passed over keep their place for a later request.
std::optional<Answer> Session::takeAnswer(std::string const& p_kind,
                                          std::function<bool(Answer const&)> const& p_fits) {
  for (auto l_it = a_answers.begin(); l_it != a_answers.end(); ++l_it) {
    if (l_it->kind == p_kind && (!p_fits || p_fits(*l_it))) {
      Answer l_answer = *l_it;
      a_answers.erase(l_it);
      return l_answer;
    }
  }
  return std::nullopt;
}

void Session::loadAnswers(std::string const& p_path) {
  std::istringstream l_in(readTextFile(p_path, "the answers"));
  std::string l_line;
  int l_number = 0;
  while (std::getline(l_in, l_line)) {
    // Counted before blank and # lines are skipped, so error messages give the file's own line
    // numbers. Answers above a bad line are already queued when it throws.
    ++l_number;
    std::size_t l_first = l_line.find_first_not_of(" \t\r");
    if (l_first == std::string::npos || l_line[l_first] == '#') continue;
    pushAnswer(parseAnswer(l_line, p_path + ":" + std::to_string(l_number)));
  }
}

// Quiet drops Flow records and lets other kinds through. The indent is two spaces per level, so
// level 2 gives four, and a negative level counts as 0.
void Session::record(std::string const& p_line, RecordKind p_kind) {
  if (p_kind == RecordKind::Flow && quiet()) return;
  std::string l_line(static_cast<std::size_t>(2 * (a_level > 0 ? a_level : 0)), ' ');
  l_line += p_line;
  a_records.push_back(l_line);
  a_transcript += l_line;
  a_transcript += '\n';
  if (a_sink) {
    *a_sink << l_line << '\n';
    a_sink->flush();
  }
}

// Keeps the first non-blank line, escaped. Text that is all blank leaves the previous reason in
// place.
void Session::setReason(std::string const& p_utf8) {
  const std::size_t l_start = p_utf8.find_first_not_of(" \t\r\n");
  if (l_start == std::string::npos) return;
  const std::size_t l_end = p_utf8.find_first_of("\r\n", l_start);
  a_reason = escapedText(
      p_utf8.substr(l_start, l_end == std::string::npos ? std::string::npos : l_end - l_start));
  a_reasons.push_back(a_reason);
}

// Pushing false while quiet() holds still pushes true, so an inner scope cannot lift an outer
// quiet.
void Session::pushQuiet(bool p_quiet) { a_quiet.push_back(p_quiet || quiet()); }

void Session::popQuiet() {
  if (!a_quiet.empty()) a_quiet.pop_back();
}

void Session::clearTranscript() {
  a_transcript.clear();
  a_records.clear();
}

void Session::log(Log p_log, std::string p_line) {
  if (p_log == Log::Events)
    log(p_log, {std::string_view(p_line)});
  else
    a_logs[static_cast<int>(p_log)].push_back(std::move(p_line));
}

void Session::log(Log p_log, std::initializer_list<std::string_view> p_parts) {
  if (p_log != Log::Events) {
    std::string l_line;
    for (std::string_view l_part : p_parts) l_line += l_part;
    a_logs[static_cast<int>(p_log)].push_back(std::move(l_line));
    return;
  }
  // Events share one string, cut by end offsets: "ab" then "cde" gives "abcde" with ends 2 and 5.
  // logLines cuts them apart again.
  for (std::string_view l_part : p_parts) a_packedEvents += l_part;
  a_packedEnds.push_back(a_packedEvents.size());
}

// Unpacks pending events on reading, although the method is const. Events logged later show up in
// the returned vector after another call to logLines.
const std::vector<std::string>& Session::logLines(Log p_log) const {
  std::vector<std::string>& l_lines = a_logs[static_cast<int>(p_log)];
  if (p_log == Log::Events && !a_packedEnds.empty()) {
    l_lines.reserve(l_lines.size() + a_packedEnds.size());
    std::size_t l_start = 0;
    for (const std::size_t l_end : a_packedEnds) {
      l_lines.emplace_back(a_packedEvents, l_start, l_end - l_start);
      l_start = l_end;
    }
    // Emptied once unpacked, or the next read would add the same lines again.
    a_packedEvents.clear();
    a_packedEnds.clear();
  }
  return l_lines;
}

void Session::clearLogs() {
  for (auto& l_log : a_logs) l_log.clear();
  a_packedEvents.clear();
  a_packedEnds.clear();
}

void Session::seed(std::uint64_t p_seed) {
  a_seed = p_seed;
  setUuidSeed(p_seed);
}

// Up to starvationLimit calls return; the next one throws, and so do those after it until
// clearCounts. With a limit of 3, the fourth call throws.
void Session::starved(std::wstring const& p_prompt) {
  record("starved " + quoted(p_prompt));
  ++a_starvedInCommand;
  if (a_starvedInCommand > starvationLimit) {
    // Equality keeps the limit message to a single record, however often the throw repeats.
    if (a_starvedInCommand == starvationLimit + 1) record("starved-limit", RecordKind::Message);
    a_starvedLimit = true;
    throw InputExhausted{wideToUtf8(p_prompt)};
  }
}

void Session::refused(std::wstring const& p_token, std::wstring const& p_prompt) {
  record("refused " + tokenText(p_token) + " " + quoted(p_prompt));
  ++a_refused;
}

void Session::clearCounts() {
  a_starvedInCommand = 0;
  a_starvedLimit = false;
  a_refused = 0;
}

}  // namespace pf

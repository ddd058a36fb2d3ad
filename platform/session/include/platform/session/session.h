#pragma once
// The session of the headless host: the stack of script streams, the answers for modal UI,
// the transcript, the logs, the UUID seed and the starvation guard.
//
// One session per host (Session::current()). Everything is deterministic: no clock, no
// addresses, numbers in shortest round-trip form.
#include <platform/session/stream.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// Thrown from the 17th starved interaction of one top-level command, to unwind loops that
// keep asking. Not a std::exception, so only handlers that name it (or catch everything)
// stop it.
struct InputExhausted {
  std::string prompt;
};

// One answer for a modal UI: its kind ("msgbox", "dialog", "file", "folder", "options",
// "layout", ...) and the words after it, quotes kept.
struct Answer {
  std::string kind;
  std::vector<std::wstring> words;
  std::string where;  // where it came from ("file:line", or "test")

  // The answer as one line (kind and words).
  std::string text() const;
};

// Parses an answer line ("msgbox Yes", "file \"a b.txt\""...). Throws ScriptSyntaxError for an
// empty line, an unbalanced quote, an unknown kind or words that do not fit the kind:
//   msgbox OK|Cancel|Yes|No|Abort|Retry|Ignore|YesToAll|NoToAll ["caption"]
//   dialog [ID|"caption"] ACTION...  (set C="text", check C, uncheck C, click C, select C V,
//                                     tree C "a/b", dblclick C N, key C KEY; ok|cancel last)
//   file PATH|cancel, folder PATH|cancel, options page "title" ...,
//   layout detail [x0,y0 x1,y1]...  (two opposite page corners, in mm, per detail)
Answer parseAnswer(std::string const& p_line, std::string const& p_where);

// C-escaped and double-quoted ("a\"b" for a"b); non-ASCII characters are kept as UTF-8.
std::string quoted(std::wstring const& p_text);
std::string quoted(std::string const& p_utf8);
// Shortest round-trip text of a number.
std::string numberText(double p_value);

class Session {
 public:
  Session();
  ~Session();
  Session(Session const&) = delete;
  Session& operator=(Session const&) = delete;

  // The session of the running host (null when none).
  static Session* current();

  // ---- Input ----
  // The innermost stream is read first.
  void push(std::unique_ptr<TokenStream> p_stream);
  // Removes the innermost stream.
  void pop();
  std::size_t depth() const { return a_streams.size(); }
  TokenStream* top() const { return a_streams.empty() ? nullptr : a_streams.back().get(); }
  TokenStream* stream(std::size_t p_index) const { return a_streams[p_index].get(); }
  // The next item for a getter: from the innermost stream; when a typed stream is exhausted,
  // from the one below it; a closed or file stream's end is the end of input (End item).
  ScriptItem nextInput();
  // The stream nextInput() would read from (null at the end of input).
  TokenStream* inputStream();

  // ---- Answers ----
  void pushAnswer(Answer p_answer);
  // The front answer of that kind that fits (p_fits null: any), removed; none when none fits.
  std::optional<Answer> takeAnswer(std::string const& p_kind,
                                   std::function<bool(Answer const&)> const& p_fits = nullptr);
  const std::deque<Answer>& answers() const { return a_answers; }
  void clearAnswers() { a_answers.clear(); }
  // Loads an answers file: one answer per line, blank and "#" lines skipped. Throws
  // std::runtime_error ("PATH: cannot read the answers: REASON") / ScriptSyntaxError naming the
  // file and line.
  void loadAnswers(std::string const& p_path);

  // ---- Transcript ----
  // Records of the command flow (item, begin, end, script, prompt, refused, starved) are
  // dropped while quiet; messages (print, msgbox, dialog, note, host-error, file...) never.
  enum class RecordKind {
    Flow,
    Message,
  };
  // One line, indented two spaces per command level.
  void record(std::string const& p_line, RecordKind p_kind = RecordKind::Flow);
  void note(std::string const& p_text) {
    record("note " + quoted(p_text), RecordKind::Message);
    setReason(p_text);
  }
  // The designer's message last shown (an alert, a printed line, a note, a refused file, an
  // escaped exception): its first line, for the stderr line of a command that fails after it.
  // Writers of such records call setReason; the script runner clears it before each top-level
  // command.
  void setReason(std::string const& p_utf8);
  std::string const& reason() const { return a_reason; }
  // The first line of every such message since the reason was last cleared, in order.
  std::vector<std::string> const& reasons() const { return a_reasons; }
  void clearReason() {
    a_reason.clear();
    a_reasons.clear();
  }
  int level() const { return a_level; }
  void setLevel(int p_level) { a_level = p_level; }
  // Quiet (echo 0) nesting.
  void pushQuiet(bool p_quiet);
  void popQuiet();
  bool quiet() const { return !a_quiet.empty() && a_quiet.back(); }
  // The whole transcript so far, and where lines also go as they are written (may be null).
  const std::string& transcript() const { return a_transcript; }
  const std::vector<std::string>& records() const { return a_records; }
  void setSink(std::ostream* p_sink) { a_sink = p_sink; }
  void clearTranscript();

  // ---- Logs ----
  enum class Log {
    Draw,
    Status,
    Shell,
    Events,
  };
  void log(Log p_log, std::string p_line);
  // The same line from its parts, joined. The event log, which takes a line for each object
  // while a model opens, keeps its lines packed in one text until logLines asks for them.
  void log(Log p_log, std::initializer_list<std::string_view> p_parts);
  const std::vector<std::string>& logLines(Log p_log) const;
  void clearLogs();

  // ---- Ids ----
  // Restarts the UUID generator.
  void seed(std::uint64_t p_seed);
  std::uint64_t seedValue() const { return a_seed; }

  // ---- Starvation guard and refusals ----
  // A starved interaction: records `starved "P"` and counts it; from the 17th in one
  // top-level command, records `starved-limit` (once) and throws InputExhausted.
  void starved(std::wstring const& p_prompt);
  // A new top-level command starts: the count restarts.
  void resetStarvation() { a_starvedInCommand = 0; }
  int starvedCount() const { return a_starvedInCommand; }
  bool starvedLimitReached() const { return a_starvedLimit; }
  static constexpr int starvationLimit = 16;
  // A refused token: records `refused TOKEN "P"`.
  void refused(std::wstring const& p_token, std::wstring const& p_prompt);
  int refusedCount() const { return a_refused; }
  void clearCounts();

  // --strict (default) or --lenient.
  bool strict() const { return a_strict; }
  void setStrict(bool p_strict) { a_strict = p_strict; }

 private:
  std::vector<std::unique_ptr<TokenStream>> a_streams;
  std::deque<Answer> a_answers;
  std::string a_transcript;
  std::vector<std::string> a_records;
  std::ostream* a_sink = nullptr;
  int a_level = 0;
  std::vector<bool> a_quiet;
  mutable std::vector<std::string> a_logs[4];
  // The event log's lines not yet in a_logs: their texts one after another, and each one's end.
  mutable std::string a_packedEvents;
  mutable std::vector<std::size_t> a_packedEnds;
  std::uint64_t a_seed = 0;
  int a_starvedInCommand = 0;
  bool a_starvedLimit = false;
  int a_refused = 0;
  bool a_strict = true;
  std::string a_reason;
  std::vector<std::string> a_reasons;
};

}  // namespace pf

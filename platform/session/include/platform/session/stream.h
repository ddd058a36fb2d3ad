#pragma once
// Script input: a stream of items (tokens and directive lines) read from a script file or from
// script text.
//
// In a file (or standard input), a line whose first non-blank character is "#" is a comment
// and a line starting with "@" is a directive; everything else is tokens separated by white
// space, line ends included. Script text (RunScript) holds tokens only. A token may hold a
// "..." string (with blanks, no escapes) or be a <...> event; an unclosed one is a syntax
// error naming the place. A UTF-8 byte order mark at the start of a file is skipped.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pf {

struct ScriptItem {
  enum class Kind {
    Token,
    Directive,  // text: the line without its "@"
    End,
  };
  Kind kind = Kind::End;
  std::wstring text;
  // Where the item starts: the stream's name and line (from 1).
  std::string file;
  int line = 0;

  std::string where() const { return file + ":" + std::to_string(line); }
};

// The whole of a text file; std::runtime_error "PATH: cannot read WHAT: REASON" (the system's
// reason; a folder is "Is a directory") when it cannot be read.
std::string readTextFile(std::string const& p_path, std::string const& p_what);

// A token as error messages quote it: in single quotes, cut after its first 80 characters
// ("..." marks the cut), control characters escaped as tokenText does.
std::string quotedToken(std::wstring const& p_token);
// A token as the transcript writes it unquoted: UTF-8, control characters (NUL, tab, line ends,
// DEL...) C-escaped ("\x00", "\t") as in quoted text, everything else as it is.
std::string tokenText(std::wstring const& p_token);
// The same escapes over UTF-8 text (a line for stderr).
std::string escapedText(std::string const& p_utf8);

// A malformed script: an unbalanced quote or "<". what() is "FILE:LINE: message".
class ScriptSyntaxError : public std::runtime_error {
 public:
  ScriptSyntaxError(std::string const& p_where, std::string const& p_message)
      : std::runtime_error(p_where + ": " + p_message), a_where(p_where), a_message(p_message) {}
  const std::string& where() const { return a_where; }
  const std::string& message() const { return a_message; }

 private:
  std::string a_where;
  std::string a_message;
};

class TokenStream {
 public:
  enum class Kind {
    File,    // a script file: directives and comments are read
    Closed,  // script text run by a running command: its end is the end of input
    Typed,   // script text run while no command runs: input goes on below it
  };

  // p_text is UTF-8.
  TokenStream(std::string p_name, std::string const& p_text, Kind p_kind);
  // Reads a file ("-": standard input). Throws std::runtime_error ("FILE: cannot read the
  // script: REASON") when it cannot be read.
  static std::unique_ptr<TokenStream> openFile(std::string const& p_path,
                                               std::string const& p_name);

  Kind kind() const { return a_kind; }
  const std::string& name() const { return a_name; }

  // The next item, or an End item when there is none (repeatedly). Throws ScriptSyntaxError.
  ScriptItem next();
  // The next item without consuming it.
  const ScriptItem& peek();
  bool atEnd() { return peek().kind == ScriptItem::Kind::End; }
  // The next item is a directive.
  bool directiveNext() { return peek().kind == ScriptItem::Kind::Directive; }
  // Gives back the item the last next() gave, so that the next one gives it again; the last
  // item read is then the one before it.
  void putBack(ScriptItem const& p_item);
  // Drops whatever is left.
  void drain();
  // Drops the tokens left on the line of the last item read and gives them in order; the next
  // item is then on a later line. A token that does not close on that line ends the dropping.
  std::vector<std::wstring> skipLine();
  // Where the last item read started ("name:line").
  std::string where() const { return a_name + ":" + std::to_string(a_lastLine); }

 private:
  ScriptItem scan();

  std::string a_name;
  std::wstring a_text;
  Kind a_kind;
  std::size_t a_pos = 0;
  int a_line = 1;
  bool a_lineStart = true;
  int a_lastLine = 0;
  int a_lineBefore = 0;  // a_lastLine before the last next()
  bool a_hasPeek = false;
  ScriptItem a_peek;
};

}  // namespace pf

/*
 * Reads the streams of a session in two ways. runStream expects command names: it looks each one
 * up, runs the command to its end and judges the outcome. nextToken hands out single input tokens
 * and moves on when a stream ends. Both carry out directives on the way through runDirective, and
 * both drain a stream after a syntax error so that the rest of it isn't read. Commands from a file
 * at top level are also recorded, and their refusals and starvation are checked against the state
 * of the session.
 */
#include <platform/host/script.h>

#include "host_state.h"

#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/on/string.h>

namespace pf {

// Returns nothing when the session has no input stream left. The end of a stream, a syntax error
// or a finished directive starts the loop again, and inputStream is asked anew each time because
// the stream to read may have changed.
std::optional<ScriptItem> ScriptRunner::nextToken(Session& p_session) {
  HostState& l_state = HostState::get();
  for (;;) {
    TokenStream* l_stream = nullptr;
    ScriptItem l_item;
    try {
      // This call is inside the try because it can fail as well as next(). In that case l_stream
      // is still null, and the handler has to find the failed stream by its name.
      l_stream = p_session.inputStream();
      if (!l_stream) return std::nullopt;
      l_item = l_stream->next();
    } catch (ScriptSyntaxError const& l_error) {
      // The stream that failed is the first one not at its end, from the innermost.
      for (std::size_t l_i = p_session.depth(); l_i-- > 0;) {
        TokenStream* l_failed = p_session.stream(l_i);
        // The place of an error begins with the name of its stream and a colon. Comparing the
        // colon too keeps a stream named a.txt from matching a place that begins with a.txt2.
        if (l_failed->name() + ":" != l_error.where().substr(0, l_failed->name().size() + 1))
          continue;
        // An error in a file is reported as a script error, while one in another kind of stream is
        // just noted in the session.
        if (l_failed->kind() == TokenStream::Kind::File)
          l_state.scriptError(l_error.where(), l_error.message());
        else
          p_session.note(l_error.what());
        l_failed->drain();
        break;
      }
      // Covers an error thrown by next(), even if no stream matched by name. Without a drain the
      // loop could meet the same error again.
      if (l_stream) l_stream->drain();
      continue;
    }
    if (l_item.kind == ScriptItem::Kind::End) continue;
    if (l_item.kind == ScriptItem::Kind::Directive) {
      try {
        runDirective(l_item.text, l_item.where());
      } catch (ScriptSyntaxError const& l_error) {
        // There is no continue after the drain, so a cancel request made before the directive
        // failed is still seen below.
        l_state.scriptError(l_error.where(), l_error.message());
        l_stream->drain();
      }
      // The main window was told to cancel the command that waits.
      if (l_state.cancelRequested) {
        // Cleared here so that one request cancels once. The copy keeps the place of the
        // directive, and its text becomes the token "!" that the waiting command reads as its
        // input.
        l_state.cancelRequested = false;
        ScriptItem l_cancel = l_item;
        l_cancel.kind = ScriptItem::Kind::Token;
        l_cancel.text = L"!";
        return l_cancel;
      }
      continue;
    }
    return l_item;
  }
}

namespace {
std::vector<CRhinoObject*> selectedObjects() {
  CRhinoDoc* const l_doc = activeDocument();
  return l_doc ? l_doc->SelectedObjects() : std::vector<CRhinoObject*>();
}
}  // namespace

// Runs the items of the stream on top of the session until its end. It returns false at once on a
// syntax error, a failed directive, an unknown command or a stop. A command that fails or is
// cancelled also makes the result false, but the lines after it still run.
bool ScriptRunner::runStream(Session& p_session) {
  HostState& l_state = HostState::get();
  TokenStream* l_stream = p_session.top();
  if (!l_stream) return false;
  const bool l_file = l_stream->kind() == TokenStream::Kind::File;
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
    // Read before the command runs: an empty command stack means that this stream isn't being run
    // from inside another command.
    const bool l_topLevel = l_state.commandStack.empty();
    if (l_item.kind == ScriptItem::Kind::Directive) {
      if (l_topLevel) p_session.record("item " + l_item.where() + " @" + tokenText(l_item.text));
      // Kept so that the panel is updated only when the directive has changed the selection.
      // Without a document both lists are empty and compare equal.
      const std::vector<CRhinoObject*> l_before = selectedObjects();
      try {
        runDirective(l_item.text, l_item.where());
      } catch (ScriptSyntaxError const& l_error) {
        l_state.scriptError(l_error.where(), l_error.message());
        l_stream->drain();
        return false;
      }
      if (l_topLevel && l_file && selectedObjects() != l_before) updatePanel();
      continue;
    }
    const std::wstring& l_text = l_item.text;
    // No command is waiting at this point, so an Enter or a cancel between commands has nothing to
    // act on and is passed over.
    if (isEnter(l_text) || isCancel(l_text)) continue;
    auto l_name = parseCommandName(l_text);
    CRhinoCommand* l_command = l_name ? findCommand(l_name->name) : nullptr;
    if (!l_command) {
      if (l_file)
        l_state.scriptError(l_item.where(), "unknown command " + quotedToken(l_text));
      else
        p_session.note("unknown command " + quotedToken(l_text));
      l_stream->drain();
      return false;
    }
    // Only commands from a file at top level are recorded and judged. Nested ones must not reset
    // the counters of the command that runs them.
    const bool l_counted = l_topLevel && l_file;
    // The refusal count isn't reset as the starvation count is, so refusals of this command show
    // as a difference from this value.
    int l_refusedBefore = p_session.refusedCount();
    if (l_counted) {
      p_session.record("item " + l_item.where() + " " + tokenText(l_text));
      p_session.resetStarvation();
      p_session.clearReason();
      l_state.lastRefusal.clear();
      l_state.inputEnded.clear();
      l_state.inputEndedAtCommand = false;
    }
    const int l_result = runCommandLoop(*l_command, l_name->dash);
    if (l_counted) updatePanel();
    if (l_topLevel) runPostedScripts();
    // Besides cancel and failure, a code above cancel_modeless_dialog counts as not ok, with
    // exit_rhino as the exception.
    if (l_result == CRhinoCommand::cancel || l_result == CRhinoCommand::failure ||
        (l_result > CRhinoCommand::cancel_modeless_dialog && l_result != CRhinoCommand::exit_rhino))
      l_ok = false;
    if (l_counted) {
      const std::string l_quoted = quotedToken(l_command->EnglishCommandName());
      // The checks go from the most to the least severe. Starvation and refusals end the run only
      // in a strict session, and a stop request ends it in any session.
      if (p_session.starvedCount() > Session::starvationLimit && p_session.strict()) {
        l_state.errorLine(l_item.where() + ": command " + l_quoted +
                          " stopped: the starvation limit was reached");
        l_state.raiseExit(4);
        l_stream->drain();
        return false;
      }
      if (p_session.refusedCount() > l_refusedBefore && p_session.strict()) {
        std::string l_refusal = l_state.lastRefusal;
        // Splits the stored refusal into place and message at the first colon and space that
        // follow the first colon. In "a.txt:3: no such option" the first colon is at 5 and the
        // search from 6 finds the split at 7, giving "a.txt:3" and "no such option". Text without
        // such a split gets the general message.
        const std::size_t l_colon = l_refusal.find(": ", l_refusal.find(':') + 1);
        if (l_colon == std::string::npos)
          l_state.scriptError(l_item.where(), "refused input");
        else
          l_state.scriptError(l_refusal.substr(0, l_colon), l_refusal.substr(l_colon + 2));
        l_stream->drain();
        return false;
      }
      if (l_state.stop) {
        l_stream->drain();
        return false;
      }
      // Neither case below ends the run. A cancel is reported only if the command had run short of
      // input; any other cancel shows just in the return value.
      if (l_result == CRhinoCommand::failure) {
        // The line ends with the first line of the last message the designer was shown.
        const std::string& l_reason = p_session.reason();
        l_state.failedCommand(l_item.where(), "command " + l_quoted + " failed" +
                                                  (l_reason.empty() ? "" : ": " + l_reason));
      } else if (l_result == CRhinoCommand::cancel && p_session.starvedCount() > 0)
        l_state.failedCommand(l_item.where(),
                              "command " + l_quoted + " cancelled: the script ran out of input");
      // After a failed or cancelled command, what it left unread on the line where it stopped
      // reading is dropped (one `skipped` record), so that the next line starts the next
      // command: the rest of a mistyped command line is never read as commands. Later lines
      // are read as usual.
      if ((l_result == CRhinoCommand::failure || l_result == CRhinoCommand::cancel) &&
          !l_state.inputEndedAtCommand) {
        const std::vector<std::wstring> l_skipped = l_stream->skipLine();
        if (!l_skipped.empty()) {
          std::string l_line = "skipped";
          for (std::wstring const& l_token : l_skipped) l_line += " " + tokenText(l_token);
          p_session.record(l_line);
        }
      }
    }
  }
  return l_ok;
}

}  // namespace pf

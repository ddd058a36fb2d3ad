#pragma once
// How modal UI takes its answers from the session (pf::Session::current()).
//
// A dialog takes the front "dialog" answer that fits it: "dialog [ID|"caption"] ACTION...
// ok|cancel", where the address (a number: the template id; a quoted text: the caption) is
// optional. Actions, applied in order, each followed by the control's notification:
//   set C="text"   types the text into an edit
//   check C / uncheck C / click C
//   tree C "a/b/c" selects a tree item by its path
//   select C N     clicks item N of a list box; "text": the first item of that text; "N,M,...":
//                  N, then the others with Ctrl (several selected, the caret on the last);
//                  "N-M": N, then M with Shift; "+N...": the first with Ctrl too
//   key C Ctrl+A   types the key in the control (Ctrl, Shift, Alt; a letter, a digit, Enter,
//                  Escape, Delete); the dialog's accelerators see it first; untranslated,
//                  Enter presses the default button and Escape the Cancel button
//   dblclick C N   clicks item N of a list box, then double-clicks it; on a tree view,
//                  dblclick C "a/b/c" selects the item at the path and double-clicks it
//   select C N     on a combo box: chooses item N ("text": the first of that text), then
//                  CBN_SELCHANGE and CBN_SELENDOK
// C is a control id, or a quoted control text ("&" marks ignored). An action that does not
// apply is recorded as refused and skipped. A dialog still open after "ok" takes the next
// answer. The run is transcribed as
//   dialog ID "CAPTION" ACTIONS -> ok|cancel|forced
// When no answer fits, the directive runner (when the host installed one) runs the directive
// lines that follow, and the answers are looked at again; then the default: a dialog without a
// Cancel button is closed with OK, any other is cancelled (a starved interaction), and a dialog
// still open is forced shut with EndDialog(-1).
#include <functional>

namespace pf {
namespace ui {

// Runs the directive lines that directly follow in the input; true when it ran any.
using DirectiveRunner = std::function<bool()>;
void setDirectiveRunner(DirectiveRunner p_runner);
// Runs the installed runner (false when there is none).
bool runDirectives();

}  // namespace ui
}  // namespace pf

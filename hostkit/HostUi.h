#pragma once
// The host's modal user interface as hostkit uses it: message boxes, the alert dialog's modal
// run, the shell's "open" verb and the drawing switch. Message boxes and dialogs take their
// answers from the headless host's answer queue, and every exchange is written to its
// transcript; the shell call is recorded, never carried out.
#include <platform/rhino.h>

#include <string>
#include <vector>

namespace hostkit {
namespace detail {

// A box with one OK button; returns IDOK (1).
int messageBox(std::wstring const& p_text, std::wstring const& p_caption);
// The narrow form: the bytes are shown unchanged.
int messageBox(std::string const& p_text, std::string const& p_caption);

// One modal run of a dialog: the actions answered for it and how it was closed.
struct DialogRun {
  struct Action {
    std::wstring verb;      // "check", "uncheck", "click", "set", ...
    int control = 0;        // the control id
    std::wstring argument;  // the text of "set C=..." (unquoted)
  };
  std::vector<Action> actions;
  bool ok = true;
};
// Takes the answer for the dialog of that template and caption and records the exchange.
// Without an answer: OK when the dialog has no Cancel button, else cancel.
DialogRun runDialog(int p_templateId, std::wstring const& p_caption, bool p_hasCancel);

// The shell's ShellExecute: recorded as `shell VERB PROGRAM "PARAM"`; nothing is launched.
void shellExecute(std::wstring const& p_verb, std::wstring const& p_program,
                  std::wstring const& p_parameter);

// The host's drawing switch (one for the whole host): sets it, returns the previous state.
bool enableDrawing(bool p_on);
bool drawingEnabled();
// Whether the document has a standard or page view.
bool hasViews(CRhinoDoc const& p_doc);

}  // namespace detail
}  // namespace hostkit

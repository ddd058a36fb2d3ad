// The host's options dialog ("_Options" without "-"): every loaded plug-in adds its pages
// (AddPagesToOptionsDialog, load order); each page is built from its template as a child of the
// main window and initialised, then takes the front answer addressed to its title:
//   options page "TITLE" ACTION... ok|cancel
// with the actions of dialog answers. "ok" applies the page (OnApply); without an answer the
// directive lines that follow are run and the answers looked at again, then the page is
// cancelled (a starved interaction). Each page is recorded as
//   options page "TITLE" ACTIONS -> ok|cancel
// and destroyed afterwards (the host owns it). Every call into a page is guarded.
#include "shell_directives.h"

#include "host_state.h"

#include <platform/host/events.h>
#include <platform/host/plugin.h>
#include <platform/host/script.h>
#include <platform/on/string.h>
#include <platform/ui/modal.h>
#include <platform/ui/pages.h>

namespace pf {

namespace {

void runPage(CRhinoOptionsDialogPage& p_page) {
  HostState& l_state = HostState::get();
  Session* const l_session = l_state.session;
  std::wstring l_title;
  guardedCall("EnglishPageTitle", [&] { l_title = p_page.EnglishPageTitle(); });
  std::string const l_head = "options page " + pf::quoted(l_title);
  bool l_built = false;
  guardedCall("options page " + wideToUtf8(l_title),
              [&] { l_built = p_page.Create(p_page.m_nIDHelp, mainWindow()) != FALSE; });
  if (!l_built) {
    l_state.record(l_head + " -> refused", Session::RecordKind::Message);
    return;
  }
  auto l_fits = [&l_title](Answer const& p_answer) {
    return p_answer.words.size() >= 2 && unquote(p_answer.words[1]) == l_title;
  };
  std::optional<Answer> l_answer;
  if (l_session) {
    l_answer = l_session->takeAnswer("options", l_fits);
    if (!l_answer && ui::runDirectives()) l_answer = l_session->takeAnswer("options", l_fits);
  }
  bool l_ok = false;
  bool l_cancel = false;
  std::string l_actions;
  if (l_answer)
    guardedCall("options page " + wideToUtf8(l_title), [&] {
      l_actions =
          ui::playDialogActions(p_page, l_answer->words, 2, wideToUtf8(l_title), l_ok, l_cancel);
    });
  else if (l_session)
    l_session->starved(l_title);
  if (l_ok) guardedCall("OnApply " + wideToUtf8(l_title), [&] { p_page.OnApply(); });
  l_state.record(
      l_head + (l_actions.empty() ? "" : " " + l_actions) + " -> " + (l_ok ? "ok" : "cancel"),
      Session::RecordKind::Message);
}

}  // namespace

void runOptionsPages() {
  for (CRhinoPlugIn* l_plugIn : loadedPlugIns()) {
    ON_SimpleArray<CRhinoOptionsDialogPage*> l_pages;
    guardedCall("AddPagesToOptionsDialog",
                [&] { l_plugIn->AddPagesToOptionsDialog(mainWindow()->GetSafeHwnd(), l_pages); });
    for (int l_i = 0; l_i < l_pages.Count(); ++l_i) {
      CRhinoOptionsDialogPage* const l_page = l_pages[l_i];
      if (!l_page) continue;
      runPage(*l_page);
      guardedCall("options page destructor", [&] { delete l_page; });
    }
  }
}

}  // namespace pf

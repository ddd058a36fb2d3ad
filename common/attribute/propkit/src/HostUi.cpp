/*
 * Plays the two dialogs against the current host session: waiting answers are taken from it and
 * the outcome is recorded there as a message. Without a session the alert does nothing and the
 * file dialog counts as cancelled.
 */
#include "HostUi.h"

#include <platform/session/session.h>

#include <boost/filesystem/operations.hpp>

#include "common/core/convert.h"

namespace attribute {
namespace sdk {
namespace detail {

namespace {
std::wstring unquoted(std::wstring const& p) {
  // The size check keeps a lone quote from being taken as both ends.
  if (p.size() >= 2 && p.front() == L'"' && p.back() == L'"') return p.substr(1, p.size() - 2);
  return p;
}
}  // namespace

void alert(std::wstring const& p_text) {
  std::wstring const l_caption = L"Alert";
  pf::Session* const l_session = pf::Session::current();
  if (!l_session) return;
  // An answer for this box is taken (only OK can be pressed).
  l_session->takeAnswer("msgbox", [&l_caption](pf::Answer const& p_answer) {
    // An answer without a second word fits this box whatever its caption; otherwise that word must
    // be the caption.
    return p_answer.words.size() < 2 || unquoted(p_answer.words[1]) == l_caption;
  });
  l_session->record("msgbox " + pf::quoted(l_caption) + " " + pf::quoted(p_text) + " OK -> OK",
                    pf::Session::RecordKind::Message);
}

boost::optional<boost::filesystem::path> askOpenFile(std::wstring const& p_extension,
                                                     std::wstring const& p_fileName,
                                                     std::wstring const& p_filter) {
  pf::Session* const l_session = pf::Session::current();
  std::string const l_dialog = "file open " + pf::quoted(p_filter) + " " + pf::quoted(p_fileName) +
                               " " + pf::quoted(p_extension);
  // A path that names no regular file is noted and the next answer tried; an empty answer,
  // "cancel" or running out of answers ends the loop.
  while (l_session) {
    boost::optional<pf::Answer> l_answer;
    if (auto l_taken = l_session->takeAnswer("file")) l_answer = *l_taken;
    if (!l_answer || l_answer->words.empty() || l_answer->words[0] == L"cancel") break;
    boost::filesystem::path const l_path(unquoted(l_answer->words[0]));
    l_session->record(l_dialog + " -> " + pf::quoted(l_path.wstring()),
                      pf::Session::RecordKind::Message);
    boost::system::error_code l_error;
    // The overload with an error code yields false for a path that cannot be examined, instead of
    // throwing.
    if (boost::filesystem::is_regular_file(l_path, l_error)) return l_path;
    l_session->note("the file " + narrow(l_path.wstring()) + " does not exist");
  }
  if (l_session) l_session->record(l_dialog + " -> cancel", pf::Session::RecordKind::Message);
  return boost::none;
}

}  // namespace detail
}  // namespace sdk
}  // namespace attribute

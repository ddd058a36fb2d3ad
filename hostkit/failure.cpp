/*
 * Turns the exception being handled into one sentence for the designer and shows it in an alert.
 * failureText captures the exception as a pointer and hands it to up to three sources in turn,
 * each of which rethrows it or passes it on and may decline with an empty optional. The first text
 * obtained wins; otherwise the file and line of the catch clause are reported. File-system errors
 * get a sentence put together from the paths, the failed operation and the error code. No state is
 * kept between calls.
 */
#include "hostkit/failure.h"

#include "common/core/TW_error.h"
#include "common/core/Translation.h"
#include "common/core/convert.h"
#include "hostkit/App.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/ProfileContext.h"
#include "hostkit/alert.h"

#include <cwctype>
#include <exception>
#include <utility>

namespace hostkit {

namespace {

// What the failed operation (the library's function name before the first ": ") could not do.
std::wstring failedAction(char const* p_what) {
  std::string const l_what = p_what ? p_what : "";
  std::string const l_prefix = "boost::filesystem::";
  // For "boost::filesystem::remove: ..." the prefix is 19 characters and the next colon is at 25,
  // so 6 characters, "remove", are taken. Without a further colon the count is huge and substr
  // stops at the end of the text.
  std::string l_function =
      l_what.compare(0, l_prefix.size(), l_prefix) == 0
          ? l_what.substr(l_prefix.size(), l_what.find(':', l_prefix.size()) - l_prefix.size())
          : std::string();
  static std::pair<char const*, wchar_t const*> const s_actions[] = {
      {"remove", L"deleted"},           {"remove_all", L"deleted"},
      {"rename", L"renamed"},           {"copy", L"copied"},
      {"copy_file", L"copied"},         {"copy_directory", L"copied"},
      {"create_directory", L"created"}, {"create_directories", L"created"},
      {"resize_file", L"written"},      {"last_write_time", L"changed"},
      {"permissions", L"changed"},
  };
  // Whole names are compared, so "remove" does not match "remove_all"; an empty or unlisted name
  // falls through to "used".
  for (auto const& l_action : s_actions)
    if (l_function == l_action.first) return l_action.second;
  return L"used";
}

// Why, in plain words; the system's own text for the rarer reasons.
std::wstring reasonOf(boost::system::error_code const& p_code) {
  namespace errc = boost::system::errc;
  // The errc values are portable conditions, so the comparison also matches the platform's own
  // codes that map to them.
  if (p_code == errc::directory_not_empty) return L"the folder is not empty";
  if (p_code == errc::permission_denied || p_code == errc::operation_not_permitted)
    return L"access is denied";
  if (p_code == errc::no_such_file_or_directory) return L"it does not exist";
  if (p_code == errc::file_exists) return L"it already exists";
  if (p_code == errc::read_only_file_system) return L"the disk is read-only";
  if (p_code == errc::no_space_on_device) return L"the disk is full";
  if (p_code == errc::filename_too_long) return L"its name is too long";
  if (p_code == errc::device_or_resource_busy) return L"it is in use";
  std::wstring l_text = widen(p_code.message());
  // The text follows a colon in the middle of a sentence, hence the small first letter; the check
  // keeps an empty message from being indexed.
  if (!l_text.empty()) l_text[0] = static_cast<wchar_t>(std::towlower(l_text[0]));
  return l_text;
}

// The classes of this library and the assertion exception; nothing for the others.
std::optional<std::wstring> ownText(std::exception_ptr const& p_exception) {
  // Rethrowing lets the catch clauses select by type; the final catch-all keeps an unrecognised
  // exception from escaping, so the caller can try its next source.
  try {
    std::rethrow_exception(p_exception);
  } catch (boost::filesystem::filesystem_error const& l_e) {
    return fileErrorText(l_e);
  } catch (TW_error::TW_Exception const& l_e) {
    return l_e.message();
  } catch (Doc::ModificationFailure const& l_e) {
    return widen("A failure has been encountered when trying to " + l_e.text() + ".");
  } catch (App::ScriptError const& l_e) {
    return l_e.report();
  } catch (CommandException const& l_e) {
    return L"The command ended with the result \"" +
           resultName(static_cast<CRhinoCommand::result>(l_e.status)) + L"\" (" +
           std::to_wstring(l_e.status) + L").";
  } catch (MissingProfileEntry const&) {
    return std::wstring(L"A setting of the profile is missing or cannot be read or written.");
  } catch (...) {
  }
  return std::nullopt;
}

// What a std::exception says of itself; nothing for the others.
std::optional<std::wstring> standardText(std::exception_ptr const& p_exception) {
  try {
    std::rethrow_exception(p_exception);
  } catch (std::exception const& l_e) {
    return widen(l_e.what());
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

std::wstring fileErrorText(boost::filesystem::filesystem_error const& p_error) {
  std::wstring l_text = p_error.path1().empty() ? std::wstring(L"A file")
                                                : L"'" + widen(p_error.path1().string()) + L"'";
  // A second path gives, for example, "'/a' (to '/b') could not be renamed: access is denied".
  if (!p_error.path2().empty()) l_text += L" (to '" + widen(p_error.path2().string()) + L"')";
  return l_text + L" could not be " + failedAction(p_error.what()) + L": " +
         reasonOf(p_error.code());
}

std::wstring unknownFailureText(char const* p_file, int p_line) {
  return L"Unknown exception caught in '" + widen(p_file ? p_file : "") + L"':" +
         std::to_wstring(p_line);
}

std::wstring failureText(char const* p_file, int p_line) {
  // Null when no exception is being handled; the result is then the unknown-exception text.
  std::exception_ptr const l_exception = std::current_exception();
  if (l_exception) {
    try {
      if (std::optional<std::wstring> l_text = ownText(l_exception)) return *l_text;
      if (std::optional<std::wstring> l_text = TW_error::translate(l_exception)) return *l_text;
      // Must stay last: it accepts any std::exception, so earlier it would replace the more
      // specific texts with the bare what().
      if (std::optional<std::wstring> l_text = standardText(l_exception)) return *l_text;
    } catch (...) {
      // A text that cannot be built leaves the message of an unknown exception.
    }
  }
  return unknownFailureText(p_file, p_line);
}

// The temporary string lives until the alert call returns, so the pointer stays valid while the
// box is open.
void alertFailure(char const* p_file, int p_line) { alert(failureText(p_file, p_line).c_str()); }

}  // namespace hostkit

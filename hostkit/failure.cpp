#include "hostkit/failure.h"

#include "common/core/TW_error.h"
#include "common/core/Translation.h"
#include "common/core/convert.h"
#include "hostkit/App.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/ProfileContext.h"
#include "hostkit/alert.h"

#include <exception>

namespace hostkit {

namespace {

// The classes of this library and the assertion exception; nothing for the others.
std::optional<std::wstring> ownText(std::exception_ptr const& p_exception) {
  try {
    std::rethrow_exception(p_exception);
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

std::wstring unknownFailureText(char const* p_file, int p_line) {
  return L"Unknown exception caught in '" + widen(p_file ? p_file : "") + L"':" +
         std::to_wstring(p_line);
}

std::wstring failureText(char const* p_file, int p_line) {
  std::exception_ptr const l_exception = std::current_exception();
  if (l_exception) {
    try {
      if (std::optional<std::wstring> l_text = ownText(l_exception)) return *l_text;
      if (std::optional<std::wstring> l_text = TW_error::translate(l_exception)) return *l_text;
      if (std::optional<std::wstring> l_text = standardText(l_exception)) return *l_text;
    } catch (...) {
      // A text that cannot be built leaves the message of an unknown exception.
    }
  }
  return unknownFailureText(p_file, p_line);
}

void alertFailure(char const* p_file, int p_line) { alert(failureText(p_file, p_line).c_str()); }

}  // namespace hostkit

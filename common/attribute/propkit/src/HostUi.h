#pragma once
// The two host dialogs the library shows, answered from the host session: the alert box
// (caption "Alert", one OK button) and the open-file dialog.

#include <string>

#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>

namespace attribute {
namespace sdk {
namespace detail {

void alert(std::wstring const& p_text);

// An open-file dialog with the default extension, the initial file name and the filter; the
// file must exist. The chosen path, or nothing when cancelled.
boost::optional<boost::filesystem::path> askOpenFile(std::wstring const& p_extension,
                                                     std::wstring const& p_fileName,
                                                     std::wstring const& p_filter);

}  // namespace detail
}  // namespace sdk
}  // namespace attribute

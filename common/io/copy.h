#pragma once
// Small file-system operations: copying a file with its destination folders created on the way,
// creating a folder with its missing parents, and the canonical form of a path.
//
// io::copy never truncates its source: a destination that names the same file (the same path,
// or another spelling of it: a ".." step, a link) leaves it untouched. Errors of the file system
// itself (access denied, invalid name) come as boost::filesystem::filesystem_error.

#include <cerrno>
#include <istream>
#include <sstream>
#include <string>

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include "common/core/TW_error.h"
#include "common/core/Translation.h"

// Creates the folder and every missing parent; afterwards the path must exist (assertion
// "exists (p_path)"). An existing folder is left alone.
inline void createDirectories(boost::filesystem::path const& p_path) {
  using namespace boost::filesystem;
  if (!exists(p_path)) {
    if (!p_path.parent_path().empty()) createDirectories(p_path.parent_path());
    bool const l_status = create_directory(p_path);
    TW_ASSERT(l_status);
  }
  // clang-format off
  TW_ASSERT(exists (p_path));
  // clang-format on
}

namespace io {
namespace detail {
inline boost::filesystem::path canonicalPath(boost::filesystem::path const& p_path, int& p_links) {
  namespace fs = boost::filesystem;
  fs::path const l_absolute = fs::absolute(p_path);
  fs::path l_result;
  for (fs::path const& l_element : l_absolute) {
    if (l_element != "..") {
      l_result /= l_element;
      continue;
    }
    while (fs::is_symlink(l_result)) {
      if (++p_links > 40)
        throw fs::filesystem_error(
            "canonicalPath", p_path,
            boost::system::error_code(ELOOP, boost::system::system_category()));
      fs::path const l_target = fs::read_symlink(l_result);
      // A relative target is read from the link's folder, and is made canonical in turn.
      l_result = canonicalPath(
          l_target.is_absolute() ? l_target : l_result.parent_path() / l_target, p_links);
    }
    l_result = l_result.parent_path();
  }
  return l_result;
}
}  // namespace detail
}  // namespace io

// The absolute form (against the current folder) with ".." steps resolved element by element:
// before a ".." step, a result that names a symbolic link is replaced by the link's target.
// "." elements are kept. A loop of links is a file-system error.
inline boost::filesystem::path canonicalPath(boost::filesystem::path const& p_path) {
  int l_links = 0;
  return io::detail::canonicalPath(p_path, l_links);
}

namespace io {

// A file that failed to open (kind 0: the source) or to be created or written (kind 1: the
// destination).
class copy_error {
 public:
  copy_error(boost::filesystem::path const& p_path, int p_kind)
      : a_path(p_path), a_kind(p_kind), a_message(text(p_path, p_kind)) {}
  copy_error(copy_error const&) = default;
  copy_error& operator=(copy_error const&) = default;
  virtual ~copy_error() = default;

  virtual std::wstring const& message() const { return a_message; }

  boost::filesystem::path a_path;
  int a_kind;
  std::wstring a_message;

 private:
  // The path as the path library writes it to a wide stream: in double quotes, with "&" before
  // each double quote or ampersand inside it.
  static std::wstring text(boost::filesystem::path const& p_path, int p_kind) {
    std::wostringstream l_path;
    l_path << p_path;
    switch (p_kind) {
      case 0:
        return L"Failed to copy file '" + l_path.str() + L"'. The source file does not exist.";
      case 1:
        return L"Failed to create file '" + l_path.str() + L"'. The path name maybe too long.";
      default:
        TW_FAIL();
    }
  }
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<copy_error> const g_copyErrorText{
    [](copy_error const& p) { return p.message(); }};
}  // namespace detail

// Copies the source file's bytes to the destination, creating the destination's folders.
inline void copy(boost::filesystem::path const& p_source,
                 boost::filesystem::path const& p_destination) {
  namespace fs = boost::filesystem;
  if (p_source == p_destination) return;
  boost::system::error_code l_error;
  if (fs::exists(p_destination, l_error) && fs::equivalent(p_source, p_destination, l_error))
    return;

  fs::ifstream l_source(p_source, std::ios_base::in | std::ios_base::binary);
  if (!l_source.is_open()) throw copy_error(p_source, 0);
  if (!p_destination.parent_path().empty()) createDirectories(p_destination.parent_path());
  fs::ofstream l_destination(p_destination,
                             std::ios_base::out | std::ios_base::binary | std::ios_base::trunc);
  if (!l_destination.is_open()) throw copy_error(p_destination, 1);
  if (l_source.peek() != std::char_traits<char>::eof()) l_destination << l_source.rdbuf();
  l_destination.close();
  if (l_destination.fail() || l_source.bad()) throw copy_error(p_destination, 1);
}

}  // namespace io

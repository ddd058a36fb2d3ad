/*
 * Joins the configured icon folder with a fixed file name, and words the error for a missing icon.
 * Nothing is cached, so a later change of a_IconsDir shows in both.
 */
#include "widgetkit/Directories.h"

#include <boost/filesystem/path.hpp>

#include <sstream>

#include "common/core/Translation.h"
#include "common/core/convert.h"

namespace gui {

namespace {
TW_error::TextOf<Directories::IconError> const g_iconErrorText{
    [](Directories::IconError const& p) { return widen(p.what()); }};
}  // namespace

boost::filesystem::path Directories::a_IconsDir;
const std::string Directories::a_IconFilename = "TW.ico";

boost::filesystem::path Directories::IconFilename() {
  return a_IconsDir / boost::filesystem::path(a_IconFilename);
}

std::string Directories::IconError::what() const {
  std::ostringstream l_text;
  l_text << "Missing icon file '" << IconFilename() << "'.";
  return l_text.str();
}

}  // namespace gui

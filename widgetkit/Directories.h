#pragma once
// The icon folder and the system's own icon file in it.
#include <boost/filesystem/path.hpp>

#include <string>

namespace gui {

class Directories {
 public:
  // Set by the configuration; empty until then.
  static boost::filesystem::path a_IconsDir;
  static const std::string a_IconFilename;  // "TW.ico"

  // The icon folder joined with the icon file name.
  static boost::filesystem::path IconFilename();

  // Thrown by the code that loads the icons when the icon file is missing.
  class IconError {
   public:
    // "Missing icon file '" + the quoted path + "'." (inside the path, " and & are preceded
    // by &).
    std::string what() const;
  };
};

}  // namespace gui

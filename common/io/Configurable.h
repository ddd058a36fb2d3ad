#pragma once
// io::Configurable<T>: the program option of the configuration file that holds one file path
// for T. The owner of T defines the option's name and help text:
//
//   template <> char const* const io::Configurable<spec::Parse>::a_OptionID =
//       "attribute-specification-file";
//   template <> char const* const io::Configurable<spec::Parse>::a_OptionDescription = "...";
//
// (declared in the owner's header as `template <> char const* const
// io::Configurable<spec::Parse>::a_OptionID;`). The configuration loader declares the option
// from the two texts and stores the value into Path(), which T's code then reads. Path() is one
// variable per T in the whole process.

#include <boost/filesystem/path.hpp>

namespace io {

template <class T>
struct Configurable {
  static char const* const a_OptionID;
  static char const* const a_OptionDescription;

  static boost::filesystem::path& Path() {
    static boost::filesystem::path l_path;
    return l_path;
  }
};

}  // namespace io

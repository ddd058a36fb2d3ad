#pragma once
// The attribute specification file: the XML file (document element "attribute-specification")
// in which a site declares enumerations, categories, the attributes of every object, of the
// objects of a population and of the project. Constructing a Parse loads one file and creates
// what it declares in the registries; the object keeps nothing.
//
// One specification is loaded per process. The main plug-in declares its dependency
// (DeclareDependency) and loads the file of the option "attribute-specification-file"; the
// second plug-in may instead load one interactively, the designer choosing the file.

#include <cstdint>
#include <exception>
#include <string>

#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>

#include "attribute/sdk/Population.h"
#include "common/core/Translation.h"
#include "common/io/Configurable.h"

namespace attribute {
namespace sdk {
namespace spec {

struct ParseTesting;

class Parse {
 public:
  // A refused or failed load; the wide message is what the designer is shown.
  struct Error : public std::exception {
    explicit Error(std::wstring p_message) : a_message(std::move(p_message)) {}
    Error(Error const&) = default;
    Error& operator=(Error const&) = default;
    std::wstring const& message() const { return a_message; }
    std::wstring a_message;
  };

  // The load state of the process: 0 nothing declared or loaded, 1 dependency declared,
  // 2 loaded after a declared dependency, 3 loaded interactively without one.
  class Guard {
   public:
    Guard() : a_state(0) {}
    Guard(Guard const&) = default;
    Guard& operator=(Guard const&) = default;

    // 0 becomes 1; a loaded state refuses (Error).
    void declareDependency();
    // Refuses (Error) a named load in state 0 and every load in a loaded state.
    void canLoad(bool p_interactive) const;
    // Records a completed load (refusing as canLoad does).
    void load(bool p_interactive);

    std::int32_t state() const { return a_state; }

   private:
    std::int32_t a_state;
  };

  // Loads p_path, or with no path the file the designer picks (a cancelled dialog loads
  // nothing). Names declared twice are merged into p_duplicates and loading goes on. Failures:
  // Error for a refused load, a file that cannot be read, is not well-formed or has another
  // document element (the reason names the file that failed, an included one too), a content
  // error (with its context; a name a registry already holds is one), an unknown population
  // class and an include chain that leads back; assertion failures pass unchanged. What was
  // created before a failure stays.
  Parse(boost::optional<DuplicateAttribute>& p_duplicates,
        boost::optional<boost::filesystem::path> const& p_path);

  static void DeclareDependency();
  static std::int32_t Get_State() { return a_Guard.state(); }

  // The file named by the configuration (empty until it is read).
  static boost::filesystem::path a_FilePath;
  // The element name of an attribute declaration.
  static const std::wstring a_AttributeString;

 private:
  friend struct ParseTesting;

  static boost::optional<boost::filesystem::path> AskPath();

  static Guard a_Guard;
};

}  // namespace spec

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<spec::Parse::Error> const g_parseErrorText{
    [](spec::Parse::Error const& p) { return p.message(); }};
}  // namespace detail

}  // namespace sdk
}  // namespace attribute

namespace io {
template <>
char const* const Configurable<attribute::sdk::spec::Parse>::a_OptionID;
template <>
char const* const Configurable<attribute::sdk::spec::Parse>::a_OptionDescription;
// Parse::a_FilePath.
template <>
boost::filesystem::path& Configurable<attribute::sdk::spec::Parse>::Path();
}  // namespace io

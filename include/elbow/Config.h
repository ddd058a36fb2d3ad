#pragma once
// The elbow-classes file: the curvature-factor and tabulated curvature classes and the
// declarations of the attributes that their bends carry.
//   <angle-elements>
//     <attribute .../>            a curved-pipe attribute declaration
//     <CurvatureFactors>...</CurvatureFactors>
//     <TabulatedCurvatures>...</TabulatedCurvatures>
//   </angle-elements>

#include <exception>
#include <map>
#include <set>
#include <string>

#include <boost/filesystem/path.hpp>

#include "attribute/sdk/io/Attribute.h"

namespace tw {
namespace elbow {

class Config {
 public:
  // The file cannot be read, or a failure left one of its elements.
  class Error : public std::exception {
   public:
    explicit Error(std::string p_message, std::string p_reason = std::string())
        : a_message(std::move(p_message)), a_reason(std::move(p_reason)) {}
    char const* what() const noexcept override { return a_message.c_str(); }
    std::string a_message;
    std::string a_reason;  // the innermost cause with its file and line, or empty
  };

  // Pipe class id -> kind of class -> names of the entries that need it.
  typedef std::map<std::wstring, std::map<std::wstring, std::set<std::wstring>>> MissingPipeClasses;

  // Builds every class of the file. Pipe classes and diameters that are missing are alerted and
  // their entries skipped; a content error of a "TabulatedCurvatures" element is alerted and the
  // rest of that element skipped. Error for an unreadable file ("Unable to load elbow class file
  // '...'.") and for any other failure, naming the file; classes built before it stay.
  static void Load(std::wstring const& p_path);
};

// The curved-pipe attribute declarations read so far, by name (the first one of a name wins).
typedef std::map<std::wstring, attribute::sdk::io::Attribute> PendingCurvedPipeAttributes;
PendingCurvedPipeAttributes& pendingCurvedPipeAttributes();

namespace io {
// A number of the file: general notation, at most 16 significant digits, classic locale.
std::wstring decimalText(double p_value);
// Writes the file from the registries; failures of the XML layer pass.
void writeElbowClassesFile(boost::filesystem::path const& p_path);
// At the elbow-classes path in use.
void writeElbowClasses();
}  // namespace io

}  // namespace elbow
}  // namespace tw

#pragma once
// A report template: one ".tpl" file parsed into its main filter, bound to the global
// population, with the output extension it asks for and when it was loaded. Reports opened
// from it work on their own copy of the main filter.
//
// Template files are UTF-8 (a byte-order mark is skipped); CR LF, CR and LF are line ends.
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <boost/optional.hpp>

#include "extrafield/src/report/Error.h"

namespace extrafields {
namespace report {

class Filter;
class Report;

class Template {
 public:
  // The file cannot be read, is not UTF-8 or does not form a filter; a_reason says which and
  // where.
  struct ParsingError {
    std::wstring a_reason;
  };

  explicit Template(std::filesystem::path p_path) : a_path(std::move(p_path)) {}

  // Reads, parses and binds the template. ParsingError; what parsing and binding raise passes
  // (Error, MissingAttribute, DuplicateAttribute with the place of their directive). After a
  // failure the template has no load time, and what binding created stays registered.
  void load();
  // A report on the output path (assertion "a_mainFilter"); see Report.
  std::shared_ptr<Report> createReport(std::filesystem::path const& p_output) const;
  // Loaded, and the file still has the write time it had when it was loaded.
  bool isCurrent() const;

  std::filesystem::path a_path;
  // Seconds since 1970-01-01 UTC.
  boost::optional<std::time_t> a_loadTime;
  std::shared_ptr<Filter> a_mainFilter;
  boost::optional<std::wstring> a_extension;
  boost::optional<std::filesystem::file_time_type> a_writeTime;
};

// The text of a template file: UTF-8 decoded, a leading byte-order mark skipped. A file that
// cannot be read, or a byte that is not UTF-8 (named with its line), is a ParsingError.
std::wstring readTemplateText(std::filesystem::path const& p_path);

}  // namespace report
}  // namespace extrafields

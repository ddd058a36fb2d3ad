#pragma once
// One report being written: its own copy of the template's main filter and the output file.
// The text goes to "<path>.tmp", which commit renames to the path once it is complete; a
// report destroyed before that removes the temporary file, so the output is either the whole
// report or what it was before.
//
// The file is UTF-8 without a byte-order mark; every LF is written as CR LF.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "extrafield/src/report/Record.h"

class CRhinoObject;

namespace extrafields {
namespace report {

class Filter;

class Report {
 public:
  // Creates the temporary file (OutputError naming the output when it cannot be created).
  Report(std::filesystem::path p_path, std::shared_ptr<Filter> p_mainFilter);
  Report(Report const&) = delete;
  Report& operator=(Report const&) = delete;
  virtual ~Report();

  // Offers the object to the main filter (assertion "a_mainFilter"). NoValue passes.
  void process(CRhinoObject const* p_object, Record& p_record);
  // Appends text to the report (OutputError for a character that has no UTF-8 form).
  void write(std::wstring const& p_text);
  // Writes the rest, closes the file and renames it to the output path (OutputError).
  void commit();

  Filter& mainFilter() const { return *a_mainFilter; }
  std::filesystem::path const& path() const { return a_path; }

 private:
  [[noreturn]] void fail(std::wstring const& p_reason);

  std::filesystem::path a_path;
  std::filesystem::path a_temporary;
  std::FILE* a_stream = nullptr;
  std::shared_ptr<Filter> a_mainFilter;
};

}  // namespace report
}  // namespace extrafields

/*
 * Turns the selected objects into a report laid out by a template file. RunCommand passes control
 * to run, which has loadTemplate provide a_template, asks for the output path, lets the report
 * fill one record per object, then sorts the records and writes them between header and footer
 * before it commits. The path and the parsed template stay in a_tplPath and a_template between
 * runs, which is why a template that failed to load is cleared. Expected errors get their own
 * message in loadTemplate or RunCommand, the rest a general one.
 */
#include "extrafield/commands/Report.h"

#include <platform/host/get.h>
#include <platform/host/iterator.h>
#include <platform/on/uuid.h>
#include <platform/ui/file_dialog.h>
#include <platform/ui/rhino_ui.h>

#include <set>
#include <string>

#include "attribute/sdk/Population.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "common/core/convert.h"
#include "extrafield/src/Alert.h"
#include "extrafield/src/report/Error.h"
#include "extrafield/src/report/Filter.h"
#include "extrafield/src/report/Record.h"
#include "extrafield/src/report/Report.h"

namespace extrafields {
namespace command {

namespace {

std::wstring wide(std::filesystem::path const& p) { return widen(p.string()); }

std::filesystem::path pathOf(std::wstring const& p) { return std::filesystem::path(narrow(p)); }

// The path as the wide path type writes itself: in double quotes, "&" before every double
// quote and every "&".
std::wstring quoted(std::filesystem::path const& p) {
  std::wstring l_text = L"\"";
  // A file a&b.tpl comes out as "a&&b.tpl", double quotes included.
  for (wchar_t const l_char : wide(p)) {
    if (l_char == L'"' || l_char == L'&') l_text += L'&';
    l_text += l_char;
  }
  return l_text + L"\"";
}

void error(std::wstring const& p_text, wchar_t const* p_title = L"Error") {
  RhinoMessageBox(p_text.c_str(), p_title, 0);
}

// A line of its own with the place of the directive, when the error knows it.
std::wstring placeLine(boost::exception const& p_error) {
  std::wstring const l_place = report::positionText(p_error);
  return l_place.empty() ? l_place : L"\n" + l_place;
}

}  // namespace

Report::Report() : CRhinoCommand(false, false, nullptr, false) {}

Report::~Report() = default;

ON_UUID Report::CommandUUID() { return ON_UuidFromString("578A8055-EC15-4E27-8CA0-783D0DEA67CE"); }

const wchar_t* Report::EnglishCommandName() { return L"XF_Report"; }

CRhinoCommand::result Report::askTemplatePath(bool p_scripted) {
  if (p_scripted) {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(L"Enter template file path (.tpl).");
    if (a_tplPath) l_get.SetDefaultString(wide(*a_tplPath).c_str());
    CRhinoGet::result const l_result = l_get.GetString();
    if (l_result == CRhinoGet::cancel) return cancel;
    if (l_result != CRhinoGet::string) return failure;
    a_tplPath = pathOf(l_get.String());
    return success;
  }
  std::wstring l_extension = L"tpl";
  std::wstring l_fileName = L"default.tpl";
  if (a_tplPath) {
    // The dialog starts from the name chosen last time, without its folder.
    l_extension = wide(a_tplPath->extension());
    l_fileName = wide(a_tplPath->filename());
  }
  CRhinoUiFileDialog l_dialog(TRUE, l_extension.c_str(), l_fileName.c_str(), OFN_FILEMUSTEXIST,
                              L"(*.tpl)|*.tpl", nullptr);
  if (l_dialog.DoModal() != IDOK) return cancel;
  a_tplPath = pathOf(l_dialog.GetPathName().Std());
  return success;
}

CRhinoCommand::result Report::loadTemplate(bool p_scripted) {
  result const l_asked = askTemplatePath(p_scripted);
  if (l_asked != success) return l_asked;
  // A template kept from an earlier run is still current for the same path.
  if (a_template && a_template->a_path == *a_tplPath) return success;
  // The template is put in place before it is loaded, so a load that throws leaves an unfinished
  // one behind; that is why it is dropped after the message below.
  a_template.emplace(*a_tplPath);
  std::wstring const l_failed = L"Loading of template file '" + quoted(*a_tplPath) + L"' failed.";
  std::wstring l_message;
  try {
    a_template->load();
    return success;
  } catch (report::Template::ParsingError const& l_error) {
    l_message = l_failed + L"\n\n" + l_error.a_reason;
  } catch (report::Error const& l_error) {
    l_message = l_failed + L"\n\n" + l_error.text() + placeLine(l_error);
  } catch (attribute::sdk::Population::MissingAttribute const& l_error) {
    std::wstring const l_place = report::positionText(l_error);
    l_message = l_failed + L"\n\nLookup for attribute named '" + l_error.a_name +
                L"' in population '" + l_error.a_population->get_name() + L"' failed.\n" +
                (l_place.empty() ? l_place : l_place + L"\n");
  }
  error(l_message);
  // Both are forgotten after the message has used them, so the next run asks without a default and
  // parses anew.
  a_tplPath = boost::none;
  a_template = boost::none;
  return failure;
}

CRhinoCommand::result Report::run(bool p_scripted) {
  // A kept template is used again only by an interactive run, while its file is unchanged.
  if (a_template && (p_scripted || !a_template->isCurrent())) a_template = boost::none;
  result const l_loaded = loadTemplate(p_scripted);
  if (l_loaded != success) return l_loaded;

  // Without an extension of its own the template reports as csv; the value feeds the prompt, the
  // dialog filter and the suggested name, such as report.csv.
  std::wstring const l_extension = a_template->a_extension.value_or(L"csv");
  std::filesystem::path l_output;
  if (p_scripted) {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt((L"Enter output file path (." + l_extension + L").").c_str());
    CRhinoGet::result const l_result = l_get.GetString();
    if (l_result == CRhinoGet::cancel) return cancel;
    if (l_result != CRhinoGet::string) return failure;
    l_output = pathOf(l_get.String());
  } else {
    CRhinoUiFileDialog l_dialog(FALSE, l_extension.c_str(), (L"report." + l_extension).c_str(),
                                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                (L"(*." + l_extension + L")|*." + l_extension).c_str(), nullptr);
    if (l_dialog.DoModal() != IDOK) return cancel;
    l_output = pathOf(l_dialog.GetPathName().Std());
  }

  std::shared_ptr<report::Report> const l_report = a_template->createReport(l_output);
  report::Records l_records;
  std::set<std::wstring> l_missing;
  CRhinoObjectIterator l_objects(3, 1);
  l_objects.EnableSelectedFilter(true, false);
  for (CRhinoObject* l_object = l_objects.First(); l_object; l_object = l_objects.Next()) {
    // process writes into the record in place, so the record is made first and taken off again
    // when a value is missing; otherwise a half-filled one would be sorted and written.
    l_records.emplace_back();
    try {
      l_report->process(l_object, l_records.back());
    } catch (attribute::sdk::NoValue const& l_noValue) {
      l_records.pop_back();
      // The set names an attribute once, however many objects lack it.
      l_missing.insert(l_noValue.a_name);
    }
  }
  report::Filter const& l_main = l_report->mainFilter();
  l_main.sortRecords(l_records);
  // When the filter reports no output, header and footer are left out as well.
  if (l_main.hasOutput(l_records)) {
    if (l_main.a_header) l_report->write(l_main.a_header->a_text);
    for (report::Record const& l_record : l_records) l_report->write(l_record.a_text);
    if (l_main.a_footer) l_report->write(l_main.a_footer->a_text);
  }
  // Objects with missing values do not prevent the commit, while any other exception from process
  // skips it.
  l_report->commit();

  // The report has been committed without the skipped objects; the failure result tells the caller
  // that it is incomplete.
  if (l_missing.empty()) return success;
  std::wstring l_text = L"At least one object misses a value for the following attribute(s):";
  for (std::wstring const& l_name : l_missing) l_text += L"\n\t- " + l_name;
  error(l_text + L"\n");
  return failure;
}

CRhinoCommand::result Report::RunCommand(const CRhinoCommandContext& p_context) {
  bool const l_scripted = !p_context.IsInteractive();
  try {
    return run(l_scripted);
  } catch (attribute::sdk::DuplicateAttribute const& l_error) {
    error(l_error.msg() + L"\n\nThe template failed to load." + placeLine(l_error),
          L"Duplicate Attribute");
    // The template may be unfinished at this point, so it is dropped; a_tplPath stays as the
    // suggestion for the next run.
    a_template = boost::none;
  } catch (instance::detail::indexed_lookup_failure<attribute::sdk::Population, std::wstring> const&
               l_error) {
    error(L"Unknown population: '" + l_error.id() + L"'.");
    a_template = boost::none;
  } catch (report::RecordError const& l_error) {
    // The template itself loaded, so it is kept, and its path is read for the message.
    error(L"The report of template file '" + quoted(a_template->a_path) +
          L"' was not written.\n\nObject " + l_error.a_object + L", line " +
          std::to_wstring(l_error.a_line) + L" of the template: " + l_error.a_cause);
  } catch (report::OutputError const& l_error) {
    error(l_error.a_text);
  } catch (...) {
    alertUnknownException();
  }
  return failure;
}

namespace {
// This one object lives as long as the module, which is what carries a_tplPath and a_template from
// run to run.
Report g_reportCommand;
}  // namespace

}  // namespace command
}  // namespace extrafields

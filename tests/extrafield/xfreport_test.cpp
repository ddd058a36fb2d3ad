// XF_Report in the headless host, scripted and interactive, over the test populations P and Q:
// the reports written byte for byte, the prompts and dialogs, and every failure's message.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <platform/on/uuid.h>

#include "report_support.h"

using namespace extrafield_test;

namespace {

// TW_SOURCE_DIR must be set for the run: getenv's result goes straight into a std::string, which
// needs a non-null pointer.
std::string sample(std::string const& p_name) {
  return std::string(std::getenv("TW_SOURCE_DIR")) + "/tests/extrafield/reports/" + p_name;
}

struct XfReport : ReportTest {
  // Runs the command scripted on the selection, with the paths typed (no output path: the run
  // must end before it is asked).
  pf::RunResult report(std::string const& p_template, std::string const& p_output = "") {
    // report("a.tpl", "b.csv") sends -_XF_Report "a.tpl" "b.csv". With no output given, a run that
    // got past loading would show the second prompt in its records.
    return run("@select all\n-_XF_Report " + token(p_template) +
               (p_output.empty() ? "" : " " + token(p_output)) + "\n");
  }
  // A path as a script string: quoted unless it holds a quote itself.
  static std::string token(std::string const& p) {
    // The path a&b"c".tpl of the loading failures goes bare, because its own quotes would end a
    // quoted token early.
    return p.find('"') == std::string::npos ? "\"" + p + "\"" : p;
  }
  static int result(pf::RunResult const& p_run) { return p_run.commands.at(0).result; }
  // The record of an OK box.
  static std::string box(std::string const& p_caption, std::wstring const& p_text) {
    return "msgbox " + pf::quoted(p_caption) + " " + pf::quoted(p_text) + " OK -> OK";
  }
  // "Loading of template file '"PATH"' failed." and what follows.
  static std::wstring loadingFailed(std::string const& p_path, std::wstring const& p_rest = L"") {
    std::wstring l_path;
    for (wchar_t const l_char : pf::utf8ToWide(p_path)) {
      // The message carries an ampersand before each quote or ampersand of the path: a&b"c".tpl
      // becomes a&&b&"c&".tpl. The quotes around the whole path are added afterwards and get none.
      if (l_char == L'"' || l_char == L'&') l_path += L'&';
      l_path += l_char;
    }
    return L"Loading of template file '\"" + l_path + L"\"' failed." + p_rest;
  }
};

}  // namespace

TEST_F(XfReport, AScriptedRunWritesTheReportOfTheSelection) {
  // Populations alternate and T:a runs 2, 1, 5, 3, so creation order is not sorted order. The
  // third object is in neither population and has no T:a; success also shows that no missing value
  // was asked of it.
  object(L"p", {{L"T:name", L"p1"}, {L"T:a", L"2"}, {L"P:x", L"pvc"}});
  object(L"q", {{L"T:name", L"v2"}, {L"T:a", L"1"}, {L"Q:y", L"DN80"}});
  object(L"", {{L"T:name", L"neither"}});
  object(L"p", {{L"T:name", L"p2"}, {L"T:a", L"5"}, {L"P:x", L"steel"}});
  object(L"q", {{L"T:name", L"v1"}, {L"T:a", L"3"}, {L"Q:y", L"DN50"}});
  std::string const l_output = path("items");
  pf::RunResult const l_run = report(sample("nested.tpl"), l_output);
  EXPECT_EQ(result(l_run), CRhinoCommand::success) << allRecords(l_run);
  EXPECT_TRUE(hasRecord(l_run, "prompt \"Enter template file path (.tpl).\""));
  EXPECT_TRUE(hasRecord(l_run, "prompt \"Enter output file path (.csv).\""));
  // Taken as typed: no extension added.
  EXPECT_EQ(readFile(sample("nested.csv")), readFile(l_output));
}

TEST_F(XfReport, ObjectsMissingValuesAreLeftOutAndTheirAttributesListedOnce) {
  // Two objects lack T:a and two lack T:b, the third lacking both, yet the message has to name
  // each attribute once.
  object(L"", {{L"T:name", L"full"}, {L"T:a", L"1"}, {L"T:b", L"2"}});
  object(L"", {{L"T:name", L"no a"}, {L"T:b", L"2"}});
  object(L"", {{L"T:name", L"no a, no b"}});
  object(L"", {{L"T:name", L"no b"}, {L"T:a", L"1"}});
  std::string const l_template =
      writeFile("t.tpl", "$(attribute:T:name);$(attribute:T:a);$(attribute:T:b)\n");
  pf::RunResult const l_run = report(l_template, path("out.csv"));
  // Leaving objects out counts as a failure even though the report is still written with the
  // complete ones.
  EXPECT_EQ(result(l_run), CRhinoCommand::failure);
  EXPECT_TRUE(hasRecord(l_run, box("Error",
                                   L"At least one object misses a value for the following "
                                   L"attribute(s):\n\t- T:a\n\t- T:b\n")))
      << allRecords(l_run);
  // The line feed of the template comes out as a carriage return and line feed.
  EXPECT_EQ("full;1;2\r\n", readFile(path("out.csv")));
}

TEST_F(XfReport, NoRecordGivesAnEmptyReport) {
  std::string const l_template =
      writeFile("t.tpl", "Header\n$(attribute:T:a)\n$(end-repeat)Footer");
  // Nothing exists to select yet, so this run has to come before the object is made. Having no
  // record is not a failure, but Header and Footer are not written either.
  pf::RunResult const l_none = report(l_template, path("none.csv"));
  EXPECT_EQ(result(l_none), CRhinoCommand::success) << allRecords(l_none);
  EXPECT_EQ("", readFile(path("none.csv")));
  EXPECT_TRUE(std::filesystem::exists(path("none.csv")));

  // This object lacks T:a and is left out, so again no record remains. The missed value now makes
  // the result a failure, while the empty file is still created.
  object(L"");
  pf::RunResult const l_dropped = report(l_template, path("dropped.csv"));
  EXPECT_EQ(result(l_dropped), CRhinoCommand::failure);
  EXPECT_TRUE(std::filesystem::exists(path("dropped.csv")));
  EXPECT_EQ("", readFile(path("dropped.csv")));
}

TEST_F(XfReport, LoadingFailuresNameTheTemplateAndThePlace) {
  object(L"", {{L"T:a", L"1"}});
  struct Row {
    char const* name;
    std::string file;
    char const* bytes;
    std::wstring message;
  };
  Row const l_rows[] = {
      {"Missing", "missing.tpl", nullptr,
       L"\n\nThe file cannot be read: No such file or directory."},
      {"DoesNotParse", "a&b\"c\".tpl", "Text\n$(atribute:T:a)",
       L"\n\nThe template cannot be read beyond line 2, column 5."},
      {"NotUtf8", "latin.tpl", "caf\xE9\n$(attribute:T:a)",
       L"\n\nThe byte 0xE9 at line 1 is not UTF-8."},
      {"UnknownPopulation", "pop.tpl",
       "$(filter:population:P)$(attribute:T:a)$(end-filter)\n$(filter:population:Nope)"
       "$(attribute:T:a)",
       L"\n\nPopulation 'Nope' not found.\nAt line 2, column 1."},
      {"AttributeItemNotFound", "item.tpl", "\n$(attribute:Nope)",
       L"\n\nAttribute 'Nope' not found in population 'Global'.\nAt line 2, column 1."},
      {"SortKeyNotFound", "sort.tpl", "$(filter:population:P)$(sort:Q:y)$(attribute:T:a)",
       L"\n\nLookup for attribute named 'Q:y' in population 'Global' failed.\nAt line 1, column "
       L"23.\n"},
      {"BadFormat", "format.tpl", "$(attribute:T:a'%|')",
       L"\n\nThe format '%|' is not a valid format string.\nAt line 1, column 1."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Null bytes leave the file unwritten, which makes the missing-file row.
    std::string const l_path = l_row.bytes ? writeFile(l_row.file, l_row.bytes) : path(l_row.file);
    pf::RunResult const l_run = report(l_path);
    EXPECT_EQ(result(l_run), CRhinoCommand::failure);
    EXPECT_TRUE(hasRecord(l_run, box("Error", loadingFailed(l_path, l_row.message))))
        << allRecords(l_run);
    EXPECT_FALSE(hasRecord(l_run, "Enter output file path"));
  }
}

TEST_F(XfReport, RecordAndOutputFailuresKeepTheOldReport) {
  CRhinoObject* const l_object = object(L"", {{L"T:a", L"1"}});
  wchar_t l_id[37];
  ON_UuidToString(l_object->Attributes().m_uuid, l_id);
  std::string const l_output = writeFile("out.csv", "old");
  std::string const l_template =
      writeFile("t.tpl", "A\n$(attribute:T:a)\n$(attribute:T:a'%1%%2%')");
  pf::RunResult const l_record = report(l_template, l_output);
  EXPECT_EQ(result(l_record), CRhinoCommand::failure);
  EXPECT_TRUE(hasRecord(
      l_record, box("Error", L"The report of template file '\"" + pf::utf8ToWide(l_template) +
                                 L"\"' was not written.\n\nObject " + l_id +
                                 L", line 3 of the template: the value does not fit the format "
                                 L"(boost::too_few_args: format-string referred to more "
                                 L"arguments than were passed).")))
      << allRecords(l_record);
  EXPECT_EQ("old", readFile(l_output));

  // The folder none does not exist, so a good template fails at the output alone.
  std::string const l_unwritable = path("none/out.csv");
  pf::RunResult const l_folder = report(writeFile("u.tpl", "$(attribute:T:a)"), l_unwritable);
  EXPECT_EQ(result(l_folder), CRhinoCommand::failure);
  EXPECT_TRUE(hasRecord(l_folder, box("Error", L"The report file '" + pf::utf8ToWide(l_unwritable) +
                                                   L"' cannot be written: No such file or "
                                                   L"directory.")))
      << allRecords(l_folder);
  EXPECT_EQ("old", readFile(l_output));
  // After both failures only out.csv may remain: a .tmp file or a second .csv would be the
  // leftover of a failed run. Templates are not counted.
  EXPECT_EQ(std::vector<std::string>{"out.csv"}, [this] {
    std::vector<std::string> l_names;
    for (auto const& l_entry : std::filesystem::directory_iterator(home()))
      if (l_entry.path().extension() == ".csv" || l_entry.path().extension() == ".tmp")
        l_names.push_back(l_entry.path().filename().string());
    return l_names;
  }());
}

// The runs share state in the host: the remembered path, the loaded template and its computed
// attribute carry over from one to the next, so their order is part of the test.
TEST_F(XfReport, InteractiveRunsProposeAndKeepTheTemplate) {
  // The dialogs' proposed names are taken relative to the working folder.
  ASSERT_EQ(0, chdir(home().c_str()));
  object(L"", {{L"T:name", L"n1"}, {L"T:a", L"2"}, {L"T:b", L"3"}});
  writeFile("bad.tpl", "no directive");
  std::string const l_sum = readFile(sample("sum.tpl"));
  writeFile("sum.tpl", l_sum);
  std::string const l_open = "file open \"(*.tpl)|*.tpl\" -> ";

  // A failed load forgets the path: the next run proposes default.tpl again.
  pf::RunResult const l_failed = run("@answer file \"bad.tpl\"\n_XF_Report\n");
  EXPECT_EQ(result(l_failed), CRhinoCommand::failure);
  // The text has 12 characters; reading reaches its end without a directive and stops at column
  // 13.
  EXPECT_TRUE(hasRecord(l_failed, box("Error", loadingFailed("bad.tpl",
                                                             L"\n\nThe template cannot "
                                                             L"be read beyond line 1, "
                                                             L"column 13."))))
      << allRecords(l_failed);

  // The template asks for txt; a cancelled output keeps the template and its path.
  pf::RunResult const l_cancelled = run(
      "@select all\n@answer file ok\n@answer file \"sum.tpl\"\n@answer file cancel\n_XF_Report\n");
  EXPECT_EQ(result(l_cancelled), CRhinoCommand::cancel) << allRecords(l_cancelled);
  // Answers are used in order: ok accepts the proposed default.tpl, which this test never writes,
  // then sum.tpl is chosen, and the save dialog gets the cancel.
  EXPECT_TRUE(hasRecord(l_cancelled, l_open + "\"default.tpl\""));
  EXPECT_TRUE(hasRecord(l_cancelled, "file save \"(*.txt)|*.txt\" -> cancel"));

  // The kept template is used again (its computed attribute is not made twice), and the
  // dialogs propose sum.tpl and report.txt.
  pf::RunResult const l_again = run("@select all\n@answer file ok\n@answer file ok\n_XF_Report\n");
  EXPECT_EQ(result(l_again), CRhinoCommand::success) << allRecords(l_again);
  EXPECT_TRUE(hasRecord(l_again, l_open + "\"sum.tpl\""));
  EXPECT_TRUE(hasRecord(l_again, "file save \"(*.txt)|*.txt\" -> \"report.txt\""));
  // The 5 is T:a 2 plus T:b 3.
  EXPECT_EQ("n1 5\r\n", readFile(path("report.txt")));

  // A scripted run loads the template again: its computed attribute exists already.
  pf::RunResult const l_scripted = report(path("sum.tpl"));
  EXPECT_EQ(result(l_scripted), CRhinoCommand::failure);
  EXPECT_TRUE(hasRecord(l_scripted, box("Duplicate Attribute",
                                        L"Duplicate attributes found:\n\tGlobal\n\t\tsum\n\nThe "
                                        L"template failed to load.\nAt line 1, column 17.")))
      << allRecords(l_scripted);
}

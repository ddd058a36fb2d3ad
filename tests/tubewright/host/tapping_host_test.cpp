// Automatic tapping components generated through the headless host on a copy of the sample
// catalog: shape files, the saved catalog, and failing Tube scripts.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <algorithm>

#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

namespace fs = boost::filesystem;

class TappingHostTest : public twtest::SampleHostTest {
 protected:
  // The shape files of the family's folder.
  static std::vector<fs::path> shapes(std::string const& p_family) {
    std::vector<fs::path> l_files;
    fs::path const l_folder = s_catalog / "components" / "Tapping" / p_family;
    if (!fs::is_directory(l_folder)) return l_files;
    for (fs::directory_iterator l_it(l_folder), l_end; l_it != l_end; ++l_it)
      l_files.push_back(l_it->path());
    std::sort(l_files.begin(), l_files.end());
    return l_files;
  }
  static long count(pf::RunResult const& p_run, std::wstring const& p_command) {
    return std::count_if(p_run.commands.begin(), p_run.commands.end(),
                         [&](pf::CommandOutcome const& p) { return p.command == p_command; });
  }
};

TEST_F(TappingHostTest, GeneratedComponentsAreExportedAndTheCatalogSaved) {
  pf::RunResult const l_run =
      run("-_TWP_TappingClass \"G\" 25 50 _Enter\n-_TWP_Generate \"G\" 50 25 90\n");
  ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  std::vector<std::string> const l_generated = twtest::printedLines(l_run, "generated ");
  ASSERT_EQ(l_generated.size(), 1u);
  std::string const l_id = l_generated[0].substr(10);
  std::vector<fs::path> const l_shapes = shapes("G");
  ASSERT_EQ(l_shapes.size(), 1u);
  EXPECT_EQ(l_shapes[0].filename().string(), fs::path(l_id).filename().string() + ".3dm");
  EXPECT_EQ(count(l_run, L"Export"), 1);
  EXPECT_TRUE(doc().LiveObjects().empty());
  std::string const l_catalog = twtest::fileText(s_catalog / "components" / "components.xml");
  EXPECT_NE(l_catalog.find("Tapping/G"), std::string::npos);
  // The shape holds the two tubes.
  pf::RunResult const l_insert =
      run("-_Insert _File=_Yes _LinkMode=_Embed \"" + l_shapes[0].string() +
          "\" _Block=_Yes 0,0,0 _Enter _Enter\n-_Explode\n");
  ASSERT_EQ(l_insert.exitCode, 0) << twtest::transcriptOf(l_insert);
  EXPECT_EQ(doc().LiveObjects().size(), 2u);
}

TEST_F(TappingHostTest, BuildAllExportsEveryComponent) {
  pf::RunResult const l_run = run("-_TWP_TappingClass \"B\" 25 50 _Enter\n-_TWP_BuildAll \"B\"\n");
  ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  EXPECT_EQ(shapes("B").size(), 6u);
  EXPECT_EQ(count(l_run, L"Export"), 6);
  EXPECT_TRUE(doc().LiveObjects().empty());
}

// A Tube script that fails, adds nothing or adds two objects: the command fails and leaves no
// object, no shape file and no component.
TEST_F(TappingHostTest, FailingTubeScriptsLeaveNothing) {
  run("-_TWP_TappingClass \"H\" 25 50 _Enter\n");
  struct Row {
    char const* hook;
    std::vector<std::string> expected;  // among the error lines
  };
  Row const l_rows[] = {
      {"fail", {"error action: create-pipe", "error action: create-automatic-tapping",
                "error pipe-class H"}},
      {"none", {"error !a_objects.empty()"}},
      {"twice", {"error several objects added"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.hook);
    pf::RunResult const l_run =
        run(std::string("@hook Tube ") + l_row.hook + "\n-_TWP_Generate \"H\" 50 25 90\n");
    ASSERT_FALSE(l_run.commands.empty());
    EXPECT_NE(l_run.commands.back().result, 0);
    std::vector<std::string> const l_errors = twtest::printedLines(l_run, "error");
    for (std::string const& l_line : l_row.expected)
      EXPECT_NE(std::find(l_errors.begin(), l_errors.end(), l_line), l_errors.end())
          << l_line << "\n" << twtest::transcriptOf(l_run);
    EXPECT_TRUE(doc().LiveObjects().empty());
    EXPECT_TRUE(shapes("H").empty());
    EXPECT_EQ(twtest::printedLines(run("-_TWP_Family \"H\"\n"), "items"),
              std::vector<std::string>{"items 0 consistent"});
  }
}

}  // namespace

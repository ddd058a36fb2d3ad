// The catalog configuration file: where each catalog lies, the refused files, and the file
// written for a new catalog folder read back.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/exceptions.hpp>

#include "CatalogConfiguration.h"
#include "attribute/sdk/Errors.h"
#include "common/core/TW_error.h"
#include "elbow/io/UsedCurvatureClasses.h"
#include "fixture.h"
#include "nominalSize/io/UsedKeys.h"
#include "pipe/io/UsedPipes.h"

namespace tubewright_test {
namespace {

namespace fs = boost::filesystem;
// Each of these types has a path of its own, set by loading the configuration and compared through
// paths().
typedef io::UsedCatalogData<nominalSize::Key> UsedSizes;
typedef io::UsedCatalogData<pipingStandard::pipe::Pipe*> UsedPipes;
typedef io::UsedCatalogData<pipingStandard::elbow::CurvatureClass*> UsedCurvatureClasses;

class CatalogConfigurationTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    // The sizes are registered already: the configurations name a catalog without items.
    write("cat/sizes.xml", "<nominal-sizes/>");
  }
  // The paths are reached through static functions and outlive the test, so they are emptied here.
  // Otherwise the next test would start with the folders of this one.
  void TearDown() override {
    io::Configurable<tw::CatalogConfiguration>::Path().clear();
    UsedSizes::Path().clear();
    UsedPipes::Path().clear();
    UsedCurvatureClasses::Path().clear();
    tw::componentsFolder().clear();
    StandardsTest::TearDown();
  }
  fs::path file() const { return folder() / "cat" / "catalog.xml"; }
  // The message of the refused load, "" when it loads.
  std::wstring load(std::string const& p_content) {
    // Writes the text as the configuration file, points the loader at it and loads. Only a
    // LoadingError becomes a message; another exception goes through and fails the test.
    write("cat/catalog.xml", p_content);
    io::Configurable<tw::CatalogConfiguration>::Path() = file();
    try {
      tw::loadCatalogConfiguration();
      return L"";
    } catch (attribute::sdk::io::LoadingError const& l_error) {
      return l_error.a_message;
    }
  }
  // The order is fixed: sizes, pipe classes, elbow classes, components. The expected lists of the
  // tests follow it, whatever the order of the attributes in the file.
  std::vector<fs::path> paths() const {
    return {UsedSizes::Path(), UsedPipes::Path(), UsedCurvatureClasses::Path(),
            tw::componentsFolder()};
  }
};

TEST_F(CatalogConfigurationTest, RelativeValuesAreTakenFromTheFileFolder) {
  fs::path const l_cat = folder() / "cat";
  fs::path const l_sizes = (l_cat / "sizes.xml").string();
  struct Row {
    char const* name;
    std::string content;
    std::vector<fs::path> expected;
  };
  // A relative value is joined to the folder of catalog.xml and its backslash becomes a slash:
  // elbow\e.xml is expected as cat/elbow/e.xml. An absolute value stays as it is. Both rows name
  // the sizes file written by SetUp; the pipe and elbow files are not written, as only their paths
  // are compared.
  Row const l_rows[] = {
      {"relative",
       "<catalog nominal-sizes-file='sizes.xml' pipe-classes-file='pipe/p.xml' "
       "elbow-classes-file='elbow\\e.xml' components-path='components'/>",
       {l_sizes, l_cat / "pipe/p.xml", l_cat / "elbow/e.xml", l_cat / "components"}},
      {"absolute, in another order, with text and comments",
       "<catalog components-path='/data/components' elbow-classes-file='/data/e.xml' "
       "pipe-classes-file='/data/p.xml' nominal-sizes-file='" +
           l_sizes.string() + "'>text<!-- note --></catalog>",
       {l_sizes, "/data/p.xml", "/data/e.xml", "/data/components"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ASSERT_EQ(load(l_row.content), L"");
    EXPECT_EQ(paths(), l_row.expected);
  }
}

TEST_F(CatalogConfigurationTest, RefusedFiles) {
  std::wstring const l_file = file().wstring();
  std::wstring const l_parsing = L"Error while parsing file '" + l_file + L"'.\n";
  // Three of the four attributes. A row adds elbow-classes-file when it needs a complete element,
  // so that its own fault is the only one.
  std::string const l_three =
      "nominal-sizes-file='sizes.xml' pipe-classes-file='p.xml' components-path='c'";
  struct Row {
    char const* name;
    std::string content;
    std::wstring message;
  };
  // Two forms of message appear: a file that is not XML or lacks the element catalog is reported
  // as unable to load, while a wrong attribute or child is reported as an error of parsing, with
  // the offending name.
  Row const l_rows[] = {
      {"extra attribute", "<catalog " + l_three + " elbow-classes-file='e.xml' comment='x'/>",
       l_parsing + L"Unexpected fields:\n\t- comment"},
      {"missing attribute", "<catalog " + l_three + "/>",
       l_parsing + L"Field not found : 'elbow-classes-file'"},
      {"not well-formed", "<catalog",
       L"Unable to load catalog file '" + l_file + L"'.\n" + l_file + L"(1): expected >"},
      {"child element", "<catalog " + l_three + " elbow-classes-file='e.xml'>\n<extra/></catalog>",
       l_parsing + L"Unexpected node 'extra'."},
      {"no element catalog", "<catalogue/>",
       L"Unable to load catalog file '" + l_file + L"': it has no element 'catalog'."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(load(l_row.content), l_row.message);
  }
  // A file that does not exist is refused with the same exception type. Its path appears twice in
  // the message, once from the loader and once from the read error.
  io::Configurable<tw::CatalogConfiguration>::Path() = folder() / "none.xml";
  try {
    tw::loadCatalogConfiguration();
    ADD_FAILURE() << "a missing file loads";
  } catch (attribute::sdk::io::LoadingError const& l_error) {
    EXPECT_EQ(l_error.a_message,
              L"Unable to load catalog file '" + (folder() / "none.xml").wstring() + L"'.\n" +
                  (folder() / "none.xml").wstring() + L": read error: No such file or directory");
  }
}

TEST_F(CatalogConfigurationTest, WrittenForANewFolderNamesTheStandardLayout) {
  fs::path const l_new = folder() / "new";
  tw::saveCatalogConfiguration(l_new);
  // The saved configuration names a sizes file, so one without items is put in place before the
  // load.
  write("new/nominal-sizes.xml", "<nominal-sizes/>");
  io::Configurable<tw::CatalogConfiguration>::Path() = l_new / "catalog.xml";
  tw::loadCatalogConfiguration();
  EXPECT_EQ(paths(),
            (std::vector<fs::path>{l_new / "nominal-sizes.xml", l_new / "pipe/pipe-classes.xml",
                                   l_new / "elbow/elbow-classes.xml", l_new / "components"}));
  // The attributes in the order of the catalogs.
  std::ifstream l_in((l_new / "catalog.xml").string());
  // Read as raw text, because the loaded paths cannot show the order in which the attributes were
  // written.
  std::string const l_text{std::istreambuf_iterator<char>(l_in), std::istreambuf_iterator<char>()};
  std::size_t const l_sizes = l_text.find("nominal-sizes-file=\"nominal-sizes.xml\"");
  std::size_t const l_pipes = l_text.find("pipe-classes-file=\"pipe/pipe-classes.xml\"");
  std::size_t const l_elbows = l_text.find("elbow-classes-file=\"elbow/elbow-classes.xml\"");
  // A text not found gives npos, the largest value. The chain of comparisons below makes each
  // position smaller than the next, so checking the last one against npos proves that all four
  // were found.
  std::size_t const l_components = l_text.find("components-path=\"components\"");
  EXPECT_LT(l_sizes, l_pipes) << l_text;
  EXPECT_LT(l_pipes, l_elbows) << l_text;
  EXPECT_LT(l_elbows, l_components) << l_text;
  EXPECT_NE(l_components, std::string::npos) << l_text;
}

}  // namespace
}  // namespace tubewright_test

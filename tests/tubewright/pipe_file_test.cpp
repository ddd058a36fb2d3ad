// The pipe-classes file: elements, categories, includes, tables, the flat writer, and the exact
// message of every refused file.
#include <fstream>
#include <sstream>

#include <boost/filesystem/operations.hpp>

#include "attribute/sdk/Errors.h"
#include "fixture.h"
#include "pipe/io/Pipe.h"
#include "tracekit/File.h"

namespace tubewright_test {
namespace {

namespace fs = boost::filesystem;
using pipingStandard::pipe::Class;
using pipingStandard::pipe::io::loadPipeClassesFile;

// Loads pipe-class files, mostly written into the test's folder, and compares either the classes
// they leave in the registry or the text of the failure. loadText wraps a fragment in the root
// element, writes it as pipe-classes.xml and passes it to load, which turns a LoadingError into
// its message; parsing builds the message expected for an error of content. The registry keeps its
// classes between loads, so a test that defines them again calls clearClasses first. Tables and
// included files have to be written before the load that reads them.
class PipeFileTest : public StandardsTest {
 protected:
  // The message of the load's failure, "" when it loads.
  std::wstring load(fs::path const& p_file) {
    try {
      loadPipeClassesFile(p_file);
      return L"";
    } catch (attribute::sdk::io::LoadingError const& l_error) {
      return l_error.a_message;
    }
  }
  std::wstring loadText(std::string const& p_content) {
    return load(write("pipe-classes.xml", "<pipe-classes>" + p_content + "</pipe-classes>"));
  }
  std::wstring top() const { return (folder() / "pipe-classes.xml").wstring(); }
  // The report of a content error at line 1 of the file (the top file when empty); a message
  // that names its own place (a table's line) keeps it.
  std::wstring parsing(std::wstring const& p_context, std::wstring const& p_message,
                       std::wstring const& p_file = std::wstring()) const {
    // rfind from position 0 can match only at the start, so this asks whether the message begins
    // with its own file and line.
    std::wstring const l_place =
        p_message.rfind(L"Error in file '", 0) == 0
            ? L""
            : L"Error in file '" + (p_file.empty() ? top() : p_file) + L"' at line 1: ";
    return L"Error while parsing file '" + top() + L"'.\nIn the following context :\n" + p_context +
           L"\n\n" + l_place + p_message;
  }
  static std::string traceText() {
    std::ifstream l_in(logging::trace::File::FilePath().string());
    std::stringstream l_text;
    l_text << l_in.rdbuf();
    return l_text.str();
  }
};

TEST_F(PipeFileTest, SampleCatalogue) {
  fs::path const l_file = sampleFolder() / "pipe" / "pipe-classes.xml";
  ASSERT_EQ(load(l_file), L"");
  Class const* const l_asme = pipeClass(L"ASME/Sch40");
  Class const* const l_en = pipeClass(L"EN10220/S1");
  EXPECT_EQ(Class::Registry::Get_Instances().size(), 2u);
  EXPECT_EQ(l_asme->pipes().size(), 20u);
  EXPECT_EQ(l_en->pipes().size(), 14u);
  nominalSize::PipeDiameter const& l_nps2 = l_asme->get(dn(50)).a_diameter;
  EXPECT_DOUBLE_EQ(mm(l_nps2.outsideD()), 60.3);
  EXPECT_DOUBLE_EQ(mm(l_nps2.thickness()), 3.91);
  // 60.3 - 2 x 3.91 = 52.48, compared within a tolerance because the subtraction rounds.
  EXPECT_NEAR(mm(l_nps2.insideD()), 52.48, 1e-9);
  EXPECT_EQ(l_asme->get(dn(600)).get_attributeValue(L"schedule"), L"40");
  nominalSize::PipeDiameter const& l_dn50 = l_en->get(dn(50)).a_diameter;
  EXPECT_DOUBLE_EQ(mm(l_dn50.outsideD()), 60.3);
  EXPECT_DOUBLE_EQ(mm(l_dn50.thickness()), 2.9);
  EXPECT_NEAR(mm(l_dn50.insideD()), 54.5, 1e-9);
  EXPECT_EQ(pipingStandard::pipe::io::pendingAttributes().count(L"schedule"), 1u);
  // No default was asked for, and 'ASME/Sch40' sorts before 'EN10220/S1'.
  EXPECT_EQ(Class::Default(), l_asme);

  std::string const l_top = l_file.string();
  std::string const l_included = (sampleFolder() / "pipe" / "en10220.xml").string();
  // The included file is read and loaded between the reading and the loading of the top file, so
  // its three lines stand inside those of the top file.
  std::string const l_expected = "Trying to load '" + l_top + "'.\n'" + l_top +
                                 "' successfully read.\nTrying to load '" + l_included + "'.\n'" +
                                 l_included + "' successfully read.\n'" + l_included +
                                 "' successfully loaded.\n'" + l_top + "' successfully loaded.\n";
  EXPECT_EQ(traceText(), l_expected);
}

TEST_F(PipeFileTest, CategoriesNameAndHandDownUnits) {
  // Category names join with a slash, so C inside B inside A gets the id A/B/C, and the OD unit
  // given on A reaches it through B. The class without a name measures in inches: 2 x 25.4 = 50.8
  // mm. The second category A uses the same prefix again and is no duplicate.
  ASSERT_EQ(
      loadText("<category name='A' OD-unit='mm'>"
               "  <category name='B'>"
               "    <pipe-class name='C'><item DN='50' OD='60.3' thickness='2.9 mm'/></pipe-class>"
               "  </category>"
               "  <pipe-class OD-unit='in'><item DN='50' OD='2' ID='50 mm'/></pipe-class>"
               "</category>"
               "<category name='A'><attribute name='note'/></category>"),
      L"");
  EXPECT_DOUBLE_EQ(mm(pipeClass(L"A/B/C")->get(dn(50)).a_diameter.outsideD()), 60.3);
  // The child without a name takes the category's; its own unit wins.
  EXPECT_DOUBLE_EQ(mm(pipeClass(L"A")->get(dn(50)).a_diameter.outsideD()), 50.8);
  EXPECT_EQ(pipingStandard::pipe::io::pendingAttributes().count(L"A/note"), 1u);
}

TEST_F(PipeFileTest, IncludesRelativeToTheIncludingFile) {
  write("sub/inner/deep.xml",
        "<pipe-class name='Deep'><item DN='25' OD='33.7 mm' ID='30 mm'/></pipe-class>");
  // An included file needs no single root: this one holds a class and an include side by side.
  // Both paths start from sub, the folder of this file, not from the folder of the top file.
  write("sub/middle.xml",
        "<pipe-class name='Middle'><import-csv path='inner/t.csv' separator=','><DN/><OD/><ID/>"
        "</import-csv></pipe-class><include path='inner/deep.xml'/>");
  write("sub/inner/t.csv", "50,60.3 mm,54.5 mm\n");
  ASSERT_EQ(loadText("<include path='sub/middle.xml'/>"), L"");
  EXPECT_TRUE(pipeClass(L"Deep")->has(dn(25)));
  EXPECT_TRUE(pipeClass(L"Middle")->has(dn(50)));
}

TEST_F(PipeFileTest, LengthTexts) {
  struct Row {
    char const* name;
    char const* text;
    double metres;  // < 0: refused
  };
  // Reading stops after the unit symbol, which is why '60.3 mm2' still gives 0.0603, while a blank
  // before the number or a missing unit is refused. 2.375 in x 0.0254 = 0.060325 m.
  Row const l_rows[] = {
      {"blank", "60.3 mm", 0.0603},      {"joined", "60.3mm", 0.0603},
      {"leading blank", " 60.3 mm", -1}, {"text after the symbol", "60.3 mm2", 0.0603},
      {"inches", "2.375in", 0.060325},   {"centimetres", "6.03 cm", 0.0603},
      {"metres", "0.0603 m", 0.0603},    {"no unit", "60.3", -1},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Each row defines P again, which is refused while the former P is registered.
    clearClasses();
    std::wstring const l_error = loadText(std::string("<pipe-class name='P'><item DN='50' OD='") +
                                          l_row.text + "' thickness='2 mm'/></pipe-class>");
    if (l_row.metres < 0) {
      std::wstring const l_text(l_row.text, l_row.text + std::strlen(l_row.text));
      // The context ends at the pipe class: the item that holds the bad length is not listed.
      EXPECT_EQ(l_error, parsing(L"node: pipe-classes\nnode: pipe-class\n",
                                 L"Can not convert '" + l_text + L"' into a length."));
    } else {
      ASSERT_EQ(l_error, L"");
      EXPECT_NEAR(pipeClass(L"P")->get(dn(50)).a_diameter.outsideD().value(), l_row.metres, 1e-12);
    }
  }
}

TEST_F(PipeFileTest, SectionFromAnyTwoDimensions) {
  // The item for DN 25 lacks OD: 28.5 + 2 x 2.6 = 33.7. The item for DN 50 lacks ID: 60.3 - 2 x
  // 2.9 = 54.5, and its OD names its own unit since the class gives none for OD.
  ASSERT_EQ(loadText("<pipe-class name='P' ID-unit='mm' thickness-unit='mm'>"
                     "<item DN='25' ID='28.5' thickness='2.6'/>"
                     "<item DN='50' OD='60.3 mm' thickness='2.9'/></pipe-class>"),
            L"");
  EXPECT_NEAR(mm(pipeClass(L"P")->get(dn(25)).a_diameter.outsideD()), 33.7, 1e-9);
  EXPECT_NEAR(mm(pipeClass(L"P")->get(dn(50)).a_diameter.insideD()), 54.5, 1e-9);
}

TEST_F(PipeFileTest, FlatWriterReloadsToAnEqualRegistry) {
  write("t.csv", "50;60.3 mm;2.9 mm;red\n");
  // Covers what the flat form has to replace: a category, a size given as NPS, a unit taken from
  // above, an attribute on an item and a table with an attribute column.
  ASSERT_EQ(loadText("<category name='Steel' OD-unit='mm'>"
                     "<pipe-class name='P1'><item NPS='1' OD='33.4' thickness='3.38 mm'>"
                     "<attribute name='note' value='x'/></item></pipe-class></category>"
                     "<pipe-class name='P2'><import-csv path='t.csv' separator=';'>"
                     "<DN/><OD/><thickness/><attribute:colour/></import-csv></pipe-class>"),
            L"");
  // The pipes are copied by value because clearClasses destroys the classes before the comparison.
  // The key pairs the class id with the DN number, as one size can occur in several classes.
  std::map<std::pair<std::wstring, unsigned>, pipingStandard::pipe::Pipe> l_before;
  for (auto const& l_class : Class::Registry::Get_Instances())
    for (auto const& l_pipe : l_class.second->pipes())
      l_before.emplace(std::make_pair(l_class.first, l_pipe.first.get_DN().get_val()),
                       l_pipe.second);

  fs::path const l_flat = folder() / "out" / "flat.xml";
  pipingStandard::pipe::io::writePipeClassesFile(l_flat);
  std::ifstream l_in(l_flat.string());
  std::string const l_text{std::istreambuf_iterator<char>(l_in), std::istreambuf_iterator<char>()};
  // Sizes are written as DN and sections without the wall, so what remains to describe a section
  // is OD and ID; the category survives only as part of the class name.
  EXPECT_EQ(l_text.find("NPS"), std::string::npos);
  EXPECT_EQ(l_text.find("thickness"), std::string::npos);
  EXPECT_NE(l_text.find("name=\"Steel/P1\""), std::string::npos);

  // Without this the reload would be refused, as both classes are already defined.
  clearClasses();
  ASSERT_EQ(load(l_flat), L"");
  std::size_t l_count = 0;
  for (auto const& l_class : Class::Registry::Get_Instances())
    for (auto const& l_pipe : l_class.second->pipes()) {
      auto const l_it =
          l_before.find(std::make_pair(l_class.first, l_pipe.first.get_DN().get_val()));
      ASSERT_NE(l_it, l_before.end());
      // Diameters are compared with their own equality, not within a tolerance chosen here, so the
      // written numbers have to be precise enough for it.
      EXPECT_TRUE(l_pipe.second.a_diameter == l_it->second.a_diameter);
      EXPECT_EQ(l_pipe.second.get_attributeValues(), l_it->second.get_attributeValues());
      ++l_count;
    }
  // Each reloaded pipe was found above, so equal counts mean that none was lost either.
  EXPECT_EQ(l_count, l_before.size());
}

TEST_F(PipeFileTest, TableLines) {
  // CR LF, an empty line, a line of carriage returns, more fields than columns, an empty field.
  write("t.csv", "50,,60.3 mm,2.9 mm\r\n\n25,a,33.7 mm,2.6 mm,extra\n\r\r\n40,b,48.3 mm,2.6 mm");
  ASSERT_EQ(loadText("<pipe-class name='P'><import-csv path='t.csv' separator=','>"
                     "<DN/><attribute:note/><OD/><thickness/></import-csv></pipe-class>"),
            L"");
  Class const* const l_class = pipeClass(L"P");
  EXPECT_EQ(l_class->keys(), (std::list<nominalSize::Key>{dn(25), dn(40), dn(50)}));
  EXPECT_NEAR(mm(l_class->get(dn(50)).a_diameter.insideD()), 54.5, 1e-9);
  // The empty field still takes its column, so 60.3 mm remains in the OD column.
  EXPECT_EQ(l_class->get(dn(50)).get_attributeValue(L"note"), L"");
  EXPECT_EQ(l_class->get(dn(40)).get_attributeValue(L"note"), L"b");
}

TEST_F(PipeFileTest, TableSeparators) {
  // Plain separators and expressions split the same record alike; an expression that also
  // matches nothing separates only where it matches something.
  struct Row {
    char const* name;
    char const* separator;
    char const* line;
  };
  // In the last row ';*' takes ';;' as one separator, so no empty field appears between a and 60.3
  // mm, and its empty matches do not cut 50 into 5 and 0.
  Row const l_rows[] = {{"one character", ",", "50,a,60.3 mm,2.9 mm"},
                        {"two characters", "::", "50::a::60.3 mm::2.9 mm"},
                        {"character class", "[;,]", "50;a,60.3 mm;2.9 mm"},
                        {"blanks around an escaped bar", " *\\| *", "50 | a|60.3 mm |2.9 mm"},
                        {"empty matches", ";*", "50;a;;60.3 mm;2.9 mm"}};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    clearClasses();
    write("t.csv", l_row.line);
    ASSERT_EQ(loadText(std::string("<pipe-class name='P'><import-csv path='t.csv' separator='") +
                       l_row.separator +
                       "'><DN/><attribute:note/><OD/><thickness/></import-csv></pipe-class>"),
              L"");
    Class const* const l_class = pipeClass(L"P");
    ASSERT_EQ(l_class->keys(), (std::list<nominalSize::Key>{dn(50)}));
    EXPECT_EQ(l_class->get(dn(50)).get_attributeValue(L"note"), L"a");
    EXPECT_NEAR(mm(l_class->get(dn(50)).a_diameter.insideD()), 54.5, 1e-9);
  }
}

TEST_F(PipeFileTest, RefusedFiles) {
  std::wstring const l_dir = folder().wstring();
  std::wstring const l_csv = l_dir + L"/t.csv";
  write("dup.xml", "<pipe-class name='P'/>");
  // loadText writes the top file as pipe-classes.xml, so this include leads back to it.
  write("loop.xml", "<include path='pipe-classes.xml'/>");
  write("bad.xml", "<pipe-class");
  write("t.csv", "50;60.3;2.9\n\n\n\n\n\n70;76.1;2.9\n");
  write("short.csv", "50;60.3\n");
  write("twice.csv", "50;60.3;2.9\n50;61;3\n");
  write("crs.csv", "50;60.3;2.9\r\r\r\n");
  write("regex.csv", "50;60.3;2.9\n");
  std::string const l_csvClass = "<pipe-class name='P' OD-unit='mm' thickness-unit='mm'>";
  std::wstring const l_class = L"node: pipe-classes\nnode: pipe-class\n";
  std::wstring const l_import = l_class + L"node: import-csv\n";
  // The XML layer's cause follows the message: the file, its line and what is wrong.
  std::wstring const l_missing = l_dir + L"/none.xml: read error: No such file or directory";
  std::wstring const l_malformed = l_dir + L"/bad.xml(1): expected >";
  struct Row {
    char const* name;
    std::string content;
    std::wstring message;
  };
  // The context lists the open nodes from the outside in, with a file line below each include. The
  // place names the file where the fault stands: an include that can not be read is reported in
  // the including file, a cycle or a second P in the included one. For the include in a category,
  // the unexpected field is the name handed down by the category.
  Row const l_rows[] = {
      {"unknown element", "<pipe/>",
       parsing(L"node: pipe-classes\nnode: pipe\n", L"Unexpected node 'pipe'.")},
      {"extra attribute", "<pipe-class name='P' colour='red'/>",
       parsing(l_class, L"Unexpected fields:\n\t- colour")},
      {"no name", "<pipe-class/>", parsing(l_class, L"Field not found : 'name'")},
      {"attribute of an unknown type", "<attribute name='schedule' type='strin'/>",
       parsing(L"node: pipe-classes\nnode: attribute\n", L"Unknown type: 'strin'")},
      {"unknown size", "<pipe-class name='P'><item NPS='7' OD='1 m' ID='0.9 m'/></pipe-class>",
       parsing(l_class, L"Unknown key 'NPS 7'.")},
      {"both sizes",
       "<pipe-class name='P'><item NPS='2' DN='50' OD='1 m' ID='0.9 m'/></pipe-class>",
       parsing(l_class, L"Both NPS and DN are specified. Only one can be used.")},
      {"no size", "<pipe-class name='P'><item OD='1 m' ID='0.9 m'/></pipe-class>",
       parsing(l_class, L"At least NPS or DN must be specified.")},
      {"include in a category", "<category name='C'><include path='dup.xml'/></category>",
       parsing(L"node: pipe-classes\nnode: category\nnode: include\n",
               L"Unexpected fields:\n\t- name")},
      {"missing include", "<include path='none.xml'/>",
       parsing(L"node: pipe-classes\nnode: include\nfile: " + l_dir + L"/none.xml\n",
               L"Unable to load pipe class file '" + l_dir + L"/none.xml'.\n" + l_missing)},
      {"malformed include", "<include path='bad.xml'/>",
       parsing(L"node: pipe-classes\nnode: include\nfile: " + l_dir + L"/bad.xml\n",
               L"Unable to load pipe class file '" + l_dir + L"/bad.xml'.\n" + l_malformed)},
      {"include cycle", "<include path='loop.xml'/>",
       parsing(L"node: pipe-classes\nnode: include\nfile: " + l_dir +
                   L"/loop.xml\nnode: include\nfile: " + l_dir + L"/pipe-classes.xml\n",
               L"The included file '" + l_dir +
                   L"/pipe-classes.xml' leads back to a file that is being read.",
               l_dir + L"/loop.xml")},
      {"class defined twice", "<pipe-class name='P'/><include path='dup.xml'/>",
       parsing(
           L"node: pipe-classes\nnode: include\nfile: " + l_dir + L"/dup.xml\nnode: pipe-class\n",
           L"The pipe class 'P' is already defined.", l_dir + L"/dup.xml")},
      {"table not found",
       l_csvClass + "<import-csv path='none.csv' separator=';'><DN/></import-csv></pipe-class>",
       parsing(l_import, L"CSV file '" + l_dir + L"/none.csv' not found.")},
      {"unknown field",
       l_csvClass +
           "<import-csv path='t.csv' separator=';'><DN/><colour/></import-csv></pipe-class>",
       parsing(l_import, L"Unknown field: colour")},
      {"unknown key at line 7",
       l_csvClass + "<import-csv path='t.csv' "
                    "separator=';'><DN/><OD/><thickness/></import-csv></pipe-class>",
       parsing(l_import, L"Error in file '" + l_csv + L"' at line 7, unknown key 'DN 70'.")},
      {"unit text where a number is due",
       "<pipe-class name='P' OD-unit='mm'><import-csv path='u.csv' "
       "separator=';'><DN/><OD/><thickness/></import-csv></pipe-class>",
       parsing(l_import, L"Error in file '" + l_dir +
                             L"/u.csv' at line 1, can not convert '60.3 mm' into required type.")},
  };
  // The class gives OD a unit, so the column takes bare numbers and '60.3 mm' is refused. The rows
  // above hold only texts, so the table is needed no earlier than the loop.
  write("u.csv", "50;60.3 mm;2.9 mm\n");
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    clearClasses();
    EXPECT_EQ(loadText(l_row.content), l_row.message);
  }
  // Structural faults of a table are reported with its line.
  struct Fault {
    char const* table;
    char const* start;
  };
  // Each table is read with the columns DN, OD and thickness. short.csv ends after OD, and
  // twice.csv repeats DN 50 with another section. The content of regex.csv is good: there the
  // separator '[' opens a character class that is not closed.
  Fault const l_faults[] = {
      {"short.csv", "at line 1, no value for the column 'thickness' (2 fields for 3 columns)."},
      {"twice.csv", "at line 2, the size 'DN50' is given twice."},
      {"regex.csv", "The separator '[' is not a valid regular expression."}};
  for (Fault const& l_fault : l_faults) {
    SCOPED_TRACE(l_fault.table);
    clearClasses();
    std::wstring const l_message =
        loadText(l_csvClass + "<import-csv path='" + l_fault.table + "' separator='" +
                 (std::strcmp(l_fault.table, "regex.csv") == 0 ? "[" : ";") +
                 "'><DN/><OD/><thickness/></import-csv></pipe-class>");
    std::wstring const l_start(l_fault.start, l_fault.start + std::strlen(l_fault.start));
    EXPECT_EQ(l_message.find(L"Assertion"), std::wstring::npos) << l_message;
    EXPECT_NE(l_message.find(l_start), std::wstring::npos) << l_message;
  }
  // Carriage returns before a line end are the line end's.
  clearClasses();
  EXPECT_EQ(loadText(l_csvClass + "<import-csv path='crs.csv' separator=';'><DN/><OD/><thickness/>"
                                  "</import-csv></pipe-class>"),
            L"");
  // A missing or malformed top file.
  EXPECT_EQ(load(folder() / "none.xml"),
            L"Unable to load pipe class file '" + l_dir + L"/none.xml'.\n" + l_missing);
  // The top file fails before a node is open, so the message has no context part.
  EXPECT_EQ(load(folder() / "bad.xml"),
            L"Unable to load pipe class file '" + l_dir + L"/bad.xml'.\n" + l_malformed);
}

}  // namespace
}  // namespace tubewright_test

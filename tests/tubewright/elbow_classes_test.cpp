// The curvature-factor and tabulated curvature classes, the elbow-classes file and curvature
// elbows.
#include <cmath>
#include <fstream>
#include <iterator>
#include <list>
#include <set>
#include <string>

#include "../support/SampleComponents.h"
#include "common/core/TW_error.h"
#include "elbow/Config.h"
#include "elbow/CurvatureElbow.h"
#include "elbow/CurvatureFactorClass.h"
#include "elbow/TabulatedCurvatureClass.h"
#include "fixture.h"
#include "pipe/io/Pipe.h"
#include "tracekit/File.h"

namespace tubewright_test {
namespace elbow_classes_test {
namespace {

namespace fs = boost::filesystem;
using pipingStandard::elbow::Class;
using tw::elbow::Config;
using tw::elbow::CurvatureFactorClass;
using tw::elbow::TabulatedCurvatureClass;

// Starts each test with the sample's pipe classes loaded and no elbow classes, so a test loads its
// own elbow file or builds classes directly. The registries and pending attribute containers are
// global to the program, which is why TearDown has to empty them.
class ElbowClassesTest : public StandardsTest {
 protected:
  // The base SetUp goes first because it registers the nominal sizes and makes the temporary
  // folder. The pipe classes must be loaded before an elbow file is read: an elbow class naming an
  // unregistered pipe class is not built, only reported in the trace.
  void SetUp() override {
    StandardsTest::SetUp();
    pipingStandard::pipe::io::loadPipeClassesFile(sampleFolder() / "pipe" / "pipe-classes.xml");
    a_pipes = pipeClass(L"ASME/Sch40");
  }
  // Elbow classes go before the base TearDown destroys the pipe classes they were built on. The
  // two pending containers are cleared too, so that the attributes one test's files declare do not
  // reach the next test.
  void TearDown() override {
    Class::Registry::Clear_Instances();
    tw::elbow::pendingCurvedPipeAttributes().clear();
    pipingStandard::pipe::io::pendingAttributes().clear();
    StandardsTest::TearDown();
  }
  // Reads the whole trace file, which the base SetUp directs to this test's own folder, so
  // messages of earlier tests do not appear. A file that cannot be opened gives an empty string.
  static std::string traceText() {
    std::ifstream l_in(logging::trace::File::FilePath().string());
    return std::string(std::istreambuf_iterator<char>(l_in), std::istreambuf_iterator<char>());
  }
  static std::string fileText(fs::path const& p) {
    std::ifstream l_in(p.string());
    return std::string(std::istreambuf_iterator<char>(l_in), std::istreambuf_iterator<char>());
  }
  // The registry holds elbow classes by their base type. The cast reaches curvatureRadius and
  // gives null for a registered class that is not a curvature class.
  static pipingStandard::elbow::CurvatureClass* curvature(std::wstring const& p_id) {
    return dynamic_cast<pipingStandard::elbow::CurvatureClass*>(
        Class::Registry::Get_Instance(p_id));
  }
  // Loads a file of the given root content.
  void load(std::string const& p_content) {
    // Each call overwrites the same file name, which the tests then look for in traces and error
    // texts. Classes registered by an earlier call stay until Clear_Instances.
    Config::Load(
        write("elbow-classes.xml", "<angle-elements>" + p_content + "</angle-elements>").wstring());
  }
  // Borrowed from the pipe class registry, which the base TearDown clears.
  pipingStandard::pipe::Class* a_pipes;
  // Curvature classes do not use the document.
  hostkit::Doc* const a_doc = reinterpret_cast<hostkit::Doc*>(&a_pipes);
};

// Goes through load, check, write, clear and reload, so the last checks rest on the written file
// alone.
TEST_F(ElbowClassesTest, SampleFileRadiiAndWriteBack) {
  Config::Load((sampleFolder() / "elbow" / "elbow-classes.xml").wstring());
  struct Row {
    char const* name;
    std::wstring id;
    unsigned dn;
    // Factor rows are the factor times the DN in millimetres: 1.5 x 100 = 150. Most tabulated rows
    // follow the inch size, as in 1.5 x 2 in = 76.2 for DN 50, but the two smallest long radii do
    // not: DN 15 has 38.1 and DN 20 has 28.575, so these must come from the table and not from a
    // formula.
    double radius;  // mm
  } const l_rows[] = {
      {"factor 1.5", L"CurvatureFactor:1.5xDN:ASME/Sch40", 50, 75.0},
      {"factor 1.0", L"CurvatureFactor:1.0xDN:ASME/Sch40", 50, 50.0},
      {"factor 1.5 on EN", L"CurvatureFactor:1.5xDN:EN10220/S1", 100, 150.0},
      {"long radius", L"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40", 50, 76.2},
      {"long radius NPS 1/2", L"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40", 15, 38.1},
      {"long radius NPS 3/4", L"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40", 20, 28.575},
      {"long radius NPS 24", L"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40", 600, 914.4},
      {"short radius", L"TabulatedCurvature:ASME-B16.9:SR:ASME/Sch40", 150, 152.4},
      {"short radius NPS 1", L"TabulatedCurvature:ASME-B16.9:SR:ASME/Sch40", 25, 25.4},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_NEAR(mm(curvature(l_row.id)->curvatureRadius(dn(l_row.dn))), l_row.radius, 1e-9);
  }
  // A factor class can compute a radius for any size, so it has as many sizes as its pipe class.
  EXPECT_EQ(curvature(L"CurvatureFactor:1.5xDN:ASME/Sch40")->keys().size(), a_pipes->keys().size());
  // Long radius for every size of the pipe class, short radius from NPS 1.
  EXPECT_EQ(curvature(L"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40")->keys(),
            curvature(L"CurvatureFactor:1.5xDN:ASME/Sch40")->keys());
  // A copy of the pipe class's sizes, cut down to DN 25 (NPS 1) and above. List equality also
  // compares the order, so the tabulated class must list its sizes in the pipe class's order.
  std::list<nominalSize::Key> l_fromNps1 = a_pipes->keys();
  l_fromNps1.remove_if([](nominalSize::Key const& p) { return p < dn(25); });
  EXPECT_EQ(curvature(L"TabulatedCurvature:ASME-B16.9:SR:ASME/Sch40")->keys(), l_fromNps1);
  EXPECT_EQ(curvature(L"CurvatureFactor:1.5xDN:ASME/Sch40")
                ->curvedPipe(dn(50))
                ->get_attributeValue(L"bending"),
            L"hot");
  // Loading leaves the attribute in this global container, which is why TearDown clears it.
  EXPECT_EQ(tw::elbow::pendingCurvedPipeAttributes().count(L"bending"), 1u);
  // Every factor class is preferred, the registry's first (smallest factor) in front.
  CurvatureFactorClass* const l_default = dynamic_cast<CurvatureFactorClass*>(Class::Default());
  ASSERT_TRUE(l_default);
  EXPECT_EQ(l_default->curvatureFactor().a_factor, 1.0);

  // The "out" folder does not exist yet, so the writer has to create it; otherwise the text read
  // back would be empty and the searches below would fail.
  fs::path const l_written = folder() / "out" / "elbow-classes.xml";
  tw::elbow::io::writeElbowClassesFile(l_written);
  std::string const l_text = fileText(l_written);
  // Radii are written in millimetres without trailing digits, although they are held in metres:
  // 0.0762 m must come out as 76.2.
  EXPECT_NE(l_text.find("curvature=\"76.2\""), std::string::npos);
  EXPECT_NE(l_text.find("factor=\"1.5\""), std::string::npos);
  EXPECT_LT(l_text.find("key=\"1.0xDN\""), l_text.find("key=\"1.5xDN\""));
  // Without this, the lookups below could be answered by the classes of the first load.
  Class::Registry::Clear_Instances();
  Config::Load(l_written.wstring());
  // NPS 3 short radius: 3 x 25.4 = 76.2 mm.
  EXPECT_NEAR(
      mm(curvature(L"TabulatedCurvature:ASME-B16.9:SR:ASME/Sch40")->curvatureRadius(dn(80))), 76.2,
      1e-9);
  EXPECT_EQ(curvature(L"CurvatureFactor:1.5xDN:ASME/Sch40")
                ->curvedPipe(dn(50))
                ->get_attributeValue(L"bending"),
            L"hot");
  // Four factor classes (1.0 and 1.5 for each of the two pipe classes) and the long and short
  // radius classes of ASME/Sch40.
  EXPECT_EQ(Class::Registry::Get_Instances().size(), 6u);
}

// Every size of the sample catalog has a pipe; every size of a pipe class has a bend of the
// class a designer draws it with (long-radius butt-welding elbows for ASME pipe, the default
// the sample's profile names; the registry's default elsewhere), and the sizes of the sample
// components have an equal tee.
TEST_F(ElbowClassesTest, SampleCatalogCoversEverySize) {
  Config::Load((sampleFolder() / "elbow" / "elbow-classes.xml").wstring());
  // Moves the long radius class to the front of the preferred ones. Without it the default after
  // loading is a class of factor 1.0, as the previous test shows.
  Class::Set_Default(std::wstring(L"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40"));
  ASSERT_TRUE(Class::Default());
  // The class a pipeline of the pipe class starts with: the most preferred that accepts it.
  auto const l_defaultFor = [](pipingStandard::pipe::Class const* p_pipes) -> Class* {
    // The list runs from most to least preferred, so the first match wins. For EN10220/S1 the long
    // radius class in front is passed over, since it belongs to ASME/Sch40, and the 1.0 factor
    // class is found.
    for (Class* l_class : Class::Prefered().a_list)
      if (l_class->acceptsPipeClass(p_pipes)) return l_class;
    return nullptr;
  };
  struct Row {
    std::wstring pipes, elbows;
  } const l_rows[] = {
      {L"ASME/Sch40", L"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40"},
      {L"EN10220/S1", L"CurvatureFactor:1.0xDN:EN10220/S1"},
  };
  // Collects the sizes of both pipe classes. One class need not cover the whole catalog, but
  // together they must.
  std::set<nominalSize::Key> l_piped;
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(std::string(l_row.pipes.begin(), l_row.pipes.end()));
    pipingStandard::pipe::Class* const l_pipes = pipeClass(l_row.pipes);
    Class* const l_elbows = l_defaultFor(l_pipes);
    ASSERT_TRUE(l_elbows);
    EXPECT_EQ(l_elbows->id(), l_row.elbows);
    for (nominalSize::Key const& l_key : l_pipes->keys()) {
      SCOPED_TRACE(l_key.toWString().c_str());
      EXPECT_TRUE(l_elbows->has(l_key));
      l_piped.insert(l_key);
    }
  }
  // Runs over every registered nominal size, so a size added to the sample without a pipe in
  // either class fails here.
  for (nominalSize::Key const& l_key : nominalSize::Key::Keys())
    EXPECT_EQ(l_piped.count(l_key), 1u) << "no pipe of " << l_key.toWString();
  for (unsigned const l_dn : {25u, 40u, 50u, 80u, 100u, 150u, 200u}) {
    EXPECT_TRUE(l_piped.count(dn(l_dn))) << l_dn;
    // One match among the samples is enough. Only the first port's size is compared.
    bool l_tee = false;
    for (twtest::SampleComponent const& l_sample : twtest::sampleComponents())
      l_tee = l_tee ||
              (std::string(l_sample.family) == "Tees/Equal" && l_sample.ports.front().dn == l_dn);
    EXPECT_TRUE(l_tee) << "no equal tee of DN " << l_dn;
  }
}

// Unknown pipe classes and unknown diameters do not stop the load: they are gathered and traced,
// and what can be built is built.
TEST_F(ElbowClassesTest, AlertsOfMissingPipeClassesAndDiameters) {
  load(
      "<TabulatedCurvatures><Standard name=\"S\">"
      "<Class name=\"C\" pipe-class=\"Nope\"/>"
      "<Class name=\"D\" pipe-class=\"ASME/Sch40\"><item DN=\"50\" curvature=\"15\"/>"
      "<item DN=\"7\" curvature=\"1\"/><item DN=\"9\" curvature=\"1\"/></Class>"
      "</Standard></TabulatedCurvatures>"
      "<CurvatureFactors><item key=\"K\" factor=\"2\" pipe-class=\"Nope\"/></CurvatureFactors>");
  std::string const l_trace = traceText();
  // Both unknown sizes of class D are named in one message, so the reader does not stop at the
  // first bad item.
  EXPECT_NE(l_trace.find("Error when loading tabulated curvature class 'S:D'; the following "
                         "diameters are unknown:\n\t- DN 7,\n\t- DN 9."),
            std::string::npos)
      << l_trace;
  std::string const l_path = (folder() / "elbow-classes.xml").string();
  // The message groups by missing pipe class, then by kind of elbow class. One missing 'Nope'
  // therefore lists both the factor item K and the tabulated class C of standard S.
  EXPECT_NE(l_trace.find("Error in file '" + l_path +
                         "': missing pipe classes when trying to build curvature classes.\n\n"
                         "'Nope' needed by:\n\tcurvature factor classes:\n\t\tK\n"
                         "\ttabulated curvature classes:\n\t\tS/C\n"),
            std::string::npos);
  pipingStandard::elbow::CurvatureClass* const l_class =
      curvature(L"TabulatedCurvature:S:D:ASME/Sch40");
  // Of D's three items only DN 50 is kept. Its curvature of 15 is read as millimetres.
  EXPECT_EQ(l_class->keys().size(), 1u);
  EXPECT_NEAR(mm(l_class->curvatureRadius(dn(50))), 15.0, 1e-12);
  // Only D is registered: K and C had no pipe class to be built on.
  EXPECT_EQ(Class::Registry::Get_Instances().size(), 1u);
}

// An unexpected attribute is traced and not thrown. It ends the reading of its own
// TabulatedCurvatures element: A, read before the error, stays, C after it is skipped, and the
// next TabulatedCurvatures element is still read.
TEST_F(ElbowClassesTest, ContentErrorOfATabulatedElementSkipsItsRest) {
  load(
      "<TabulatedCurvatures><Standard name=\"S\">"
      "<Class name=\"A\" pipe-class=\"ASME/Sch40\"/>"
      "<Class name=\"B\" pipe-class=\"ASME/Sch40\" extra=\"1\"/>"
      "<Class name=\"C\" pipe-class=\"ASME/Sch40\"/>"
      "</Standard></TabulatedCurvatures>"
      "<TabulatedCurvatures><Standard name=\"T\"><Class name=\"A\" pipe-class=\"ASME/Sch40\"/>"
      "</Standard></TabulatedCurvatures>");
  std::string const l_trace = traceText();
  EXPECT_NE(l_trace.find("Error while parsing file '" + (folder() / "elbow-classes.xml").string() +
                         "'.\n"),
            std::string::npos);
  EXPECT_NE(l_trace.find("Unexpected fields:\n\t- extra"), std::string::npos);
  EXPECT_TRUE(Class::Registry::Get_Instances().count(L"TabulatedCurvature:S:A:ASME/Sch40"));
  EXPECT_FALSE(Class::Registry::Get_Instances().count(L"TabulatedCurvature:S:C:ASME/Sch40"));
  EXPECT_TRUE(Class::Registry::Get_Instances().count(L"TabulatedCurvature:T:A:ASME/Sch40"));
}

// Errors that make Config::Load throw, unlike the traced ones above. Each error text must name the
// file as well as the reason.
TEST_F(ElbowClassesTest, RefusedFiles) {
  struct Row {
    char const* name;
    std::string content;
    std::string message;  // part of the error's text
  } const l_rows[] = {
      {"unknown root child", "<Elbows/>", "Unexpected node 'Elbows'."},
      {"unknown item of the factor classes", "<CurvatureFactors><entry/></CurvatureFactors>",
       "Unexpected node 'entry'."},
      {"an attribute with a description",
       "<attribute name=\"bent\" type=\"string\" description=\"d\"/>",
       "The attribute 'bent' may have no description here."},
      {"an attribute of an unknown type", "<attribute name=\"bent\" type=\"str)ng\"/>",
       "Unknown type: 'str)ng'"},
      {"same factor value twice",
       "<CurvatureFactors>"
       "<item key=\"R15\" factor=\"1.5\" pipe-class=\"ASME/Sch40\"/>"
       "<item key=\"R1.5\" factor=\"1.5\" pipe-class=\"ASME/Sch40\"/></CurvatureFactors>",
       "(R1.5, ASME/Sch40)"},
      {"factor not a number",
       "<CurvatureFactors>"
       "<item key=\"R\" factor=\"x\" pipe-class=\"ASME/Sch40\"/></CurvatureFactors>",
       "Can not convert 'x' of field 'factor' into a number."},
      {"curved pipe of an unknown diameter",
       "<CurvatureFactors>"
       "<item key=\"R\" factor=\"1\" pipe-class=\"ASME/Sch40\"><curved-pipe DN=\"7\"/></item>"
       "</CurvatureFactors>",
       "diameter"},
      {"missing key",
       "<CurvatureFactors><item factor=\"1\" pipe-class=\"ASME/Sch40\"/>"
       "</CurvatureFactors>",
       "Field not found : 'key'"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    try {
      load(l_row.content);
      // ADD_FAILURE does not end the test, so the remaining rows still run.
      ADD_FAILURE() << "no error";
    } catch (Config::Error const& l_error) {
      std::string const l_text = l_error.what();
      EXPECT_NE(l_text.find("elbow-classes.xml"), std::string::npos) << l_text;
      EXPECT_NE(l_text.find(l_row.message), std::string::npos) << l_text;
    }
    // A class registered before the error could otherwise clash with a later row that uses the
    // same pipe class and factor.
    Class::Registry::Clear_Instances();
  }
  try {
    // The folder "none" does not exist, so the path can only be shortened as text. The first line
    // of the message shows the shortened path, the second the path as given.
    Config::Load((folder() / "none" / ".." / "missing.xml").wstring());
    ADD_FAILURE() << "no error";
  } catch (Config::Error const& l_error) {
    EXPECT_EQ(std::string(l_error.what()), "Unable to load elbow class file '" +
                                               (folder() / "missing.xml").string() + "'.\n" +
                                               (folder() / "none" / ".." / "missing.xml").string() +
                                               ": read error: No such file or directory");
  }
  try {
    load("<CurvatureFactors>\n<item key=\"R\" factor=\"1\"\n");
    ADD_FAILURE() << "no error";
  } catch (Config::Error const& l_error) {
    std::string const l_text = l_error.what();
    // Only the first line is compared in full, because the parser's own wording follows it.
    EXPECT_EQ(
        l_text.substr(0, l_text.find('\n')),
        "Unable to load elbow class file '" + (folder() / "elbow-classes.xml").string() + "'.");
    EXPECT_NE(l_text.find("elbow-classes.xml(3): "), std::string::npos) << l_text;
  }
}

TEST_F(ElbowClassesTest, ChangingTheCurvatureFactor) {
  // The constructor registers the class, as the Find below shows, so the test keeps a plain
  // pointer and does not delete it.
  CurvatureFactorClass* const l_class =
      new CurvatureFactorClass(nominalSize::CurvatureFactor(L"R15", 1.5), a_pipes);
  EXPECT_NEAR(mm(l_class->curvatureRadius(dn(100))), 150.0, 1e-9);
  // Changing the factor recomputes the radii of the existing sizes: 2.0 x 50 = 100 and 2.0 x 100 =
  // 200.
  l_class->setCurvatureFactor(nominalSize::CurvatureFactor(L"R2", 2.0));
  EXPECT_NEAR(mm(l_class->curvatureRadius(dn(50))), 100.0, 1e-9);
  EXPECT_NEAR(mm(l_class->curvatureRadius(dn(100))), 200.0, 1e-9);
  // The id keeps the name the class was made with, so code holding the id can still look the class
  // up.
  EXPECT_EQ(l_class->id(), L"CurvatureFactor:R15:ASME/Sch40");
  // The same value under a new name only renames.
  l_class->setCurvatureFactor(nominalSize::CurvatureFactor(L"Two", 2.0));
  EXPECT_EQ(l_class->curvatureFactor().a_name, L"Two");
  // The lookup goes by value and pipe class: the empty name given here does not matter.
  EXPECT_EQ(CurvatureFactorClass::Find({nominalSize::CurvatureFactor(L"", 2.0), a_pipes}), l_class);
  // The value of another class of the pipe class is refused.
  new CurvatureFactorClass(nominalSize::CurvatureFactor(L"R1", 1.0), a_pipes);
  // Factor 1.0 now belongs to R1 on the same pipe class. The refusal must leave this class
  // unchanged, so its name is still "Two" afterwards.
  EXPECT_THROW(l_class->setCurvatureFactor(nominalSize::CurvatureFactor(L"X", 1.0)),
               TW_error::TW_Exception);
  EXPECT_EQ(l_class->curvatureFactor().a_name, L"Two");
}

TEST_F(ElbowClassesTest, TabulatedKeysAndRightAngleElbow) {
  // This text has neither the "TabulatedCurvature" prefix nor the pipe class id that the ids of
  // tabulated classes carry.
  EXPECT_THROW(TabulatedCurvatureClass::makeKey(L"Other:X", a_pipes), TW_error::TW_Exception);
  TabulatedCurvatureClass::Table l_table;
  l_table[dn(50)] = {0.1 * boost::units::si::meters, {}};
  l_table[dn(65)] = {0.2 * boost::units::si::meters, {}};
  TabulatedCurvatureClass* const l_class =
      new TabulatedCurvatureClass(L"A:B", L"C", l_table, pipeClass(L"EN10220/S1"));
  // The constructor takes over the entries and leaves the caller's table empty, so a table cannot
  // serve for two classes.
  EXPECT_TRUE(l_table.empty());
  EXPECT_EQ(l_class->id(), L"TabulatedCurvature:A:B:C:EN10220/S1");
  tw::elbow::TabulatedCurvatureClass::Tree const l_tree = TabulatedCurvatureClass::writeAll();
  // Standard "A:B" and class "C" are joined to A:B:C and split at the first colon when written,
  // giving standard A and class B:C. A colon in a standard's name therefore does not survive
  // writing.
  EXPECT_EQ(l_tree.get<std::wstring>(L"Standard.<xmlattr>.name"), L"A");
  EXPECT_EQ(l_tree.get<std::wstring>(L"Standard.Class.<xmlattr>.name"), L"B:C");

  // The two lines, y = 0 and x = 1, meet at (1,0,0), which becomes the vertex. The first direction
  // is deliberately not of unit length.
  boost::shared_ptr<pipingStandard::elbow::Position> const l_position =
      boost::make_shared<pipingStandard::elbow::Position>(
          ON_3dPoint(0, 0, 0), ON_3dVector(5, 0, 0), ON_3dPoint(1, 1, 0), ON_3dVector(0, 1, 0));
  std::unique_ptr<pipingStandard::elbow::Elbow> const l_elbow(
      l_class->makeElbow(dn(50), l_position, *a_doc));
  // For a right angle the tangent length is r x tan(45°) = r. The ends therefore lie 100 mm from
  // the vertex: (1 - 100, 0, 0) before it and (1, 100, 0) after it.
  double const r = 100.0;  // model unit mm
  EXPECT_NEAR(l_elbow->firstEnd().DistanceTo(ON_3dPoint(1 - r, 0, 0)), 0.0, 1e-9);
  EXPECT_NEAR(l_elbow->secondEnd().DistanceTo(ON_3dPoint(1, r, 0)), 0.0, 1e-9);
  EXPECT_NEAR(l_elbow->firstDirection().Length(), 1.0, 1e-12);
  // Moving the vertex moves the ends with it: the second end goes from y = 100 to y = 110.
  l_elbow->setVertex(ON_3dPoint(1, 10, 0));
  EXPECT_NEAR(l_elbow->secondEnd().DistanceTo(ON_3dPoint(1, 10 + r, 0)), 0.0, 1e-9);
  // The table holds DN 50 and DN 65 only. A size without an entry throws and is not interpolated.
  EXPECT_THROW(l_class->makeElbow(dn(80), l_position, *a_doc),
               pipingStandard::elbow::Class::CPlookupFailure);
}

}  // namespace
}  // namespace elbow_classes_test
}  // namespace tubewright_test

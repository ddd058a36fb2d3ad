// The pipeline picker's parameters on fixture classes: what a choice narrows, what survives
// later choices, refused imports, defaults for the next pick, the start; and the diameters
// that a drawn polyline leaves.
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <platform/rhino.h>
#include <platform/session/session.h>

#include "common/core/TW_error.h"
#include "component/Model.h"
#include "constraint/discrete/Graph.h"
#include "drawing_fixture.h"
#include "hostkit/Command.h"
#include "nominalSize/io/Key.h"
#include "on/Tolerance.h"
#include "pipeline/Options.h"
#include "pipeline/Parameters.h"
#include "pipeline/PolylineVariable.h"
#include "tapping/AutomaticClass.h"
#include "tapping/Class.h"
#include "tapping_support.h"
#include "tracekit/File.h"

namespace tubewright_test {
namespace {

using pipingStandard::elbow::Class;
using tw::pipeline::Parameters;
using Key = nominalSize::Key;

// A curvature class of 100 mm bends per size that may refuse its imports or angles.
class GraphElbowClass : public TestCurvatureClass {
 public:
  GraphElbowClass(std::wstring const& p_id, pipingStandard::pipe::Class* p_pipeClass,
                  std::list<Key> const& p_keys)
      : TestCurvatureClass(p_id, p_pipeClass) {
    for (Key const& l_key : p_keys) bend(l_key, 0.1);
  }
  // The key is recorded before the possible failure, so a_imported lists attempts and not only
  // successes.
  void importModels(hostkit::Doc&, Key const& p_key) override {
    a_imported.push_back(p_key);
    if (a_failImport) throw tw::component::Model::ImportFailed();
  }
  // A key refused at angles above the limit (radians).
  bool acceptsKeys(KeysAndAngles const& p_keys) const override {
    // The angles of a key are ordered, so the last is the largest, and a single turn above the
    // limit refuses the whole set. The limited key must come with at least one angle, as the last
    // one is dereferenced.
    for (auto const& l_entry : p_keys)
      if (l_entry.first == a_limitedKey && *l_entry.second.rbegin() > a_limit) return false;
    return TestCurvatureClass::acceptsKeys(p_keys);
  }

  // Can be switched while a test runs, so that the start succeeds and only a later choice fails.
  bool a_failImport = false;
  std::vector<Key> a_imported;
  Key a_limitedKey;
  // In radians, and 10 is more than any turn can have, so nothing is refused until a test lowers
  // it.
  double a_limit = 10;
};

using GraphTappingClass = KeysTappingClass;

// Returns the keys in the map's own order, which is the order the expected lists must be written
// in.
template <class Map>
std::vector<std::wstring> names(Map const& p) {
  std::vector<std::wstring> l_names;
  for (auto const& l_entry : p) l_names.push_back(l_entry.first);
  return l_names;
}

class ParameterGraphTest : public StandardsTest {
 protected:
  // The parameters and the graph go first because they work on the classes. Elbow and tapping
  // classes were built on pipe classes, so both registries are cleared before the base class
  // finishes the cleanup.
  void TearDown() override {
    release();
    tw::tapping::Class::Registry::Clear_Instances();
    Class::Registry::Clear_Instances();
    StandardsTest::TearDown();
  }

  pipingStandard::pipe::Class* pipe(std::wstring const& p_id, std::list<unsigned> const& p_dns) {
    auto* const l_class = new pipingStandard::pipe::Class(p_id);
    // The outside diameter is the nominal one plus 10, so DN 50 has a radius of 30 and DN 80 one
    // of 45, the values that the outer radius test expects.
    for (unsigned const l_dn : p_dns) l_class->add(dn(l_dn), section(l_dn + 10.0, 2));
    return l_class;
  }
  std::list<Key> keys(std::list<unsigned> const& p_dns) {
    std::list<Key> l_keys;
    for (unsigned const l_dn : p_dns) l_keys.push_back(dn(l_dn));
    return l_keys;
  }
  GraphElbowClass* elbow(std::wstring const& p_id, pipingStandard::pipe::Class* p_pipeClass,
                         std::list<unsigned> const& p_dns) {
    // The tests do not delete the classes they create; construction registers them, and TearDown()
    // clears the registries.
    return new GraphElbowClass(p_id, p_pipeClass, keys(p_dns));
  }
  GraphTappingClass* tapping(std::wstring const& p_id, pipingStandard::pipe::Class* p_pipeClass,
                             std::list<unsigned> const& p_dns) {
    return new GraphTappingClass(p_id, p_pipeClass, keys(p_dns));
  }

  // The two families: "A" (DN 50, 80) and "B" (DN 25, 50), each with its elbow and tapping
  // classes.
  void twoFamilies() {
    // DN 50 is in both families, DN 80 only in A and DN 25 only in B. Choosing 25 or 80 therefore
    // settles the family, while 50 leaves it open, and the tests pick their defaults accordingly.
    a_pipeA = pipe(L"A", {50, 80});
    a_pipeB = pipe(L"B", {25, 50});
    a_elbowA = elbow(L"EA", a_pipeA, {50, 80});
    a_elbowB = elbow(L"EB", a_pipeB, {25, 50});
    a_tappingA = tapping(L"TA", a_pipeA, {50, 80});
    a_tappingB = tapping(L"TB", a_pipeB, {25, 50});
  }

  // The options over the registries and every key (the default ones selected), the set, and
  // its start.
  void build() {
    // A test may start a second pick, so whatever the previous one left is taken down in the right
    // order before anything is replaced.
    release();
    // Must exist before the parameters, which receive a reference to it.
    a_graph.reset(new constraint::discrete::Graph);
    std::list<Key> const l_keys = Key::Keys();
    tw::NdOption* const l_nd =
        new tw::NdOption([](Key const&) {}, Key::Default(), l_keys.begin(), l_keys.end(), true);
    // The elbow option is null when no elbow class is registered, which is also what
    // newElbowOption() gives for an empty registry; the pipe and tapping options are always built.
    a_params.reset(new Parameters(l_nd, option<Parameters::PipeOption>(L"Pipes"),
                                  Class::Registry::Get_Instances().empty()
                                      ? nullptr
                                      : option<Parameters::ElbowOption>(L"Elbows"),
                                  option<Parameters::TappingOption>(L"Tappings"), a_doc, *a_graph));
    // The picker's polyline, empty, in the graph.
    a_polyline.reset(new tw::pipeline::Polyline(a_params->a_elbowParam.cell(), a_free, a_doc,
                                                a_params->a_ndParam.cell()));
    // Holds only a pointer to the polyline, which therefore has to stay alive as long as this
    // variable.
    a_variable.reset(new tw::pipeline::PolylineVariable(a_polyline.get()));
    // Ties the drawn polyline to the diameter, so that turns too short for a diameter can take it
    // out of the domain.
    a_graph->addConstraint(new tw::pipeline::PolylineConstraint(*a_variable, a_params->a_ndParam));
  }
  // Kept apart from build() so that a test can expect the exception from the start alone.
  void start() {
    build();
    a_params->start();
  }
  // The graph first, as the picker does.
  void release() {
    // The reverse of building: the graph's constraint refers to the variable and the diameter
    // parameter, the variable points to the polyline, and the polyline was built from cells of the
    // parameters. Each goes before what it relies on.
    a_graph.reset();
    a_variable.reset();
    a_polyline.reset();
    a_params.reset();
  }

  template <class Option>
  static Option* option(wchar_t const* p_label) {
    typename Option::CatalogType* l_catalog = catalog<Option>();
    return new Option(
        p_label, l_catalog, [](typename Option::Position) {}, true, L"Choose");
  }
  template <class Option>
  static typename Option::CatalogType* catalog() {
    // The branches return different pointer types, so the choice must be made at compile time;
    // with a plain if the branches that do not match would fail to compile.
    if constexpr (std::is_same<Option, Parameters::PipeOption>::value)
      return pipingStandard::pipe::Class::Get_Catalog();
    else if constexpr (std::is_same<Option, Parameters::ElbowOption>::value)
      return Class::Get_Catalog();
    else
      return tw::tapping::Class::Catalog();
  }

  Parameters& params() { return *a_params; }
  // Reads the option, which is what the designer sees, and not the domain of the parameter in the
  // graph; the two are compared separately where it matters.
  std::list<Key> ndOffered() const { return a_params->a_ndParam.option()->domain(); }
  Key ndShown() const { return *a_params->a_ndParam.option()->get_selected(); }

  // Declared before a_doc, which is constructed from it.
  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};
  pipingStandard::pipe::Class* a_pipeA = nullptr;
  pipingStandard::pipe::Class* a_pipeB = nullptr;
  GraphElbowClass* a_elbowA = nullptr;
  GraphElbowClass* a_elbowB = nullptr;
  GraphTappingClass* a_tappingA = nullptr;
  GraphTappingClass* a_tappingB = nullptr;
  std::unique_ptr<constraint::discrete::Graph> a_graph;
  std::unique_ptr<Parameters> a_params;
  deducedVariable::s<bool> a_free{false};
  std::unique_ptr<tw::pipeline::Polyline> a_polyline;
  std::unique_ptr<tw::pipeline::PolylineVariable> a_variable;
};

TEST_F(ParameterGraphTest, TheStartGivesEveryParameterACompatibleValue) {
  twoFamilies();
  Key::Set_Default(dn(25));
  pipingStandard::pipe::Class::WithDefault::Set_Default(a_pipeB);
  start();
  EXPECT_EQ(params().a_ndParam.current(), dn(25));
  EXPECT_EQ(params().a_pipeParam.current(), a_pipeB);
  EXPECT_EQ(params().a_elbowParam.current(), a_elbowB);
  EXPECT_EQ(params().a_tappingParam.current(), a_tappingB);
  // k_Chosen marks a value found by the solver, as opposed to k_Set for one that the designer
  // assigned.
  for (constraint::discrete::Variable_Base const* l_parameter :
       std::vector<constraint::discrete::Variable_Base const*>{
           &params().a_ndParam, &params().a_pipeParam, &params().a_elbowParam,
           &params().a_tappingParam})
    EXPECT_EQ(l_parameter->status(), constraint::discrete::Variable_Base::k_Chosen);
  // The options show the solver's values; the class options what fits the chosen diameter
  // (the diameter, the most constrained, is chosen first).
  EXPECT_EQ(ndShown(), dn(25));
  EXPECT_EQ(names(params().a_pipeParam.option()->domain()), std::vector<std::wstring>{L"B"});
  EXPECT_EQ(*params().a_elbowParam.option()->get_selectedKey(), L"EB");
  // The chosen classes imported their models, the elbow for the chosen diameter.
  EXPECT_EQ(a_elbowB->a_imported, std::vector<Key>{dn(25)});
  EXPECT_EQ(a_tappingB->a_imports, 1);
}

TEST_F(ParameterGraphTest, AChoiceNarrowsTheOtherOptions) {
  twoFamilies();
  // Both families have DN 50, so this default alone does not decide between them.
  Key::Set_Default(dn(50));
  start();
  params().a_pipeParam.assign(a_pipeA);
  // DN 25 belongs to B only and disappears from the offer once A is assigned.
  EXPECT_EQ(ndOffered(), keys({50, 80}));
  EXPECT_EQ(names(params().a_elbowParam.option()->domain()), std::vector<std::wstring>{L"EA"});
  EXPECT_EQ(names(params().a_tappingParam.option()->domain()), std::vector<std::wstring>{L"TA"});
  EXPECT_EQ(params().a_elbowParam.current(), a_elbowA);
  EXPECT_EQ(params().a_tappingParam.current(), a_tappingA);

  // In the next pick, the diameter narrows the pipe classes.
  start();
  // The new start has a new graph, so the earlier assignment of A no longer binds. Only B has DN
  // 25, and A drops out although it was the last class chosen.
  params().a_ndParam.assign(dn(25));
  EXPECT_EQ(names(params().a_pipeParam.option()->domain()), std::vector<std::wstring>{L"B"});
  EXPECT_EQ(params().a_pipeParam.current(), a_pipeB);
}

TEST_F(ParameterGraphTest, ADesignerValueSurvivesLaterChoices) {
  twoFamilies();
  Key::Set_Default(dn(80));
  start();
  params().a_ndParam.assign(dn(50));
  // Switching back and forth shows that the diameter is not lost on the way. It can stay because
  // DN 50 is in both families; DN 80, the starting value, would not fit B.
  for (pipingStandard::pipe::Class* l_class : {a_pipeB, a_pipeA, a_pipeB}) {
    params().a_pipeParam.assign(l_class);
    EXPECT_EQ(params().a_ndParam.current(), dn(50));
    // Still the designer's value: the solver must neither replace it nor take it over as one of
    // its own.
    EXPECT_EQ(params().a_ndParam.status(), constraint::discrete::Variable_Base::k_Set);
    // The classes the solver chose follow the pipe class.
    EXPECT_EQ(params().a_elbowParam.current(), l_class == a_pipeA ? a_elbowA : a_elbowB);
    EXPECT_EQ(params().a_elbowParam.status(), constraint::discrete::Variable_Base::k_Chosen);
  }
}

TEST_F(ParameterGraphTest, AnElbowClassThatCannotImportKeepsThePreviousOne) {
  a_pipeA = pipe(L"A", {50, 80});
  a_elbowA = elbow(L"EA", a_pipeA, {50, 80});
  // It has the same pipe class and diameters as EA, so every constraint accepts it and only the
  // import can turn it down.
  GraphElbowClass* const l_broken = elbow(L"EX", a_pipeA, {50, 80});
  a_tappingA = tapping(L"TA", a_pipeA, {50, 80});
  Class::WithDefault::Set_Default(a_elbowA);
  start();
  // Fatal, since the rest of the test is about returning to this class.
  ASSERT_EQ(params().a_elbowParam.current(), a_elbowA);
  // Set only after the start, which might otherwise run into the failure itself.
  l_broken->a_failImport = true;
  // Chosen in the option, refused by the import: the option shows the previous class again.
  params().a_elbowParam.option()->select(L"EX");
  // The failed import comes back as false and not as an exception.
  EXPECT_FALSE(params().chooseElbowClass(l_broken));
  EXPECT_EQ(params().a_elbowParam.current(), a_elbowA);
  EXPECT_EQ(Class::Default(), a_elbowA);
  EXPECT_EQ(*params().a_elbowParam.option()->get_selectedKey(), L"EA");

  l_broken->a_failImport = false;
  // The same call now succeeds, so the earlier refusal has not removed the class from the possible
  // values.
  EXPECT_TRUE(params().chooseElbowClass(l_broken));
  EXPECT_EQ(params().a_elbowParam.current(), l_broken);
}

TEST_F(ParameterGraphTest, AChoiceIsTheNextDefault) {
  twoFamilies();
  Key::Set_Default(dn(50));
  start();
  params().a_pipeParam.assign(a_pipeB);
  params().a_tappingParam.assign(a_tappingB);
  EXPECT_EQ(pipingStandard::pipe::Class::Default(), a_pipeB);
  EXPECT_EQ(tw::tapping::Class::Default(), a_tappingB);
  // Nobody assigned the elbow class; it followed the pipe class through the solver and became the
  // default all the same.
  EXPECT_EQ(Class::Default(), a_elbowB);

  // The next pick offers them first.
  start();
  // The second start builds new options and a new graph, so the defaults are the only thing that
  // can carry B over.
  EXPECT_EQ(params().a_pipeParam.current(), a_pipeB);
  EXPECT_EQ(params().a_tappingParam.current(), a_tappingB);
  EXPECT_EQ(params().a_ndParam.current(), dn(50));
}

// One pipe class of DN 50 and 80, an elbow class of DN 50 only: the start takes DN 50, a
// preferred DN 80 is refused as soon as it empties the elbow classes.
TEST_F(ParameterGraphTest, TheStartSkipsADiameterWithoutElbowClass) {
  // Both preferences must end at DN 50. With 80 the start has to give up its first candidate,
  // because class E has no such bend; with 50 the first candidate already fits.
  for (unsigned const l_preferred : {80u, 50u}) {
    SCOPED_TRACE(l_preferred);
    a_pipeA = pipe(L"P", {50, 80});
    a_elbowA = elbow(L"E", a_pipeA, {50});
    // Not kept in a member, as no check needs it; the tapping registry cleared at the end of the
    // round covers it.
    new tw::tapping::AutomaticClass(a_pipeA);
    Key::Set_Default(dn(l_preferred));
    ASSERT_NO_THROW(start());
    EXPECT_EQ(params().a_ndParam.current(), dn(50));
    EXPECT_EQ(params().a_pipeParam.current(), a_pipeA);
    EXPECT_EQ(params().a_elbowParam.current(), a_elbowA);
    EXPECT_EQ(*params().a_elbowParam.option()->get_selectedKey(), L"E");
    EXPECT_EQ(ndShown(), dn(50));
    // The next round registers the same names again, so the classes must be gone by then, and the
    // parameters that use them before that.
    release();
    tw::tapping::Class::Registry::Clear_Instances();
    Class::Registry::Clear_Instances();
    clearClasses();
  }
}

// Pipe and tapping classes agree on DN 80, but the only elbow class has DN 50. No diameter is left
// for all of them, and the start throws instead of settling for a part.
TEST_F(ParameterGraphTest, NoCompatibleClassRefusesTheStart) {
  a_pipeA = pipe(L"P", {80});
  a_elbowA = elbow(L"E", a_pipeA, {50});
  a_tappingA = tapping(L"T", a_pipeA, {80});
  build();
  EXPECT_THROW(params().start(), constraint::discrete::Graph::AssignFailure);
}

TEST_F(ParameterGraphTest, TheChosenSetIsTraced) {
  twoFamilies();
  // Only family A has DN 80, so all four traced values are fixed in advance.
  Key::Set_Default(dn(80));
  pipingStandard::pipe::Class::WithDefault::Set_Default(a_pipeA);
  start();
  params().traceChosenSet();
  std::ifstream l_in(logging::trace::File::FilePath().string());
  // The inner parentheses keep the compiler from reading this line as the declaration of a
  // function.
  std::string const l_trace((std::istreambuf_iterator<char>(l_in)),
                            std::istreambuf_iterator<char>());
  // Searched for rather than compared whole, since the trace may hold other entries; the four
  // lines must still follow each other in this order.
  EXPECT_NE(l_trace.find("ND=DN80\nPipeClass=A\nElbowClass=EA\nTappingClass=TA\n"),
            std::string::npos)
      << l_trace;
}

TEST_F(ParameterGraphTest, TheOuterRadiusFollowsClassAndDiameter) {
  twoFamilies();
  Key::Set_Default(dn(50));
  start();
  // Taken once, before the choices: the same object must give the new radius after each of them
  // without being fetched again.
  deducedVariable::d<double> const l_radius = params().outerRadius();
  params().a_pipeParam.assign(a_pipeA);
  // Half of 50 + 10, and after the change to DN 80 half of 80 + 10.
  EXPECT_DOUBLE_EQ(l_radius.value(), 30.0);
  params().a_ndParam.assign(dn(80));
  EXPECT_DOUBLE_EQ(l_radius.value(), 45.0);
}

TEST_F(ParameterGraphTest, TheOptionBuilders) {
  typedef std::unique_ptr<Parameters::PipeOption::Usage> PipeOption;
  // Empty registries give no class option.
  EXPECT_FALSE(tw::pipeline::newTappingOption({}, true));
  EXPECT_FALSE(tw::pipeline::newElbowOption({}, true));
  EXPECT_FALSE(tw::pipeline::newPipeOption({}, true));
  twoFamilies();
  // The defaults are mixed on purpose: pipe and tapping class from B, elbow class from A, and DN
  // 80, which B lacks. Each builder follows its own default and does not look for a compatible
  // set; that is left to the graph.
  pipingStandard::pipe::Class::WithDefault::Set_Default(a_pipeB);
  tw::tapping::Class::WithDefault::Set_Default(a_tappingB);
  Class::WithDefault::Set_Default(a_elbowA);
  Key::Set_Default(dn(80));
  // The builders hand over ownership, so each result is put into a unique_ptr.
  PipeOption const l_pipes(tw::pipeline::newPipeOption({}, true));
  std::unique_ptr<Parameters::TappingOption::Usage> const l_tappings(
      tw::pipeline::newTappingOption({}, true));
  std::unique_ptr<Parameters::ElbowOption::Usage> const l_elbows(
      tw::pipeline::newElbowOption({}, true));
  EXPECT_EQ(*l_pipes->get_selectedKey(), L"B");
  EXPECT_EQ(*l_tappings->get_selectedKey(), L"TB");
  EXPECT_EQ(*l_elbows->get_selectedKey(), L"EA");
  std::unique_ptr<tw::NdOption> const l_nd(tw::pipeline::newNdOption({}, true));
  EXPECT_EQ(*l_nd->get_selected(), dn(80));
  EXPECT_EQ(l_nd->domain(), Key::Keys());

  // A class name that is no option value: alerted, the command ends.
  pf::Session l_session;
  // The blank in the name is what makes it unusable as an option value.
  new pipingStandard::pipe::Class(L"two words");
  try {
    tw::pipeline::newPipeOption({}, true);
    ADD_FAILURE() << "no CommandException";
  } catch (hostkit::CommandException const& l_error) {
    EXPECT_EQ(l_error.status, 3);
  }
  bool l_alerted = false;
  for (std::string const& l_record : l_session.records())
    l_alerted = l_alerted || l_record.find("contain unaccepted characters:") != std::string::npos;
  EXPECT_TRUE(l_alerted);
}

// Vertices drawn by hand: the interior ones carry the elbows of the given classes.
class BuildableKeysTest : public DrawingTest {
 protected:
  tw::pipeline::Polyline::Vertex vertex(ON_3dPoint const& p_point) {
    return tw::pipeline::Polyline::Vertex(p_point);
  }
  // The vertex at p_point between p_from and p_to, with an elbow of the class.
  tw::pipeline::Polyline::Vertex bent(Class* p_class, ON_3dPoint const& p_from,
                                      ON_3dPoint const& p_point, ON_3dPoint const& p_to) {
    tw::pipeline::Polyline::Vertex l_vertex(p_point);
    // The directions are the incoming and the outgoing segment as drawn, not unitized; the angle
    // between them is the turn of the elbow.
    auto const l_position = boost::make_shared<pipingStandard::elbow::Position>(
        deducedVariable::s<ON_3dPoint>(p_point), deducedVariable::s<ON_3dVector>(p_point - p_from),
        deducedVariable::s<ON_3dVector>(p_to - p_point));
    // The elbow is made with the first key of its class, DN 50 in the classes set up here, while
    // the table asks about other diameters as well: its own size does not limit what may be kept.
    l_vertex.a_elbow.reset(p_class->makeElbow(p_class->keys().front(), l_position, a_doc));
    return l_vertex;
  }
  // The points, each interior one bent with the class of its letter ('r', 's', 'a').
  tw::pipeline::Polyline::Vertices vertices(std::vector<ON_3dPoint> const& p_points,
                                            std::string const& p_classes) {
    tw::pipeline::Polyline::Vertices l_vertices;
    for (std::size_t l_i = 0; l_i < p_points.size(); ++l_i) {
      // A single point is both first and last and gets no elbow.
      if (l_i == 0 || l_i + 1 == p_points.size()) {
        l_vertices.push_back(vertex(p_points[l_i]));
        continue;
      }
      // The letters start at the second point, so there must be two fewer letters than points:
      // with four points and "rs", point 1 gets 'r' and point 2 gets 's'.
      char const l_letter = p_classes[l_i - 1];
      // Any letter other than 's' and 'a' falls through to the class of the base fixture.
      Class* const l_class = l_letter == 's' ? a_small : l_letter == 'a' ? a_angled : a_class;
      l_vertices.push_back(bent(l_class, p_points[l_i - 1], p_points[l_i], p_points[l_i + 1]));
    }
    return l_vertices;
  }

  void SetUp() override {
    DrawingTest::SetUp();
    // These classes have no pipe class; the check of a polyline asks them only about diameters,
    // angles and bends.
    a_small = new GraphElbowClass(L"S", nullptr, {dn(50)});
    a_angled = new GraphElbowClass(L"A", nullptr, {dn(50), dn(80)});
    a_angled->a_limitedKey = dn(80);
    // The limit is about 57 degrees. Turns of 27 and 13 degrees in the table pass, while those of
    // 63 and 90 degrees lose DN 80; DN 50 is not limited.
    a_angled->a_limit = 1.0;  // below a right angle
  }

  GraphElbowClass* a_small = nullptr;
  GraphElbowClass* a_angled = nullptr;
};

// Class "R": bends of 100 mm for DN 50 and 200 mm for DN 80 (a right angle takes as much of
// each pipe); "S": DN 50 only; "A": DN 80 refused at a right angle.
TEST_F(BuildableKeysTest, Table) {
  // The rows near the limit are built from the tolerance itself, so they stay on their side of it
  // whatever its value.
  double const l_tol = on::Tolerance::Absolute();
  struct Row {
    char const* name;
    // A segment must hold the tangents of the elbows at its ends. At right angles DN 80 takes 200
    // from each, so a middle segment needs 400 and an end segment 200. At 150 an end segment still
    // has room for DN 50, which takes 100, but no longer for DN 80.
    std::vector<ON_3dPoint> points;
    std::string classes;
    std::list<unsigned> keys;
    // Compared as a list, so the order counts: the last row gives 80 before 50 and expects it back
    // that way.
    std::list<unsigned> kept;
  } const l_rows[] = {
      {"one vertex", {{0, 0, 0}}, "", {50, 80}, {50, 80}},
      {"two vertices", {{0, 0, 0}, {10, 0, 0}}, "", {50, 80}, {50, 80}},
      {"room for both", {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, "r", {50, 80}, {50, 80}},
      {"a class without the key", {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, "s", {50, 80}, {50}},
      {"one vertex of two without the key",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {2000, 1000, 0}},
       "rs",
       {50, 80},
       {50}},
      {"the angle refused", {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, "a", {50, 80}, {50}},
      {"the angle accepted", {{0, 0, 0}, {1000, 0, 0}, {2000, 500, 0}}, "a", {50, 80}, {50, 80}},
      {"one angle of two of a class refused",
       {{0, 0, 0}, {1000, 0, 0}, {3000, 1000, 0}, {3000, 3000, 0}},
       "aa",
       {50, 80},
       {50}},
      {"both angles of a class accepted",
       {{0, 0, 0}, {1000, 0, 0}, {3000, 1000, 0}, {5000, 1500, 0}},
       "aa",
       {50, 80},
       {50, 80}},
      {"a middle segment as long as both tangents",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 400, 0}, {0, 400, 0}},
       "rr",
       {50, 80},
       {50, 80}},
      {"a middle segment short within the tolerance",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 400 - l_tol / 2, 0}, {0, 400 - l_tol / 2, 0}},
       "rr",
       {50, 80},
       {50, 80}},
      {"a middle segment short beyond the tolerance",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 400 - 2 * l_tol, 0}, {0, 400 - 2 * l_tol, 0}},
       "rr",
       {50, 80},
       {50}},
      {"the first segment loses one tangent",
       {{0, 0, 0}, {200, 0, 0}, {200, 1000, 0}},
       "r",
       {50, 80},
       {50, 80}},
      {"the first segment too short",
       {{0, 0, 0}, {150, 0, 0}, {150, 1000, 0}},
       "r",
       {50, 80},
       {50}},
      {"the last segment loses one tangent",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 200, 0}},
       "r",
       {50, 80},
       {50, 80}},
      {"the last segment too short",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 150, 0}},
       "r",
       {50, 80},
       {50}},
      {"the order of the keys kept",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}},
       "r",
       {80, 50},
       {80, 50}},
  };
  // Lets the rows give plain numbers; the keys are made only when a row is run.
  auto const l_keys = [](std::list<unsigned> const& p) {
    std::list<Key> l;
    for (unsigned const l_dn : p) l.push_back(dn(l_dn));
    return l;
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(
        tw::pipeline::buildableKeys(vertices(l_row.points, l_row.classes), l_keys(l_row.keys)),
        l_keys(l_row.kept));
  }
}

TEST_F(BuildableKeysTest, AnInteriorVertexWithoutElbowIsRefused) {
  tw::pipeline::Polyline::Vertices l_vertices =
      vertices({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, "r");
  // Takes the elbow from the only interior vertex and leaves the points as they are, so nothing
  // but the missing elbow can cause the exception.
  std::next(l_vertices.begin())->a_elbow.reset();
  EXPECT_THROW(tw::pipeline::buildableKeys(l_vertices, {dn(50)}), TW_error::TW_Exception);
  l_vertices = vertices({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, "r");
  // The opposite case: the first vertex becomes a copy of the bent one, and an elbow at an end of
  // the polyline is refused too.
  l_vertices.front() = *std::next(l_vertices.begin());
  EXPECT_THROW(tw::pipeline::buildableKeys(l_vertices, {dn(50)}), TW_error::TW_Exception);
}

// The polyline in the graph: a drawn turn too short for DN 80 takes it from the diameter
// option at the next propagation; without the turn the next reset gives it back.
TEST_F(BuildableKeysTest, ThePolylineNarrowsTheDiameterOption) {
  pipingStandard::pipe::Class* const l_pipe =
      pipingStandard::pipe::Class::Registry::Get_Instance(L"P");
  l_pipe->add(dn(50), section(60, 2));
  l_pipe->add(dn(80), section(90, 2));
  new GraphTappingClass(L"T", l_pipe, {dn(50), dn(80)});
  a_small->a_limit = 10;
  // With this class a right angle takes 100 for DN 50 and 200 for DN 80, which the lengths below
  // rely on.
  Class::WithDefault::Set_Default(a_class);
  nominalSize::Key::Set_Default(dn(80));
  constraint::discrete::Graph l_graph;
  std::list<Key> const l_all{dn(50), dn(80)};
  Parameters l_params(new tw::NdOption([](Key const&) {}, dn(80), l_all.begin(), l_all.end(), true),
                      new Parameters::PipeOption(
                          L"Pipes", pipingStandard::pipe::Class::Get_Catalog(),
                          [](Parameters::PipeOption::Position) {}, true, L"Choose"),
                      new Parameters::ElbowOption(
                          L"Elbows", Class::Get_Catalog(), [](Parameters::ElbowOption::Position) {},
                          true, L"Choose"),
                      new Parameters::TappingOption(
                          L"Tappings", tw::tapping::Class::Catalog(),
                          [](Parameters::TappingOption::Position) {}, true, L"Choose"),
                      a_doc, l_graph);
  tw::pipeline::Polyline l_polyline(l_params.a_elbowParam.cell(), a_free, a_doc,
                                    l_params.a_ndParam.cell());
  tw::pipeline::PolylineVariable l_variable(&l_polyline);
  l_graph.addConstraint(new tw::pipeline::PolylineConstraint(l_variable, l_params.a_ndParam));
  l_params.start();
  // An empty polyline restricts nothing, so the start can take the preferred DN 80.
  EXPECT_EQ(l_params.a_ndParam.current(), dn(80));
  for (ON_3dPoint const& l_point : {ON_3dPoint(0, 0, 0), ON_3dPoint(1000, 0, 0)})
    l_polyline.AddPoint(l_point);
  // Two points make no turn, so both diameters are still possible. DN 50 is assigned before the
  // short segment is drawn, because the elbow at the new corner has to fit into it.
  l_params.a_ndParam.assign(dn(50));
  // The last segment is 150 long: enough for the 100 of DN 50, too short for the 200 of DN 80.
  l_polyline.AddPoint(ON_3dPoint(1000, 150, 0));
  l_variable.polylineChanged();
  // Gives no variable a new value; the call is there to propagate the changed polyline to the
  // diameter.
  l_graph.assign(nullptr, false);
  EXPECT_EQ(l_params.a_ndParam.option()->domain(), std::list<Key>{dn(50)});
  // The parameter's domain and the option's must agree, or the designer would be offered a
  // diameter that the graph refuses.
  EXPECT_EQ(l_params.a_ndParam.domain(), std::list<Key>{dn(50)});
  // Without the turn the diameters come back at the next reset of the domains.
  l_polyline.removeLastVertex();
  l_variable.polylineChanged();
  // Assigns the value that it already has. The point is the reset of the domains that comes with
  // it, which brings DN 80 back.
  l_params.a_ndParam.assign(dn(50));
  EXPECT_EQ(l_params.a_ndParam.domain(), l_all);
}

}  // namespace
}  // namespace tubewright_test

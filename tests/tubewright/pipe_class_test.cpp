// Pipe classes, their registry with its default class, the smallest wall and the angle
// catalogue.
#include <cmath>
#include <exception>
#include <string>

#include <boost/math/constants/constants.hpp>

#include "AngleValues.h"
#include "common/core/TW_error.h"
#include "common/core/Translation.h"
#include "elbow/Class.h"
#include "elbow/io/CurvatureCurvedPipe.h"
#include "fixture.h"

namespace tubewright_test {
namespace {

using pipingStandard::pipe::Class;
using Catch = TW_error::TW_Exception;

// Checks pipe classes built in code: their pipes by nominal size, the registry they enter on
// construction, the choice of the default class and the smallest wall. A class made with new
// registers itself under its id, so a test keeps the pointer only when it needs one, and
// clearClasses destroys what is still registered. Refusals show in two ways: lookup exceptions
// such as NotFound, and assertions whose expression text is compared. The angle catalogue at the
// end stands apart from the classes.
class PipeClassTest : public StandardsTest {};

TEST_F(PipeClassTest, PipesBySizeAndTheirErrors) {
  Class* const l_class = new Class(L"Steel");
  l_class->add(dn(50), section(60.3, 2.9));
  l_class->add(dn(25), section(33.7, 2.6));
  EXPECT_TRUE(l_class->has(dn(50)));
  EXPECT_FALSE(l_class->has(dn(40)));
  EXPECT_EQ(l_class->keys(), (std::list<nominalSize::Key>{dn(25), dn(50)}));
  EXPECT_EQ(l_class->get(dn(50)).a_class, l_class);
  // 60.3 - 2 x 2.9 = 54.5: the inside diameter is the outside diameter less twice the wall.
  EXPECT_DOUBLE_EQ(mm(l_class->get(dn(50)).a_diameter.insideD()), 54.5);
  EXPECT_THROW(l_class->get(dn(40)), Class::NotFound);

  // A size given twice keeps its first pipe.
  try {
    l_class->add(dn(50), section(61, 3));
    FAIL();
  } catch (Catch const& l_error) {
    EXPECT_EQ(l_error.expression(), L"l_status.second");
  }
  EXPECT_DOUBLE_EQ(mm(l_class->get(dn(50)).a_diameter.outsideD()), 60.3);

  l_class->setDiameter(dn(50), section(61, 3));
  EXPECT_DOUBLE_EQ(mm(l_class->get(dn(50)).a_diameter.outsideD()), 61);
  EXPECT_THROW(l_class->setDiameter(dn(40), section(61, 3)), Catch);

  // The wall is in metres here: by now DN 50 has 3 mm (0.003) and passes, while DN 25 with 2.6 mm
  // (0.0026) does not.
  auto const& l_found = l_class->findPipe(
      [](Class::Entry const& p) { return p.second.a_diameter.thickness().value() > 0.0028; });
  EXPECT_EQ(l_found.first, dn(50));
  EXPECT_THROW(l_class->findPipe([](Class::Entry const&) { return false; }), Class::NotFound);

  // The constructor throws when the id is taken, so there is no second object to delete and the
  // registry still counts one.
  EXPECT_THROW(new Class(L"Steel"), instance::indexed_duplicate_key_base);
  EXPECT_EQ(Class::Registry::Get_Instances().size(), 1u);
}

// The lookup failures of pipe and elbow classes read as text.
TEST_F(PipeClassTest, LookupFailuresHaveTexts) {
  struct Row {
    const char* name;
    std::exception_ptr failure;
    std::wstring text;
  } const l_rows[] = {
      {"no pipe", std::make_exception_ptr(Class::NotFound()),
       L"The pipe class has no pipe of the size asked for."},
      {"no class", std::make_exception_ptr(pipingStandard::pipe::MissingClass{L"Steel"}),
       L"The pipe class 'Steel' is not defined."},
      {"no curved pipe", std::make_exception_ptr(pipingStandard::elbow::Class::CPlookupFailure()),
       L"The elbow class has no curved pipe of the size asked for."},
      {"no curved pipe of a reference",
       std::make_exception_ptr(tw::elbow::io::CurvedPipeNotFound(L"'LR' (DN 50)")),
       L"The elbow classes have no curved pipe 'LR' (DN 50)."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(TW_error::translate(l_row.failure), l_row.text);
  }
}

TEST_F(PipeClassTest, DefaultClass) {
  // Empty registry: none, and the prefered list stays empty.
  EXPECT_EQ(Class::Default(), nullptr);
  EXPECT_TRUE(Class::Prefered().empty());

  Class* const l_b = new Class(L"B");
  Class* const l_a = new Class(L"A");
  // A pending name that names no class is dropped: the smallest id.
  Class::Set_Default(std::wstring(L"Nothing"));
  // A was created after B, so the order of creation does not decide.
  EXPECT_EQ(Class::Default(), l_a);
  EXPECT_TRUE(Class::DefaultStr().empty());
  // A pending name wins once, then the prefered list decides.
  Class::Set_Default(std::wstring(L"B"));
  EXPECT_EQ(Class::Default(), l_b);
  Class::Set_Default(l_a);
  EXPECT_EQ(Class::Default(), l_a);
  // A destroyed class leaves the prefered list.
  delete l_a;
  EXPECT_EQ(Class::Default(), l_b);
}

TEST_F(PipeClassTest, SmallestWall) {
  try {
    Class::MinimumThickness();
    FAIL();
  } catch (Catch const& l_error) {
    EXPECT_EQ(l_error.expression(), L"!l_Instances.empty()");
  }
  Class* const l_a = new Class(L"A");
  // The larger size has the thinner wall, so neither the first pipe nor the smallest size gives
  // the answer 2.6.
  l_a->add(dn(50), section(60.3, 2.9));
  l_a->add(dn(80), section(88.9, 2.6));
  Class* const l_b = new Class(L"B");
  l_b->add(dn(25), section(33.7, 2.6));
  EXPECT_DOUBLE_EQ(mm(l_a->minimumThickness()), 2.6);
  EXPECT_DOUBLE_EQ(mm(Class::MinimumThickness()), 2.6);
  // One class without pipes makes the search over all classes fail; it is not skipped.
  new Class(L"C");
  try {
    Class::MinimumThickness();
    FAIL();
  } catch (Catch const& l_error) {
    EXPECT_EQ(l_error.expression(), L"!a_pipes.empty()");
  }
}

TEST_F(PipeClassTest, DestroyHooksRunForEveryClass) {
  static std::vector<std::wstring> l_destroyed;
  // The vector is static because nothing here takes the hook away again, and it is emptied because
  // it keeps its content if the test runs twice in one process.
  l_destroyed.clear();
  Class::Add_DestroyHook([&](Class* p) { l_destroyed.push_back(p->id()); });
  new Class(L"A");
  delete new Class(L"B");
  clearClasses();
  EXPECT_EQ(l_destroyed, (std::vector<std::wstring>{L"B", L"A"}));
}

TEST_F(PipeClassTest, AngleCatalogue) {
  tw::setAngleValues({90.f});
  ASSERT_EQ(tw::angleCatalog()->a_items->size(), 1u);
  // The key is the angle in degrees as a float, the value the same angle in radians: 90 gives half
  // pi.
  EXPECT_DOUBLE_EQ(tw::angleCatalog()->a_items->at(90.f),
                   boost::math::constants::half_pi<double>());
  tw::setAngleValues({22.5f, 45.f});
  // Setting values replaces the former set: 90 is gone.
  EXPECT_EQ(tw::getAngleValues(), (std::set<float>{22.5f, 45.f}));
  EXPECT_DOUBLE_EQ(tw::angleCatalog()->a_items->at(22.5f),
                   22.5 * boost::math::constants::pi<double>() / 180.0);
  tw::setAngleValues({});
  EXPECT_TRUE(tw::angleCatalog()->a_items->empty());
}

}  // namespace
}  // namespace tubewright_test

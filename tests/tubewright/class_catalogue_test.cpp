// The class catalogues of the command options: built over the registries on first need, keys
// checked with the host's option-value rule, selections remembered process-wide.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "elbow_support.h"
#include "fixture.h"
#include "nominalSize/CatalogUsage.h"

namespace tubewright_test {
namespace {

namespace pipe = pipingStandard::pipe;
namespace elbow = pipingStandard::elbow;

class ClassCatalogueTest : public StandardsTest {
 protected:
  void TearDown() override {
    pipe::Class::Catalogue::Set_Instance(nullptr);
    elbow::Class::Catalogue::Set_Instance(nullptr);
    StandardsTest::TearDown();
  }
  // The message of the key check of the first catalogue built, empty when it passes.
  template <class C>
  static std::wstring check() {
    C::Catalogue::Set_Instance(nullptr);
    try {
      C::Get_Catalog();
    } catch (nominalSize::BadCatalogKeys<std::wstring> const& l_e) {
      return l_e.message();
    }
    return std::wstring();
  }
};

TEST_F(ClassCatalogueTest, KeysTheHostRefusesAreNamedWithTheKind) {
  std::unique_ptr<pipe::Class> const l_good(new pipe::Class(L"ASME/Sch40"));
  {
    std::unique_ptr<pipe::Class> const l_bad(new pipe::Class(L"Bad Name"));
    EXPECT_EQ(check<pipe::Class>(),
              L"The following keys for pipe classes contain unaccepted characters:\n\t- Bad Name.");
    EXPECT_FALSE(pipe::Class::Catalogue::Get_Instance());
  }
  EXPECT_EQ(check<pipe::Class>(), L"");
  EXPECT_EQ(pipe::Class::Get_Catalog()->a_items->size(), 1u);

  TestCurvatureClass l_elbows(L"R 1.5D", l_good.get());
  TestCurvatureClass l_others(L"R=3D", l_good.get());
  EXPECT_EQ(check<elbow::Class>(),
            L"The following keys for elbow classes contain unaccepted characters:\n\t- R "
            L"1.5D\n\t- R=3D.");
}

TEST_F(ClassCatalogueTest, UsagesPreferAcrossCommands) {
  std::unique_ptr<pipe::Class> const l_a(new pipe::Class(L"A")), l_b(new pipe::Class(L"B"));
  typedef nominalSize::CatalogUsage<pipe::Class::Registry::Map> Usage;
  pipe::Class::Catalogue* const l_catalogue = pipe::Class::Get_Catalog();
  Usage(l_catalogue, l_catalogue->a_items->find(L"A")).select(L"B");
  EXPECT_EQ(pipe::Class::Default(), l_b.get());
  // The next command's usage, narrowed away from its selection, falls back on that choice.
  Usage l_next(l_catalogue, l_catalogue->a_items->find(L"A"));
  l_next.setDomain(*l_catalogue->a_items);
  EXPECT_EQ(*l_next.get_selectedKey(), L"A");
  l_next.removeIf([&](pipe::Class* p) { return p == l_a.get(); });
  EXPECT_EQ(*l_next.get_selectedKey(), L"B");
}

}  // namespace
}  // namespace tubewright_test

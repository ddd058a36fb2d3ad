// References to catalog components in models: one definition per component and save, the
// resolution of a read against the catalog (the same, lacking, differing), references outside a
// model read, and the container forms they are made of.
#include <functional>
#include <list>
#include <set>
#include <vector>

#include "attribute/sdk/io/WithAttributeValues.h"
#include "catalog_support.h"
#include "common/io/Chunk.h"
#include "common/io/stl_containers.h"
#include "component/ElbowComponent.h"
#include "component/io/UsedComponents.h"
#include "elbow/ComponentClass.h"
#include "info/ComponentInfo.h"
#include "on/UnitSystem.h"
#include "tests/support/ArchiveRoundTrip.h"

namespace tubewright_test {
namespace {

using ::component::Component;
using ::component::Family;
// Its two holders, WrittenData during a save and ReadData_ during a read, are static. A null
// holder means that no whole model is being saved or read, and references are then keys only.
typedef io::UsedCatalogData<Component*> Used;

std::wstring const g_reducer = L"Reducers/Concentric/ND80-ND50-1_-1";
// Made of a gate valve and two flanges, so its definition in turn refers to other components of
// the catalog.
std::wstring const g_dressed = L"Valves/Gate150WN/ND50-ND50-1_-1";

// The tests save references, change the catalog and read the bytes back. The changes happen in the
// same process, so the catalog must be altered between save() and open(), and rebuilt before it is
// used again.
class ComponentReferenceTest : public CatalogFolderTest {
 protected:
  void SetUp() override {
    CatalogFolderTest::SetUp();
    makeSampleCatalog();
  }
  // open() leaves its ReadData in place for the checks, so it is released here, before the catalog
  // goes. A holder left set would make the next test's references count as part of a whole model.
  void TearDown() override {
    Used::ReadData_().reset();
    Used::WrittenData().reset();
    CatalogFolderTest::TearDown();
  }
  // Null for an id the catalog lacks; unlike at(), it does not throw.
  static Component* component(std::wstring const& p_id) {
    auto const& l_components = Component::Get_Instances();
    auto const l_it = l_components.find(p_id);
    return l_it == l_components.end() ? nullptr : l_it->second;
  }
  // The references, each in its 1.4 chunk, written during a whole save or outside one.
  static twtest::Bytes save(std::vector<Component*> const& p_components, bool p_wholeModel,
                            std::vector<std::uint64_t>* p_sizes = nullptr) {
    // The map records which components already have their definition in this save. It starts
    // empty, so the first reference to each writes one.
    if (p_wholeModel) Used::WrittenData().reset(new Used::WrittenMap);
    twtest::Bytes const l_bytes = twtest::written([&](io::WriteBinaryArchive& p_out) {
      for (Component* const l_component : p_components) {
        std::uint64_t const l_start = p_out.archive().CurrentPosition();
        {
          // The inner scope ends the chunk before the position is read again, so the size covers
          // the closed chunk.
          io::WriteChunk const l_chunk(p_out, io::Version(1, 4));
          p_out.write(l_component);
        }
        if (p_sizes) p_sizes->push_back(p_out.archive().CurrentPosition() - l_start);
      }
    });
    // Back to null, so that a following save outside a model writes keys only.
    Used::WrittenData().reset();
    return l_bytes;
  }
  static std::vector<Component*> open(twtest::Bytes const& p_bytes, std::size_t p_count,
                                      bool p_wholeModel) {
    // A fresh record for each call, or none outside a model read. It stays after the return, so
    // the tests can look at what was read, missing or different.
    Used::ReadData_().reset(p_wholeModel ? new Used::ReadData : nullptr);
    // The count must match the number of references saved, as the bytes do not carry it.
    std::vector<Component*> l_components(p_count, nullptr);
    twtest::readBack(p_bytes, [&](io::ReadBinaryArchive& p_in) {
      for (Component*& l_component : l_components) io::Access::Read(p_in, l_component);
    });
    return l_components;
  }
  // Deletes the catalog's component (its family too when left empty).
  static void drop(std::wstring const& p_id) {
    // The component must exist. The family is fetched first, since it cannot be asked for once the
    // component is deleted, and the component leaves the family before its deletion so that the
    // family keeps no dangling pointer.
    Component* const l_component = component(p_id);
    Family* const l_family = l_component->get_family();
    l_family->erase_item(l_component);
    delete l_component;
    if (l_family->empty()) delete l_family;
  }
};

TEST_F(ComponentReferenceTest, OneDefinitionPerSaveResolvedToTheSameCatalog) {
  std::vector<std::uint64_t> l_sizes;
  twtest::Bytes const l_bytes = save({component(g_reducer), component(g_reducer)}, true, &l_sizes);
  ASSERT_EQ(l_sizes.size(), 2u);
  // The first reference carries the definition and the second only the key, so the first is
  // larger.
  EXPECT_GT(l_sizes[0], l_sizes[1]);
  // Outside a save: the key only.
  std::vector<std::uint64_t> l_keys;
  save({component(g_reducer)}, false, &l_keys);
  // A reference outside a save is exactly as long as the repeated one: both are the key and
  // nothing more.
  EXPECT_EQ(l_keys[0], l_sizes[1]);
  // A null component has no key to write.
  EXPECT_THROW(save({nullptr}, true), io::UCDkeyError);

  std::vector<Component*> const l_read = open(l_bytes, 2, true);
  EXPECT_EQ(l_read, (std::vector<Component*>{component(g_reducer), component(g_reducer)}));
  // Two references but one definition, hence one entry.
  EXPECT_EQ(Used::ReadData_()->a_read.size(), 1u);
  EXPECT_TRUE(Used::ReadData_()->a_missing.empty());
  EXPECT_TRUE(Used::ReadData_()->a_different.empty());
}

// Each row saves the same three references, changes the catalog in its own way and then reads.
// Whatever the change, the model's version must end up in the catalog.
TEST_F(ComponentReferenceTest, ReadAgainstAnotherCatalog) {
  struct Row {
    char const* name;
    // Runs between the save and the read, so the bytes hold the state before the change.
    std::function<void()> alter;
    std::size_t missing, different;
  };
  Row const l_rows[] = {
      {"the family missing", [] { drop(g_reducer); }, 1, 0},
      {"another unit system",
       [] {
         Component const* const l_old = component(g_reducer);
         std::list<nominalSize::Circle> l_circles;
         // Copied by value, because drop() deletes the old component and its circles with it.
         for (auto const& l_circle : l_old->get_originCircles()) l_circles.push_back(*l_circle);
         drop(g_reducer);
         // Fetched only after drop(), which deletes a family left empty; a pointer taken earlier
         // could dangle.
         Family* const l_family = Family::Get_Instance(L"Reducers/Concentric");
         (new Component(l_family, l_circles, ON_UnitSystem(ON::meters), g_reducer))
             ->set_attributeValue(L"note", L"model");
       },
       0, 1},
      {"another attribute value",
       [] { component(g_reducer)->set_attributeValue(L"note", L"catalog"); }, 0, 1},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Sets the value the model is saved with, so that the last row's "catalog" is a difference.
    component(g_reducer)->set_attributeValue(L"note", L"model");
    // The ball valve between the two reducers makes the third reference go back to a definition
    // that was not the last one read.
    twtest::Bytes const l_bytes =
        save({component(g_reducer), component(L"Valves/Ball/ND50-ND50-1_-1"), component(g_reducer)},
             true);
    l_row.alter();
    std::vector<Component*> const l_read = open(l_bytes, 3, true);
    Used::ReadData const& l_data = *Used::ReadData_();
    // Three references, two distinct components.
    EXPECT_EQ(l_data.a_read.size(), 2u);
    EXPECT_EQ(l_data.a_missing.size(), l_row.missing);
    EXPECT_EQ(l_data.a_different.size(), l_row.different);
    // The model's version, in the catalog under its key, for both references.
    ASSERT_TRUE(l_read[0]);
    // The pointer is the one now registered under the key, so the catalog and the model share one
    // component, and the third reference gets it as well.
    EXPECT_EQ(l_read[0], component(g_reducer));
    EXPECT_EQ(l_read[2], l_read[0]);
    EXPECT_TRUE(l_read[0]->get_units() == ON_UnitSystem(ON::millimeters));
    EXPECT_EQ(l_read[0]->get_attributeValue(L"note"), L"model");
    EXPECT_EQ(l_read[0]->get_family(), Family::Get_Instance(L"Reducers/Concentric"));
    if (l_row.different) {
      // The first of the pair is the catalog's former version and the second the model's, which is
      // the one the references resolve to.
      Used::different_type const& l_versions = l_data.a_different.begin()->second;
      EXPECT_TRUE(*l_versions.second == l_read[0]);
      EXPECT_FALSE(*l_versions.first == l_read[0]);
    }
    // The change and the read have both altered the catalog, so the next row needs a new one;
    // l_read must not be used after this.
    clearCatalog();
    makeSampleCatalog();
  }
}

// A dressed component's definition carries its parts' references: the parts are made first.
TEST_F(ComponentReferenceTest, DressedDefinitionBringsItsParts) {
  twtest::Bytes const l_bytes = save({component(g_dressed)}, true);
  // With the catalog emptied, whatever the read returns was made from the saved bytes.
  clearCatalog();
  Component* const l_read = open(l_bytes, 1, true)[0];
  ASSERT_TRUE(l_read);
  EXPECT_EQ(l_read->get_id(), g_dressed);
  // The dressed component, its valve and its flange: the flange occurs twice in the dressing but
  // is one component and counts once.
  EXPECT_EQ(Used::ReadData_()->a_missing.size(), 3u);
  ASSERT_TRUE(l_read->get_dressedInfo());
  // The parts are found in the catalog too, so the dressing points at registered components and
  // not at private copies.
  EXPECT_EQ(l_read->get_dressedInfo()->a_mainComponent,
            component(L"Valves/Gate150/ND50-ND50-1_-1"));
  EXPECT_EQ(l_read->get_dressedInfo()->a_dressingItems.size(), 2u);
  for (auto const& l_item : l_read->get_dressedInfo()->a_dressingItems)
    EXPECT_EQ(l_item.a_component, component(L"Flanges/WeldNeck150/ND50-ND50-1_-1"));
}

// Keys without definitions (outside a model read, or a file saved from a selection) resolve
// against the catalog: none for a key it lacks, whose family is then registered empty.
TEST_F(ComponentReferenceTest, KeysAloneResolveAgainstTheCatalog) {
  twtest::Bytes const l_keys = save({component(g_reducer)}, false);
  // The same bytes serve both passes, since keys do not depend on the catalog they were written
  // from.
  for (bool const l_wholeModel : {false, true}) {
    SCOPED_TRACE(l_wholeModel ? "during a model read" : "outside a model read");
    EXPECT_EQ(open(l_keys, 1, l_wholeModel)[0], component(g_reducer));
    // The reducer is the only one in its family, so the family is deleted too; its presence after
    // the next read is the work of that read.
    drop(g_reducer);
    EXPECT_EQ(open(l_keys, 1, l_wholeModel)[0], nullptr);
    EXPECT_TRUE(Family::Has_Instance(L"Reducers/Concentric"));
    // Outside a model read the holder is null and must not be dereferenced.
    if (l_wholeModel) {
      // Missing components are noted only when a definition came with the key; here there was
      // none.
      EXPECT_TRUE(Used::ReadData_()->a_missing.empty());
    }
    clearCatalog();
    makeSampleCatalog();
  }
}

// An elbow whose catalog version differs from the model's: its elbow class gets the model's
// version, and keeps the catalog's elbow of the other angle of that size.
TEST_F(ComponentReferenceTest, DifferingElbowReplacedInItsClass) {
  std::wstring const l_right = L"Elbows/LR/ND50-ND50-2_90_0_";
  // This is the 45 degree elbow although its id says 135: the bend is 180 - 135 = 45, as the
  // lookup by pi / 4 at the end confirms.
  std::wstring const l_half = L"Elbows/LR/ND50-ND50-2_135_0_";
  for (std::wstring const& l_id : {l_right, l_half})
    component(l_id)->add_stereotype(&tw::extend::ElbowComponent::Get());
  component(l_right)->set_attributeValue(L"note", L"model");
  twtest::Bytes const l_bytes = save({component(l_right), component(l_half)}, true);
  // Only the right-angle elbow is changed after the save, so the other must be read as the same
  // and not be replaced.
  component(l_right)->set_attributeValue(L"note", L"catalog");

  std::vector<Component*> const l_read = open(l_bytes, 2, true);
  ASSERT_EQ(Used::ReadData_()->a_different.size(), 1u);
  ASSERT_EQ(l_read[0], component(l_right));
  EXPECT_EQ(l_read[1], component(l_half));
  // Looked up after the read, as replacing a component may affect the class of its family.
  auto const* const l_class = static_cast<tw::elbow::ComponentClass const*>(
      tw::elbow::ComponentClass::FamilyRegistry::Get_Instance(L"Elbows/LR"));
  nominalSize::Key const l_dn50 = nominalSize::Key::Get_Instance(nominalSize::DN(50));
  // The class must hand out the replacement, not the catalog elbow it had before, while the 45
  // degree entry stays as it was.
  EXPECT_EQ(l_class->component(l_dn50, ON_PI / 2), l_read[0]);
  EXPECT_EQ(l_class->component(l_dn50, ON_PI / 4), l_read[1]);
}

// A differing catalog component that others are made of is not replaced: the read refuses it and
// the catalog keeps it as it was, with its clients.
TEST_F(ComponentReferenceTest, DifferingComponentWithClientsIsRefused) {
  std::wstring const l_flange = L"Flanges/WeldNeck150/ND50-ND50-1_-1";
  Component* const l_catalog = component(l_flange);
  // The dressed valve assembly uses this flange. Without a client the difference would lead to a
  // replacement and the test would prove nothing.
  ASSERT_TRUE(l_catalog->has_client());
  l_catalog->set_attributeValue(L"note", L"model");
  twtest::Bytes const l_bytes = save({l_catalog}, true);
  // The saved bytes say "model" and the catalog "catalog", which makes the two versions differ.
  l_catalog->set_attributeValue(L"note", L"catalog");
  EXPECT_EQ(twtest::assertionOf([&] { open(l_bytes, 1, true); }), L"!p->has_client()");
  // The same pointer, value and family as before the read, and the dressing still points at it: a
  // replacement would have left the dressed component with a deleted part.
  EXPECT_EQ(component(l_flange), l_catalog);
  EXPECT_EQ(l_catalog->get_attributeValue(L"note"), L"catalog");
  EXPECT_EQ(l_catalog->get_family(), Family::Get_Instance(L"Flanges/WeldNeck150"));
  EXPECT_EQ(component(g_dressed)->get_dressedInfo()->a_dressingItems.front().a_component,
            l_catalog);
  // The difference is noted before the refusal; nothing is recorded as read.
  EXPECT_EQ(Used::ReadData_()->a_different.size(), 1u);
  EXPECT_TRUE(Used::ReadData_()->a_read.empty());
}

// Needs no catalog, so it is a plain test. The blocks differ in their target: a list, a set, a
// list already filled, and a map of attribute values.
TEST(ContainerForms, ReadRules) {
  // Reads one element; readContainer calls it as often as the count in the archive says.
  auto const ints = [](io::ReadBinaryArchive& p_in) {
    int l_value = 0;
    p_in.read(l_value);
    return l_value;
  };
  auto const writeInts = [](std::vector<int> const& p) {
    return twtest::written([&](io::WriteBinaryArchive& p_out) {
      io::writeContainer(p_out, p, [](io::WriteBinaryArchive& p_to, int l) { p_to.write(l); });
    });
  };
  {
    SCOPED_TRACE("count 0 leaves the list empty");
    std::list<int> l_list;
    twtest::readBack(writeInts({}),
                     [&](io::ReadBinaryArchive& p_in) { io::readContainer(p_in, l_list, ints); });
    EXPECT_TRUE(l_list.empty());
  }
  {
    SCOPED_TRACE("a repeated element is kept once in a set");
    std::set<int> l_set;
    // The archive holds three elements and the set ends with two, so the size of the result need
    // not equal the count.
    twtest::readBack(writeInts({3, 1, 3}),
                     [&](io::ReadBinaryArchive& p_in) { io::readContainer(p_in, l_set, ints); });
    EXPECT_EQ(l_set, (std::set<int>{1, 3}));
  }
  {
    SCOPED_TRACE("a target that is not empty");
    std::list<int> l_list{7};
    pf::MemoryArchive l_archive(writeInts({1}));
    io::ReadBinaryArchive l_in(l_archive);
    // The 7 already in the list sets off the assertion; reading does not append to a filled
    // container.
    EXPECT_EQ(twtest::assertionOf([&] { io::readContainer(l_in, l_list, ints); }), L"p.empty()");
  }
  {
    SCOPED_TRACE("a repeated name of the values ends with its last value, the target cleared");
    twtest::Bytes const l_bytes = twtest::written([](io::WriteBinaryArchive& p_out) {
      // Written by hand as a count followed by name and value pairs, because a map could not hold
      // the name "note" twice.
      p_out.write(std::size_t(2));
      for (wchar_t const* l_value : {L"first", L"last"}) {
        p_out.write(std::wstring(L"note"));
        p_out.write(std::wstring(l_value));
      }
    });
    attribute::sdk::io::WithAttributeValues l_values;
    // An entry the archive does not have: it must be gone after the read, which shows that the
    // values are replaced and not merged.
    l_values.a_values[L"old"] = L"x";
    twtest::readBack(l_bytes, [&](io::ReadBinaryArchive& p_in) { l_values.read(p_in); });
    EXPECT_EQ(l_values.a_values,
              (attribute::sdk::io::WithAttributeValues::Values{{L"note", L"last"}}));
  }
}

}  // namespace
}  // namespace tubewright_test

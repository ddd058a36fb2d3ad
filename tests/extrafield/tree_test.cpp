// The attribute tree over the sample specification, the built-in attributes and the test
// plug-in's "Probe" sub-population: filing, order, lookups, merged values and writes.
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "extrafield/src/ViewCategory.h"
#include "fixture.h"

using namespace extrafield_test;
using extrafields::AttributeValue;
using extrafields::AttributeView;
using extrafields::Path;
using extrafields::splitPath;
using extrafields::ViewCategory;

namespace {

struct AttributeTree : ExtrafieldTest {
  void SetUp() override {
    // The sample is loaded before the root is fetched, because the tests look for its attributes
    // in the tree, and a tree that already exists cannot be built again: a further Build throws.
    ExtrafieldTest::SetUp();
    loadSample();
    root = ViewCategory::Get_Root();
  }
  AttributeView* view(std::wstring const& p_path) const { return root->find(splitPath(p_path)); }
  static std::string text(boost::optional<AttributeValue> const& p_value) {
    return p_value ? pf::wideToUtf8(p_value->text()) : "<none>";
  }
  static std::vector<std::wstring> names(std::list<AttributeView*> const& p_views) {
    std::vector<std::wstring> l_names;
    for (AttributeView const* l_view : p_views) l_names.push_back(l_view->a_attributeName);
    return l_names;
  }
  ViewCategory* root = nullptr;
};

}  // namespace

TEST(SplitPath, DropsEmptyPieces) {
  EXPECT_EQ(splitPath(L"a:b:c"), (Path{L"a", L"b", L"c"}));
  EXPECT_EQ(splitPath(L"a::b"), (Path{L"a", L"b"}));
  EXPECT_EQ(splitPath(L":a:"), (Path{L"a"}));
  EXPECT_EQ(splitPath(L"::"), Path{});
  EXPECT_EQ(splitPath(L""), Path{});
}

TEST(AttributeValueText, KindsAndEquality) {
  EXPECT_EQ(AttributeValue(AttributeValue::noValue).text(), L"(no value)");
  EXPECT_EQ(AttributeValue(AttributeValue::varies, L"x").text(), L"(varies)");
  EXPECT_EQ(AttributeValue(AttributeValue::error).text(), L"(error)");
  EXPECT_EQ(AttributeValue(AttributeValue::value, L"").text(), L"");
  EXPECT_EQ(*AttributeValue(AttributeValue::value, L"x").valueText(), L"x");
  EXPECT_FALSE(AttributeValue(AttributeValue::varies).valueText());
  // Two values of kind noValue are equal even if only one carries a text, while two of kind value
  // are compared by their text.
  EXPECT_EQ(AttributeValue(AttributeValue::noValue, L"a"), AttributeValue(AttributeValue::noValue));
  EXPECT_NE(AttributeValue(AttributeValue::value, L"a"),
            AttributeValue(AttributeValue::value, L"b"));
  // The cast makes a kind that text() has no wording for; it has to throw instead of returning a
  // misleading text.
  EXPECT_THROW(AttributeValue(static_cast<AttributeValue::Kind>(7)).text(), TW_error::TW_Exception);
}

TEST_F(AttributeTree, FilingOrderAndLookups) {
  // Pieces filed under their categories; a::b where a:b would be.
  struct Row {
    char const* name;
    std::wstring path;   // typed path
    std::wstring found;  // full name of the view found, "" for none
  };
  // The typed path and the declared name may differ in their colons: "Deep:d" splits into Deep and
  // d and finds the view declared as "Deep::d", whose full name keeps its own spelling. Rows with
  // an empty third field expect a null view.
  Row const l_rows[] = {
      {"NestedCategories", L"Deep:b:c", L"Deep:b:c"},
      {"DoubledColon", L"Deep:d", L"Deep::d"},
      {"DoubledColonTyped", L"::Deep::d", L"Deep::d"},
      {"Builtin", L"rhino:layer", L"rhino:layer"},
      {"SampleAttribute", L"Tag:prefix", L"Tag:prefix"},
      {"ProjectAttribute", L"Project:name", L"Project:name"},
      {"OnePieceFindsRootViewsOnly", L"code", L""},
      {"ACategoryIsNoView", L"Tag", L""},
      {"ACategoryPathIsNoView", L"Deep:b", L""},
      {"HiddenCategory", L"Internal:revision", L""},
      {"UnknownName", L"Tag:none", L""},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    AttributeView const* const l_view = view(l_row.path);
    EXPECT_EQ(l_view ? l_view->a_attributeName : L"", l_row.found);
    if (l_view) {
      // The short name is the last piece alone, for example "c" for "Deep:b:c".
      EXPECT_EQ(l_view->name(), splitPath(l_row.found).back());
    }
  }
  EXPECT_EQ(root->a_subCategories.count(L"Internal"), 0u);
  EXPECT_TRUE(root->a_attributes.empty());

  // Sub-categories are numbered in the order their first view was filed (views go in by
  // declaration index; the homonym Tag:code counts with the sample's later index), and listed
  // by name; a category's own views keep their filing order.
  std::vector<std::pair<std::wstring, unsigned>> l_created;
  // The second part of the map's value is the creation number. Walking the map gives the names in
  // character order, so "rhino" comes after "Zeta", as lower case sorts after upper case.
  for (auto const& l_sub : root->a_subCategories)
    l_created.emplace_back(l_sub.first, l_sub.second.second);
  EXPECT_EQ(l_created,
            (std::vector<std::pair<std::wstring, unsigned>>{
                {L"Deep", 1}, {L"Project", 4}, {L"Tag", 3}, {L"Zeta", 0}, {L"rhino", 2}}));
  // Deep's own view d precedes c, which lies in its sub-category b. Zeta's views stay as they were
  // filed (note, only, broken) and are not sorted by name.
  EXPECT_EQ(names(root->attributeViews()),
            (std::vector<std::wstring>{L"Deep::d", L"Deep:b:c", L"Project:name", L"Tag:code",
                                       L"Tag:count", L"Tag:length", L"Tag:material", L"Tag:label",
                                       L"Tag:prefix", L"Zeta:note", L"Zeta:only", L"Zeta:broken",
                                       L"rhino:object_ID", L"rhino:layer"}));

  // Homonyms of two populations: one view, the type of the first population by name.
  AttributeView const* const l_code = view(L"Tag:code");
  ASSERT_NE(l_code, nullptr);
  ASSERT_EQ(l_code->a_populations.size(), 2u);
  EXPECT_EQ(l_code->a_populations.front()->get_name(), L"Global");
  EXPECT_EQ(l_code->a_populations.back()->get_name(), L"Probe");
  // The probe declares the same name with an integer type, so this fails if the later population
  // overrides the type.
  EXPECT_EQ(l_code->a_type, attribute::sdk::Type::Get_Instance(L"string"));

  // Built once: the root stays.
  EXPECT_EQ(ViewCategory::Get_Root(), root);
  EXPECT_THROW(ViewCategory::Build(), TW_error::TW_Exception);
}

TEST_F(AttributeTree, MergedValuesOverObjects) {
  CRhinoObject* const l_plainX = doc().AddPointObject(ON_3dPoint(0, 0, 0));
  CRhinoObject* const l_plainY = doc().AddPointObject(ON_3dPoint(1, 0, 0));
  CRhinoObject* const l_bare = doc().AddPointObject(ON_3dPoint(2, 0, 0));
  CRhinoObject* const l_probe12 = addProbeObject(doc(), ON_3dPoint(3, 0, 0));
  CRhinoObject* const l_probeFail = addProbeObject(doc(), ON_3dPoint(4, 0, 0));
  setUserString(l_plainX, L"Tag:code", L"x");
  setUserString(l_plainY, L"Tag:code", L"y");
  setUserString(l_probe12, L"Tag:code", L"12");
  setUserString(l_probe12, L"Zeta:only", L"z");
  setUserString(l_probeFail, L"probe:fail", L"1");
  // Finds the object by its id, so that values are read from the one the document holds now and
  // not through the pointer returned on creation.
  auto live = [this](CRhinoObject* p) { return doc().LookupObject(p->Attributes().m_uuid); };

  struct Row {
    char const* name;
    std::wstring view;
    std::vector<CRhinoObject*> objects;
    std::string value;
    bool readOnly;
  };
  // Objects outside the attribute's populations are left out of the merge: for Zeta:only, the two
  // plain points drop out and the probe alone gives "z"; with nobody left there is no value at
  // all. Among the rest, equal values stay as they are and unequal ones give varies. Having no
  // value, or an error, counts as a state of its own: "x" beside a bare point is "(varies)", two
  // errors remain "(error)".
  Row const l_rows[] = {
      {"SameValueTwice", L"Tag:code", {l_plainX, l_plainX}, "x", false},
      {"TwoValues", L"Tag:code", {l_plainX, l_plainY}, "(varies)", false},
      {"ValueAndNoValue", L"Tag:code", {l_plainX, l_bare}, "(varies)", false},
      {"NoValueTwice", L"Tag:code", {l_bare, l_bare}, "(no value)", false},
      {"DefaultOfTheSample", L"Tag:prefix", {l_bare}, "P", false},
      {"ErrorTwice", L"Zeta:broken", {l_probeFail, l_probeFail}, "(error)", true},
      {"ErrorAndValue", L"Zeta:broken", {l_probeFail, l_probe12}, "(varies)", true},
      {"OutsideIgnored", L"Zeta:only", {l_plainX, l_probe12, l_bare}, "z", false},
      {"AllOutside", L"Zeta:only", {l_plainX, l_bare}, "<none>", false},
      {"SubPopulationWins", L"Tag:code", {l_probe12}, "12", false},
      {"ReadOnlyBuiltin", L"rhino:layer", {l_bare, l_plainX}, "Default", true},
      {"NoObjects", L"Tag:code", {}, "<none>", false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    AttributeView const* const l_view = view(l_row.view);
    ASSERT_NE(l_view, nullptr);
    AttributeView::Objects l_objects;
    for (CRhinoObject* l_object : l_row.objects) l_objects.push_back(live(l_object));
    AttributeView::Result const l_result = l_view->value(l_objects);
    EXPECT_EQ(text(l_result.a_value), l_row.value);
    // The flag does not depend on the merge: the broken attribute is read-only both when it yields
    // an error and when it varies.
    EXPECT_EQ(l_result.a_readOnly, l_row.readOnly);
  }
}

TEST_F(AttributeTree, WritesGoThroughEveryPopulationThatHoldsTheObject) {
  CRhinoObject* const l_probe = addProbeObject(doc(), ON_3dPoint(0, 0, 0));
  CRhinoObject* const l_plain = doc().AddPointObject(ON_3dPoint(1, 0, 0));
  AttributeView const* const l_code = view(L"Tag:code");
  ASSERT_NE(l_code, nullptr);
  auto stored = [this](CRhinoObject* p) {
    ON_wString l_text;
    doc().LookupObject(p->Attributes().m_uuid)->Attributes().GetUserString(L"Tag:code", l_text);
    return l_text.Std();
  };
  struct Row {
    char const* name;
    CRhinoObject* object;
    std::wstring text;
    bool written;
    std::wstring stored;
  };
  // The rows run in order on one document. With "abc" the call returns false because the probe
  // refuses it, and yet the global population has stored the text; "12" suits both and overwrites
  // it. The plain point is not in Probe, so no integer check applies there.
  Row const l_rows[] = {
      // The global string attribute takes "abc", the probe's integer one refuses it.
      {"RefusedByOnePopulation", l_probe, L"abc", false, L"abc"},
      {"TakenByBoth", l_probe, L"12", true, L"12"},
      {"OnlyTheGlobalOne", l_plain, L"abc", true, L"abc"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    CRhinoObject* const l_object = doc().LookupObject(l_row.object->Attributes().m_uuid);
    // The return value and the stored text are checked apart, since false means that some
    // population refused, not that nothing was written.
    EXPECT_EQ(l_code->setValue(l_object, l_row.text), l_row.written);
    EXPECT_EQ(stored(l_row.object), l_row.stored);
  }
  // Read-only attributes refuse.
  EXPECT_FALSE(
      view(L"rhino:object_ID")->setValue(doc().LookupObject(l_plain->Attributes().m_uuid), L"x"));
}

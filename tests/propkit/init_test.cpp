// The library before and during the first Type::Init (a program of its own: nothing else may
// initialise the types first).

#include <gtest/gtest.h>

#include "attribute/sdk/Enumeration.h"
#include "attribute/sdk/OperationType.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Quantities.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WidgetCreator.h"

using namespace attribute::sdk;

// Has to run before TakenBuiltInNameStopsInit, which leaves types registered in the process. The
// singleton guards are read directly because a call to Get_Instance could create the very object
// whose absence is checked.
TEST(PropkitLoad, StateRightAfterLoad) {
  EXPECT_EQ(CppType<double>::Get(), nullptr);
  EXPECT_EQ(CppType<int>::Get(), nullptr);
  EXPECT_EQ(CppType<std::wstring>::Get(), nullptr);
  EXPECT_EQ(CppType<Angle>::Get(), nullptr);
  EXPECT_EQ(CppType<Length>::Get(), nullptr);
  EXPECT_EQ(CppType<Mass>::Get(), nullptr);
  EXPECT_EQ(CppType<LineicMass>::Get(), nullptr);
  EXPECT_EQ(CppType<Pressure>::Get(), nullptr);
  EXPECT_TRUE(Type::Registry::Get_Instances().empty());
  EXPECT_TRUE(Population::Registry::Get_Instances().empty());
  EXPECT_EQ(GlobalPopulation::a_SingletonGuard.a_instance, nullptr);
  EXPECT_EQ(EditWidgetCreator::a_SingletonGuard.a_instance, nullptr);
  EXPECT_EQ(ComboCreatorCreator::a_SingletonGuard.a_instance, nullptr);
  // The label stereotype is the one entry that exists already. The calls below must return that
  // entry and not make a second one.
  ASSERT_EQ(Stereotype::Registry::Get_Instances().size(), 1u);
  LabelStereotype* l_label = LabelStereotype::Get_Instance();
  EXPECT_EQ(Stereotype::Registry::Get_Instances().begin()->second, l_label);
  EXPECT_EQ(LabelStereotype::Get_Instance(), l_label);
  EXPECT_EQ(LabelStereotype::a_SingletonGuard.a_instance, l_label);
}

// A local enumeration takes the name "length" before the built-in types are made, so Init throws
// when it reaches its own "length". What was registered up to then is not rolled back.
TEST(PropkitLoad, TakenBuiltInNameStopsInit) {
  Enumeration l_length(L"length", {L"short", L"long"});
  try {
    Type::Init();
    FAIL();
  } catch (instance::indexed_duplicate_key<Type, std::wstring> const& e) {
    EXPECT_EQ(e.id(), L"length");
  }
  // The types before "length" stay registered; the run-once flag stays clear.
  EXPECT_NE(CppType<double>::Get(), nullptr);
  EXPECT_NE(CppType<Angle>::Get(), nullptr);
  // Still null although Init was called: the exception came before a length type could be
  // installed, and the name still leads to the enumeration.
  EXPECT_EQ(CppType<Length>::Get(), nullptr);
  EXPECT_EQ(Type::Registry::Get_Instance(L"length"), &l_length);
  try {
    // Init starts again from the beginning. This time it trips over "double", which the first
    // attempt registered, so the reported name differs from the first one.
    Type::Init();
    FAIL();
  } catch (instance::indexed_duplicate_key<Type, std::wstring> const& e) {
    EXPECT_EQ(e.id(), L"double");
  }
}

// The objects of the library right after load (a program of its own: nothing may run before).

#include <gtest/gtest.h>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/ObjectCloner.h"
#include "attribute/sdk/ObjectsSorter.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Predicate.h"
#include "attribute/sdk/RelocatedAttribute.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/io/WithAttributeValues.h"
#include "attribute/sdk/spec/Parse.h"

using namespace attribute::sdk;

// The order of the checks matters: the first part only reads state, and the calls under "First
// uses" then change it. Moving a Get_Instance call up would create objects that the earlier checks
// expect to be absent.
TEST(PropkitLoadTime, ObjectsRightAfterLoad) {
  ASSERT_EQ(Stereotype::Registry::Get_Instances().size(), 1u);
  EXPECT_EQ(Stereotype::Registry::Get_Instances().begin()->first, L"label");
  EXPECT_TRUE(Population::Registry::Get_Instances().empty());
  EXPECT_TRUE(UdPopulation_Base::UdRegistry::Get_Instances().empty());
  EXPECT_TRUE(Category::Registry::Get_Instances().empty());
  EXPECT_TRUE(Type::Registry::Get_Instances().empty());
  EXPECT_TRUE(Predicate::Functor::Registry::Get_Instances().empty());
  EXPECT_TRUE(RelocatedAttribute<Project>::Registry::Get_Instances().empty());
  EXPECT_EQ(GlobalPopulation::a_SingletonGuard.a_instance, nullptr);
  EXPECT_EQ(LabelPrefixStereotype::a_SingletonGuard.a_instance, nullptr);
  // Unlike the label-prefix stereotype, this one is present without anyone having asked for it.
  EXPECT_NE(LabelStereotype::a_SingletonGuard.a_instance, nullptr);

  // One default sorter is in the chain, and the next check makes sure that it is a callable
  // function and not an empty wrapper.
  EXPECT_EQ(ObjectsSorter::Get_Chain().size(), 1u);
  EXPECT_TRUE(ObjectsSorter::Get_Chain().front());
  EXPECT_TRUE(ObjectCloner::a_Finisher);
  EXPECT_TRUE(BasicAttributeHolderClassId::Posted().empty());
  EXPECT_EQ(spec::Parse::Get_State(), 0);
  EXPECT_TRUE(spec::Parse::a_FilePath.empty());
  EXPECT_TRUE(::io::Configurable<spec::Parse>::Path().empty());
  EXPECT_EQ(spec::Parse::a_AttributeString, L"attribute");
  EXPECT_STREQ(::io::Configurable<spec::Parse>::a_OptionID, "attribute-specification-file");
  EXPECT_EQ(attribute::sdk::io::WithAttributeValues::a_Version, ::io::Version(1, 0));
  // No attribute has been declared by the mere loading of the library.
  EXPECT_EQ(Attribute::a_DeclarationCount, 0u);

  // First uses.
  LabelStereotype* const l_label = LabelStereotype::Get_Instance();
  EXPECT_EQ(LabelStereotype::Get_Instance(), l_label);
  // Creates the label-prefix stereotype on first use, which takes the registry from 1 entry to 2.
  LabelPrefixStereotype::Get_Instance();
  EXPECT_EQ(Stereotype::Registry::Get_Instances().size(), 2u);
  // Asking for a functor by name fills the registry, which was empty above, and adds only the one
  // asked for.
  Predicate::Functor::Get_Instance(L"lower-than");
  EXPECT_EQ(Predicate::Functor::Registry::Get_Instances().size(), 1u);
  // Later registrations must not replace the label instance that callers may already hold.
  EXPECT_EQ(LabelStereotype::Get_Instance(), l_label);
}

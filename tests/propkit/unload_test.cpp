// The attribute library loaded and released as the host does with the libraries of its plug-ins
// (this program does not link it); its load-time objects are destroyed when the program ends.

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "attribute/sdk/ObjectCloner.h"
#include "attribute/sdk/ObjectsSorter.h"

namespace {

template <class T>
T* symbol(void* p_library, char const* p_name) {
  return reinterpret_cast<T*>(dlsym(p_library, p_name));
}

}  // namespace

TEST(PropkitUnload, LoadUseAndUnloadTheLibrary) {
  void* const l_library = dlopen(PROPKIT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(l_library, nullptr) << dlerror();

  auto* const l_finisher = symbol<attribute::sdk::ObjectCloner::Finisher>(
      l_library, "_ZN9attribute3sdk12ObjectCloner10a_FinisherE");
  ASSERT_NE(l_finisher, nullptr);
  attribute::sdk::ObjectCloner::Clones l_clones;
  (*l_finisher)(l_clones);
  EXPECT_TRUE(l_clones.empty());
  auto* const l_chain = symbol<attribute::sdk::ObjectsSorter::Chain>(
      l_library, "_ZN9attribute3sdk13ObjectsSorter8a_SorterB5cxx11E");
  ASSERT_NE(l_chain, nullptr);
  EXPECT_EQ(l_chain->size(), 1u);

  // Objects created on first use: the types and "label-prefix".
  auto* const l_init = symbol<void()>(l_library, "_ZN9attribute3sdk4Type4InitEv");
  auto* const l_prefix =
      symbol<void*()>(l_library, "_ZN9attribute3sdk21LabelPrefixStereotype12Get_InstanceEv");
  ASSERT_NE(l_init, nullptr);
  ASSERT_NE(l_prefix, nullptr);
  l_init();
  EXPECT_NE(l_prefix(), nullptr);

  // The library's unique template statics keep it mapped until the process ends; its objects
  // are destroyed then, and the program must end cleanly.
  EXPECT_EQ(dlclose(l_library), 0) << dlerror();
}

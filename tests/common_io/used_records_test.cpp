// The records of a whole-model save and open: the items written once, and the read items
// found by key whether the kind hashes its keys or not, or hashes them all alike; the hash of
// texts.
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "common/io/UsedCatalogData.h"

namespace {
struct Ordered {};
struct Hashed {};
struct Colliding {};
// Every key in one probe run.
struct OneHash {
  std::size_t operator()(std::wstring const&) const { return 7; }
};
}  // namespace

namespace io {
template <>
struct UsedCatalogDataTraits<Ordered*> {
  typedef std::wstring key_type;
  typedef int definition_type;
  typedef int different_type;
};
template <>
struct UsedCatalogDataTraits<Hashed*> {
  typedef std::wstring key_type;
  typedef int definition_type;
  typedef int different_type;
  typedef io::TextHash hash_type;
};
template <>
struct UsedCatalogDataTraits<Colliding*> {
  typedef std::wstring key_type;
  typedef int definition_type;
  typedef int different_type;
  typedef OneHash hash_type;
};
}  // namespace io

namespace {

template <class T>
class UsedRecords : public ::testing::Test {};
typedef ::testing::Types<Ordered, Hashed, Colliding> Kinds;
TYPED_TEST_SUITE(UsedRecords, Kinds);

TYPED_TEST(UsedRecords, ReadItemsAreFoundByKey) {
  typedef io::UsedCatalogData<TypeParam*> Used;
  TypeParam l_items[30];
  auto l_data = std::make_unique<typename Used::ReadData>();
  EXPECT_EQ(l_data->findRead(L"id0"), nullptr);
  // More keys than the library's tables search one by one, sharing a long prefix.
  std::wstring const l_prefix(40, L'x');
  for (int l_i = 0; l_i < 30; ++l_i)
    l_data->a_read.emplace(l_prefix + std::to_wstring(l_i), &l_items[l_i]);
  for (int l_i = 29; l_i >= 0; --l_i) {
    SCOPED_TRACE(l_i);
    TypeParam* const* const l_found = l_data->findRead(l_prefix + std::to_wstring(l_i));
    ASSERT_NE(l_found, nullptr);
    EXPECT_EQ(*l_found, &l_items[l_i]);
    // Found again through the index.
    EXPECT_EQ(l_data->findRead(l_prefix + std::to_wstring(l_i)), l_found);
  }
  EXPECT_EQ(l_data->findRead(l_prefix), nullptr);
  l_data->a_read.emplace(l_prefix, &l_items[0]);
  ASSERT_NE(l_data->findRead(l_prefix), nullptr);
  // The value in the record is the one found.
  l_data->a_read[l_prefix + L"3"] = &l_items[4];
  EXPECT_EQ(*l_data->findRead(l_prefix + L"3"), &l_items[4]);
  // Recorded through addRead: found at once; a key already read keeps its item.
  l_data->addRead(L"new", &l_items[8]);
  ASSERT_NE(l_data->findRead(L"new"), nullptr);
  EXPECT_EQ(*l_data->findRead(L"new"), &l_items[8]);
  EXPECT_EQ(l_data->a_read.at(L"new"), &l_items[8]);
  l_data->addRead(L"new", &l_items[9]);
  l_data->addRead(l_prefix + L"2", &l_items[9]);
  EXPECT_EQ(*l_data->findRead(L"new"), &l_items[8]);
  EXPECT_EQ(*l_data->findRead(l_prefix + L"2"), &l_items[2]);
  l_data->a_read[L"new"] = &l_items[10];
  EXPECT_EQ(*l_data->findRead(L"new"), &l_items[10]);

  // A copy finds the items of its own record, once the first is gone.
  typename Used::ReadData l_copy(*l_data);
  l_data.reset();
  l_copy.a_read[l_prefix + L"5"] = &l_items[6];
  for (int l_i = 0; l_i < 30; ++l_i) {
    std::wstring const l_key = l_prefix + std::to_wstring(l_i);
    ASSERT_NE(l_copy.findRead(l_key), nullptr);
    EXPECT_EQ(*l_copy.findRead(l_key), l_copy.a_read.at(l_key));
  }
  typename Used::ReadData l_assigned;
  l_assigned.findRead(l_prefix + L"7");
  l_assigned = l_copy;
  EXPECT_EQ(*l_assigned.findRead(l_prefix + L"7"), &l_items[7]);
}

// Texts of every length to 40, and each with one character changed at each place: no two hash
// alike.
TEST(TextHash, TellsTextsApartByEachCharacterAndTheLength) {
  std::set<std::size_t> l_hashes;
  std::size_t l_texts = 0;
  for (std::size_t l_length = 0; l_length <= 40; ++l_length) {
    std::wstring const l_text(l_length, L'x');
    l_hashes.insert(io::TextHash()(l_text));
    ++l_texts;
    for (std::size_t l_at = 0; l_at < l_length; ++l_at) {
      std::wstring l_changed = l_text;
      l_changed[l_at] = L'y';
      l_hashes.insert(io::TextHash()(l_changed));
      ++l_texts;
    }
  }
  EXPECT_EQ(l_hashes.size(), l_texts);
}

TYPED_TEST(UsedRecords, AKeyIsWrittenFirstOncePerSave) {
  typedef io::UsedCatalogData<TypeParam*> Used;
  TypeParam l_item;
  EXPECT_FALSE(Used::FirstWrite(L"a", &l_item));  // outside a save
  Used::WrittenData().reset(new typename Used::WrittenMap);
  EXPECT_TRUE(Used::FirstWrite(L"a", &l_item));
  EXPECT_TRUE(Used::FirstWrite(L"b", &l_item));
  EXPECT_FALSE(Used::FirstWrite(L"a", &l_item));
  EXPECT_EQ(Used::WrittenData()->size(), 2u);
  Used::WrittenData().reset(new typename Used::WrittenMap);
  EXPECT_TRUE(Used::FirstWrite(L"a", &l_item));
  Used::WrittenData().reset();
  EXPECT_FALSE(Used::FirstWrite(L"a", &l_item));
}

// Enough keys sharing a long prefix for the record to grow several times: each is first once,
// before and after the growths.
TYPED_TEST(UsedRecords, ManyKeysAreEachWrittenFirstOnce) {
  typedef io::UsedCatalogData<TypeParam*> Used;
  TypeParam l_item;
  std::wstring const l_prefix(40, L'x');
  Used::WrittenData().reset(new typename Used::WrittenMap);
  for (int l_i = 0; l_i < 100; ++l_i) {
    SCOPED_TRACE(l_i);
    std::wstring const l_key = l_prefix + std::to_wstring(l_i);
    EXPECT_TRUE(Used::FirstWrite(l_key, &l_item));
    EXPECT_FALSE(Used::FirstWrite(l_key, &l_item));
  }
  for (int l_i = 0; l_i < 100; ++l_i)
    EXPECT_FALSE(Used::FirstWrite(l_prefix + std::to_wstring(l_i), &l_item)) << l_i;
  EXPECT_TRUE(Used::FirstWrite(l_prefix, &l_item));
  EXPECT_EQ(Used::WrittenData()->size(), 101u);
  Used::WrittenData().reset();
}

}  // namespace

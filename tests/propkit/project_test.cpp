// Attribute values of records and the project's binary form.

#include <gtest/gtest.h>

#include <platform/on.h>

#include "attribute/sdk/WithAttributeValues.h"
#include "common/io/BinaryArchive.h"

namespace project_test {

namespace io = ::io;

using namespace attribute::sdk;

namespace {

// The bytes are copied out of the local archive once the write has returned, so the caller gets
// the complete binary form and can shorten or reread it.
std::vector<unsigned char> written(Project const& p) {
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  l_out.write(p);
  return l_archive.bytes();
}

// Takes the bytes by value, so a test can feed the same image to several reads. Exceptions of the
// reader pass through to the caller.
void readInto(std::vector<unsigned char> p_bytes, Project& p) {
  pf::MemoryArchive l_archive(std::move(p_bytes));
  io::ReadBinaryArchive l_in(l_archive);
  io::Access::Read(l_in, p);
}

}  // namespace

TEST(PropkitValues, ByName) {
  WithAttributeValues l_record;
  EXPECT_THROW(l_record.get_attributeValue(L"x"), NoValue);
  l_record.set_attributeValue(L"x", L"1");
  l_record.set_attributeValue(L"x", L"2");
  l_record.set_attributeValue(L"empty", L"");
  EXPECT_EQ(l_record.get_attributeValue(L"x"), L"2");
  EXPECT_EQ(l_record.get_attributeValue(L"empty"), L"");
  // A plain try block instead of EXPECT_THROW, because the name carried by the exception is
  // checked too; FAIL catches the case where nothing is thrown.
  try {
    l_record.get_attributeValue(L"y");
    FAIL();
  } catch (NoValue const& e) {
    EXPECT_EQ(e.a_name, L"y");
  }
}

TEST(PropkitValues, ProjectIsOneObject) {
  EXPECT_EQ(Project::Get_Instance(), Project::Get_Instance());
}

// Reading replaces the whole set and merges nothing: "b" changes from "old" to "two", "a" appears,
// and "c", which was not written, is gone.
TEST(PropkitValues, ProjectReplacedByWhatWasRead) {
  Project l_written;
  l_written.set_attributeValue(L"a", L"1");
  l_written.set_attributeValue(L"b", L"two");
  Project l_project;
  l_project.set_attributeValue(L"b", L"old");
  l_project.set_attributeValue(L"c", L"3");
  readInto(written(l_written), l_project);
  EXPECT_EQ(l_project.get_attributeValues(), l_written.get_attributeValues());
}

TEST(PropkitValues, EmptyProjectWritesACountOfZero) {
  Project l_empty;
  auto const l_bytes = written(l_empty);
  Project l_project;
  l_project.set_attributeValue(L"c", L"3");
  readInto(l_bytes, l_project);
  EXPECT_TRUE(l_project.get_attributeValues().empty());
  pf::MemoryArchive l_archive(l_bytes);
  // Starts at a value other than zero, so a ReadSize that succeeds without storing anything would
  // be noticed.
  std::size_t l_count = 99;
  ASSERT_TRUE(l_archive.ReadSize(&l_count));
  EXPECT_EQ(l_count, 0u);
  // Nothing may follow the count: the form of an empty project is that single size.
  EXPECT_TRUE(l_archive.AtEnd());
}

TEST(PropkitValues, FailedReadKeepsTheValues) {
  Project l_written;
  l_written.set_attributeValue(L"a", L"1");
  l_written.set_attributeValue(L"b", L"2");
  auto l_bytes = written(l_written);
  // Three bytes short, the data ends before the last value is complete, so the read fails after it
  // has already seen good entries.
  l_bytes.resize(l_bytes.size() - 3);
  Project l_project;
  l_project.set_attributeValue(L"keep", L"me");
  EXPECT_THROW(readInto(l_bytes, l_project), io::ReadError);
  EXPECT_EQ(l_project.get_attributeValue(L"keep"), L"me");
  // Together with the line above, this excludes a half-done read: neither "a" nor "b" may have
  // slipped in beside "keep".
  EXPECT_EQ(l_project.get_attributeValues().size(), 1u);
}

TEST(PropkitValues, SaveWithNothingPosted) {
  EXPECT_TRUE(BasicAttributeHolderClassId::Posted().empty());
  BasicAttributeHolderClassId::Save();
  EXPECT_TRUE(BasicAttributeHolderClassId::Posted().empty());
}

}  // namespace project_test

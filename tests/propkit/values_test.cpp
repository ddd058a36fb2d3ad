// Attribute values in catalog XML and in model files.

#include <functional>
#include <vector>
#include "tests/support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

#include <platform/on/archive.h>

#include "attribute/sdk/io/WithAttributeValues.h"
#include "common/io/Chunk.h"
#include "common/xml/ParseError.h"
#include "spec_fixture.h"

namespace values_test {

namespace io = ::io;

using attribute::sdk::WithAttributeValues;
using Record = attribute::sdk::io::WithAttributeValues;
using Tree = Record::Tree;
using propkit2_test::assertionOf;

namespace {

using twtest::Bytes;
using twtest::readBack;
using twtest::written;

WithAttributeValues values(WithAttributeValues::Values const& p) {
  WithAttributeValues l_values;
  l_values.set_attributeValues(p);
  return l_values;
}

// The pairs go under <xmlattr>. The path separator is \x1F and not the default dot, so a name such
// as a.b stays one key instead of becoming two levels. Since put replaces an existing entry, a
// name given twice would keep its last value.
Tree attributeElement(std::vector<std::pair<std::wstring, std::wstring>> const& p_xmlAttributes) {
  Tree l_child;
  for (auto const& l_pair : p_xmlAttributes)
    l_child.put(Tree::path_type(L"<xmlattr>", L'\x1F') / Tree::path_type(l_pair.first, L'\x1F'),
                l_pair.second);
  return l_child;
}

// The pairs, written bare: count, then name and value of each.
Bytes barePairs(std::vector<std::pair<std::wstring, std::wstring>> const& p) {
  return written([&](io::WriteBinaryArchive& p_out) {
    p_out.write(static_cast<std::size_t>(p.size()));
    for (auto const& l_pair : p) {
      p_out.write(l_pair.first);
      p_out.write(l_pair.second);
    }
  });
}

// Writes the same count and pairs as barePairs, but inside a versioned chunk. The chunk object has
// to exist before the first write and live until after the last one, so it is a named local and
// not a temporary.
Bytes chunkOf(int p_major, int p_minor,
              std::vector<std::pair<std::wstring, std::wstring>> const& p) {
  return written([&](io::WriteBinaryArchive& p_out) {
    io::WriteChunk const l_chunk(p_out, io::Version(p_major, p_minor));
    p_out.write(static_cast<std::size_t>(p.size()));
    for (auto const& l_pair : p) {
      p_out.write(l_pair.first);
      p_out.write(l_pair.second);
    }
  });
}

}  // namespace

TEST(PropkitValueRecords, TreeFormRoundTripInCodeOrder) {
  // The names are given out of order. By character code they are B 66, Z 90, _ 95 and a 97, so the
  // underscore falls between capitals and small letters; an order that ignores letter case would
  // put a before B.
  WithAttributeValues const l_values =
      values({{L"a", L"1"}, {L"B", L""}, {L"_", L"u"}, {L"Z", L"z"}});
  Record const l_record(l_values);
  Tree l_tree = l_record.toTree();
  EXPECT_EQ(l_tree.data(), L"");
  std::vector<std::wstring> l_names;
  for (auto const& l_child : l_tree) {
    EXPECT_EQ(l_child.first, L"attribute");
    l_names.push_back(l_child.second.get<std::wstring>(Tree::path_type(L"<xmlattr>.name")));
  }
  EXPECT_EQ(l_names, (std::vector<std::wstring>{L"B", L"Z", L"_", L"a"}));
  l_tree.put(L"other", L"kept");
  // Constructing from a tree takes it by reference and consumes what it reads: the five children
  // here shrink to one. A record made this way has no object behind it, hence the null a_source
  // below.
  Record const l_read(l_tree);
  EXPECT_TRUE(l_read == l_values);
  EXPECT_EQ(l_read.a_source, nullptr);
  // Only the "attribute" children were taken.
  ASSERT_EQ(l_tree.size(), 1u);
  EXPECT_EQ(l_tree.front().first, L"other");
  EXPECT_EQ(static_cast<WithAttributeValues>(l_read).get_attributeValues(),
            l_values.get_attributeValues());
}

TEST(PropkitValueRecords, FirstOfTwoEqualNamesIsKeptAndBothAreRemoved) {
  Tree l_tree;
  l_tree.push_back(
      Tree::value_type(L"attribute", attributeElement({{L"name", L"n"}, {L"value", L"first"}})));
  l_tree.push_back(
      Tree::value_type(L"attribute", attributeElement({{L"name", L"n"}, {L"value", L"second"}})));
  // The first n is stored and the second does not replace it, yet both elements leave the tree, so
  // the repeated one is not left over for whoever reads the tree next.
  Record::Values const l_values = Record::ReadAttributeValues(l_tree);
  EXPECT_EQ(l_values, (Record::Values{{L"n", L"first"}}));
  EXPECT_TRUE(l_tree.empty());
  Tree l_empty;
  EXPECT_TRUE(Record::ReadAttributeValues(l_empty).empty());
}

TEST(PropkitValueRecords, BadAttributeElementsFail) {
  // Both name and value are required, and a further XML attribute is an error too. In the third
  // row the message lists unit alone, not the two fields that were recognised.
  struct Row {
    char const* name;
    std::vector<std::pair<std::wstring, std::wstring>> xmlAttributes;
    wchar_t const* message;
  } const l_rows[] = {
      {"no value", {{L"name", L"n"}}, L"Field not found : 'value'"},
      {"no name", {{L"value", L"v"}}, L"Field not found : 'name'"},
      {"extra",
       {{L"name", L"n"}, {L"value", L"v"}, {L"unit", L"mm"}},
       L"Unexpected fields:\n\t- unit"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Tree l_tree;
    l_tree.push_back(Tree::value_type(L"attribute", attributeElement(l_row.xmlAttributes)));
    try {
      Record::ReadAttributeValues(l_tree);
      ADD_FAILURE() << "no error";
    } catch (xml::ParseError const& l_error) {
      EXPECT_EQ(l_error.message(), l_row.message);
    }
  }
  Tree l_tree;
  // Here unit is a child element beside <xmlattr>, not an XML attribute. It ends in an assertion
  // instead of a ParseError, so it cannot be a row of the table above.
  Tree l_child = attributeElement({{L"name", L"n"}, {L"value", L"v"}});
  l_child.put(L"unit", L"mm");
  l_tree.push_back(Tree::value_type(L"attribute", l_child));
  EXPECT_EQ(assertionOf([&] { Record::ReadAttributeValues(l_tree); }), L"p.empty()");
}

TEST(PropkitValueRecords, ToTreeReadsTheSourceWriteTheCopy) {
  WithAttributeValues l_values = values({{L"n", L"old"}});
  Record const l_record(l_values);
  // The change comes after the record was built. toTree goes back to l_values and sees new, while
  // write and the comparison use the copy taken at construction and still see old. So l_values has
  // to outlive a record on which toTree is called.
  l_values.set_attributeValue(L"n", L"new");
  EXPECT_EQ(l_record.toTree().front().second.get<std::wstring>(L"<xmlattr>.value"), L"new");
  Bytes const l_bytes = written([&](io::WriteBinaryArchive& p) { l_record.write(p); });
  EXPECT_EQ(l_bytes, barePairs({{L"n", L"old"}}));
  EXPECT_FALSE(l_record == l_values);
}

TEST(PropkitValueRecords, BareFormClearsFirstAndKeepsTheLastOfRepeatedNames) {
  WithAttributeValues const l_values = values({{L"b", L"2"}, {L"a", L"1"}});
  Bytes const l_bytes = written([&](io::WriteBinaryArchive& p) { Record(l_values).write(p); });
  EXPECT_EQ(l_bytes, barePairs({{L"a", L"1"}, {L"b", L"2"}}));
  Record l_record;
  // This entry is not in the archive; it has to vanish, because read empties the record before
  // filling it.
  l_record.a_values[L"stale"] = L"x";
  readBack(l_bytes, [&](io::ReadBinaryArchive& p) { l_record.read(p); });
  EXPECT_TRUE(l_record == l_values);
  // With repeated names in the bare form a later pair overwrites an earlier one, so n ends as 2.
  // The tree and chunk forms keep the first, so the readers cannot share one insertion rule.
  readBack(barePairs({{L"n", L"1"}, {L"n", L"2"}}),
           [&](io::ReadBinaryArchive& p) { l_record.read(p); });
  EXPECT_EQ(l_record.a_values, (Record::Values{{L"n", L"2"}}));
  // An empty record still writes its count, so a reader finds a zero and not an empty archive.
  Bytes const l_none = written([&](io::WriteBinaryArchive& p) { Record().write(p); });
  EXPECT_EQ(l_none, barePairs({}));
}

TEST(PropkitValueRecords, ChunkFormAddsToTheRecordAndKeepsExistingNames) {
  WithAttributeValues const l_values = values({{L"n", L"2"}, {L"m", L"3"}});
  // Writing the object itself, and not a Record, gives the chunk form with version 1.0.
  Bytes const l_bytes = written([&](io::WriteBinaryArchive& p) { p.write(l_values); });
  EXPECT_EQ(l_bytes, chunkOf(1, 0, {{L"m", L"3"}, {L"n", L"2"}}));
  Record l_record;
  // Unlike the bare form, this read does not clear the record: n stays 1 although the chunk holds
  // 2, and m is added.
  l_record.a_values[L"n"] = L"1";
  readBack(l_bytes, [&](io::ReadBinaryArchive& p) { io::Access::Read(p, l_record); });
  EXPECT_EQ(l_record.a_values, (Record::Values{{L"m", L"3"}, {L"n", L"1"}}));
  Record l_twice;
  readBack(chunkOf(1, 0, {{L"n", L"1"}, {L"n", L"2"}}),
           [&](io::ReadBinaryArchive& p) { io::Access::Read(p, l_twice); });
  EXPECT_EQ(l_twice.a_values, (Record::Values{{L"n", L"1"}}));
}

TEST(PropkitValueRecords, ChunkOfAnotherVersionIsRefused) {
  // The version has to match exactly: a newer minor number is refused just like another major one.
  // The trace shows the three cases as 11, 9 and 20.
  for (auto const& l_version : {std::make_pair(1, 1), std::make_pair(0, 9), std::make_pair(2, 0)}) {
    SCOPED_TRACE(l_version.first * 10 + l_version.second);
    Bytes const l_bytes = chunkOf(l_version.first, l_version.second, {{L"n", L"1"}});
    pf::MemoryArchive l_archive(l_bytes);
    io::ReadBinaryArchive l_in(l_archive);
    Record l_record;
    EXPECT_EQ(assertionOf([&] { io::Access::Read(l_in, l_record); }), L"p_version == a_version");
    // The version is checked before a pair is stored, so a refused chunk leaves the record as it
    // was.
    EXPECT_TRUE(l_record.a_values.empty());
  }
}

TEST(PropkitValueRecords, EqualityIsExact) {
  Record const l_record(values({{L"Name", L"v"}}));
  EXPECT_TRUE(l_record == values({{L"Name", L"v"}}));
  EXPECT_FALSE(l_record == values({{L"name", L"v"}}));
  EXPECT_FALSE(l_record == values({{L"Name", L"w"}}));
  // A name with an empty value is still an entry, so it makes the two sides differ.
  EXPECT_FALSE(l_record == values({{L"Name", L"v"}, {L"other", L""}}));
}

}  // namespace values_test

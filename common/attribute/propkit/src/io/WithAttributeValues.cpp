/*
 * Turns a set of named attribute values into XML child elements or archive data and back. Building
 * from a tree removes the "attribute" children it reads, while building from an sdk object copies
 * its values and also keeps a pointer to it, which toTree needs later. Both archive routes share
 * writePairs and readPairs, so the layout is one count followed by name and value in turn; the
 * specialisations in namespace io also wrap it in a versioned chunk.
 */
#include "attribute/sdk/io/WithAttributeValues.h"

#include <algorithm>

#include "common/core/TW_error.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/Builder.h"

namespace attribute {
namespace sdk {
namespace io {

namespace {

typedef std::pair<std::wstring, std::wstring> Pair;

struct PairParameter {
  // The parser fills a_name and a_value in place, so both are registered here and create() is
  // meaningful only once parsing is done.
  explicit PairParameter(xml::AttributeParser& p_parser) {
    p_parser.add(L"name", a_name);
    p_parser.add(L"value", a_value);
  }
  Pair create(WithAttributeValues::Tree&) { return Pair(a_name, a_value); }
  std::wstring a_name;
  std::wstring a_value;
};

template <class Map>
void writePairs(::io::WriteBinaryArchive& p_out, Map const& p_values) {
  // The count is written as std::size_t because readPairs reads that same type back.
  p_out.write(static_cast<std::size_t>(p_values.size()));
  for (auto const& l_pair : p_values) {
    p_out.write(l_pair.first);
    p_out.write(l_pair.second);
  }
}

// Reads the pairs, each through the callback (name, value).
template <class F>
void readPairs(::io::ReadBinaryArchive& p_in, F p_take) {
  std::size_t l_count = 0;
  ::io::Access::Read(p_in, l_count);
  for (std::size_t l_index = 0; l_index < l_count; ++l_index) {
    std::wstring l_name;
    std::wstring l_value;
    p_in.read(l_name);
    p_in.read(l_value);
    p_take(l_name, l_value);
  }
}

}  // namespace

const ::io::Version WithAttributeValues::a_Version(1, 0);

WithAttributeValues::WithAttributeValues(Tree& p_tree)
    : a_values(ReadAttributeValues(p_tree)), a_source(nullptr) {}

// p_source is not owned and must outlive any call to toTree().
WithAttributeValues::WithAttributeValues(sdk::WithAttributeValues const& p_source)
    : a_values(p_source.get_attributeValues()), a_source(&p_source) {}

WithAttributeValues::Values WithAttributeValues::ReadAttributeValues(Tree& p_tree) {
  Values l_values;
  auto const l_isAttribute = [](Tree::value_type const& p) { return p.first == L"attribute"; };
  // Each erase ends l_it, so the search starts again from the front until no "attribute" child is
  // left; other children stay in p_tree.
  for (auto l_it = std::find_if(p_tree.begin(), p_tree.end(), l_isAttribute); l_it != p_tree.end();
       l_it = std::find_if(p_tree.begin(), p_tree.end(), l_isAttribute)) {
    Pair const l_pair = xml::build<PairParameter>(l_it->second);
    // emplace keeps the first value when a name occurs twice.
    l_values.emplace(l_pair.first, l_pair.second);
    p_tree.erase(l_it);
  }
  return l_values;
}

bool WithAttributeValues::operator==(sdk::WithAttributeValues const& p) const {
  return a_values == p.get_attributeValues();
}

WithAttributeValues::Tree WithAttributeValues::toTree() const {
  // An object built from a tree has no source and raises TW_Exception here.
  TW_ASSERT(a_source);
  Tree l_tree;
  for (auto const& l_pair : a_source->get_attributeValues()) {
    Tree l_child;
    xml::putAttribute(l_child, L"name", l_pair.first);
    xml::putAttribute(l_child, L"value", l_pair.second);
    l_tree.push_back(Tree::value_type(L"attribute", l_child));
  }
  return l_tree;
}

void WithAttributeValues::read(::io::ReadBinaryArchive& p_in) {
  a_values.clear();
  readPairs(p_in, [this](std::wstring const& p_name, std::wstring const& p_value) {
    // A repeated name ends with its last value here, unlike in the XML reader.
    a_values[p_name] = p_value;
  });
}

void WithAttributeValues::write(::io::WriteBinaryArchive& p_out) const {
  writePairs(p_out, a_values);
}

WithAttributeValues::operator sdk::WithAttributeValues() const {
  sdk::WithAttributeValues l_values;
  l_values.set_attributeValues(a_values);
  return l_values;
}

}  // namespace io
}  // namespace sdk
}  // namespace attribute

namespace io {

template <>
void WriteBinaryArchive::write<attribute::sdk::WithAttributeValues>(
    attribute::sdk::WithAttributeValues const& p) {
  WriteChunk l_chunk(*this, attribute::sdk::io::WithAttributeValues::a_Version);
  attribute::sdk::io::writePairs(*this, p.get_attributeValues());
}

template <>
void Access::Read<attribute::sdk::io::WithAttributeValues>(
    ReadBinaryArchive& p_in, attribute::sdk::io::WithAttributeValues& p) {
  ReadChunk l_chunk(p_in, attribute::sdk::io::WithAttributeValues::a_Version);
  attribute::sdk::io::readPairs(p_in,
                                [&p](std::wstring const& p_name, std::wstring const& p_value) {
                                  // Names already in p keep their values, since nothing is cleared
                                  // first.
                                  p.a_values.emplace(p_name, p_value);
                                });
}

}  // namespace io

#pragma once
// The file record of the attribute values that catalog records and document entries carry.
//
// Property-tree form: one child "attribute" per value, with exactly the XML attributes "name"
// and "value". Binary forms: the count (size field), then name and value of each pair in name
// order; bare (inside the caller's chunk, read with write/read) or in a chunk of its own of
// version 1.0 (WriteBinaryArchive::write<sdk::WithAttributeValues>, Access::Read<io::...>).

#include <map>
#include <string>

#include <boost/property_tree/ptree.hpp>

#include "attribute/sdk/WithAttributeValues.h"
#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"

namespace attribute {
namespace sdk {
namespace io {

struct WithAttributeValues {
  typedef std::map<std::wstring, std::wstring> Values;
  typedef boost::property_tree::wptree Tree;

  WithAttributeValues() : a_source(nullptr) {}
  // Takes the "attribute" children out of the tree (ReadAttributeValues).
  explicit WithAttributeValues(Tree& p_tree);
  // A copy of the values; toTree writes the source as it is when called.
  explicit WithAttributeValues(sdk::WithAttributeValues const& p_source);
  WithAttributeValues(WithAttributeValues const&) = default;
  WithAttributeValues& operator=(WithAttributeValues const&) = default;
  ~WithAttributeValues() = default;

  // Reads the "attribute" children from the front, removing each: "name" and "value"
  // required, nothing else (xml::ParseError), nothing inside (assertion "p.empty()"). A name
  // read twice keeps its first value. Other children and the data are left.
  static Values ReadAttributeValues(Tree& p_tree);

  // Same pairs, name for name and value for value.
  virtual bool operator==(sdk::WithAttributeValues const& p) const;
  // The source's values (assertion "a_source" without one).
  virtual Tree toTree() const;
  // The bare form: the values are cleared first; a name repeated ends with its last value.
  virtual void read(::io::ReadBinaryArchive& p_in);
  virtual void write(::io::WriteBinaryArchive& p_out) const;

  operator sdk::WithAttributeValues() const;

  static const ::io::Version a_Version;

  Values a_values;
  sdk::WithAttributeValues const* a_source;
};

}  // namespace io
}  // namespace sdk
}  // namespace attribute

namespace io {
// The chunk form of in-memory values.
template <>
void WriteBinaryArchive::write<attribute::sdk::WithAttributeValues>(
    attribute::sdk::WithAttributeValues const& p);
// The chunk form (version exactly 1.0); a name already in the record keeps its value.
template <>
void Access::Read<attribute::sdk::io::WithAttributeValues>(
    ReadBinaryArchive& p_in, attribute::sdk::io::WithAttributeValues& p);
}  // namespace io

/*
 * Keeps attribute values by name, holds the single Project, and moves its values to and from a
 * binary archive. Classes with changes to save are collected by Post and written together by Save.
 */
#include "attribute/sdk/WithAttributeValues.h"

namespace attribute {
namespace sdk {

std::wstring const& WithAttributeValues::get_attributeValue(std::wstring const& p_name) const {
  std::wstring const* const l_value = find_attributeValue(p_name);
  if (!l_value) throw NoValue(p_name);
  return *l_value;
}

// Returns null for a missing name, where get_attributeValue throws NoValue. The pointer leads into
// a_values and is not the caller's to delete.
std::wstring const* WithAttributeValues::find_attributeValue(std::wstring const& p_name) const {
  auto const l_it = a_values.find(p_name);
  return l_it == a_values.end() ? nullptr : &l_it->second;
}

void WithAttributeValues::set_attributeValue(std::wstring const& p_name,
                                             std::wstring const& p_value) {
  a_values[p_name] = p_value;
}

Project* Project::Get_Instance() {
  static Project* const l_project = new Project;
  return l_project;
}

std::set<BasicAttributeHolderClassId const*> BasicAttributeHolderClassId::a_PostedSave;

void BasicAttributeHolderClassId::Save() {
  // Being a set, a_PostedSave saves a class once however often it was posted. If a save throws,
  // the clear is not reached and the posts remain.
  for (BasicAttributeHolderClassId const* l_kind : a_PostedSave) l_kind->save();
  a_PostedSave.clear();
}

void BasicAttributeHolderClassId::Post(BasicAttributeHolderClassId const* p) {
  a_PostedSave.insert(p);
}

}  // namespace sdk
}  // namespace attribute

namespace io {

template <>
void WriteBinaryArchive::write<attribute::sdk::Project>(attribute::sdk::Project const& p) {
  attribute::sdk::WithAttributeValues::Values const l_values = p.get_attributeValues();
  // The count comes first because the reader needs it to know how many name and value pairs
  // follow.
  write(static_cast<std::size_t>(l_values.size()));
  for (auto const& l_entry : l_values) {
    write(l_entry.first);
    write(l_entry.second);
  }
}

template <>
void Access::Read<attribute::sdk::Project>(ReadBinaryArchive& p_in, attribute::sdk::Project& p) {
  std::size_t l_count = 0;
  Read(p_in, l_count);
  // Values are gathered apart, so a read that throws midway leaves the project as it was.
  attribute::sdk::WithAttributeValues::Values l_values;
  for (std::size_t l_index = 0; l_index < l_count; ++l_index) {
    std::wstring l_name;
    std::wstring l_value;
    Read(p_in, l_name);
    Read(p_in, l_value);
    l_values[l_name] = l_value;
  }
  p.set_attributeValues(l_values);
}

}  // namespace io

#pragma once
// Attribute values held by records (catalog components, pipes, curved pipes) and by the
// document as a whole (the project), and the holder kinds whose changed values must be saved.

#include <exception>
#include <map>
#include <set>
#include <string>

#include "common/core/Translation.h"
#include "common/instance/singleton.h"
#include "common/io/BinaryArchive.h"

namespace attribute {
namespace sdk {

// An object or record without a value for the attribute.
struct NoValue : public std::exception {
  explicit NoValue(std::wstring p_name) : a_name(std::move(p_name)) {}
  std::wstring a_name;
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<NoValue> const g_noValueText{
    [](NoValue const& p) { return L"No value for the attribute '" + p.a_name + L"'."; }};
}  // namespace detail

class WithAttributeValues {
 public:
  typedef std::map<std::wstring, std::wstring> Values;

  WithAttributeValues() = default;
  WithAttributeValues(WithAttributeValues const&) = default;
  WithAttributeValues& operator=(WithAttributeValues const&) = default;
  virtual ~WithAttributeValues() = default;

  // The value text; an absent name throws NoValue.
  std::wstring const& get_attributeValue(std::wstring const& p_name) const;
  // The value text, or null when the name is absent.
  std::wstring const* find_attributeValue(std::wstring const& p_name) const;
  // Sets the value, adding the entry if needed.
  void set_attributeValue(std::wstring const& p_name, std::wstring const& p_value);

  Values const& get_attributeValues() const { return a_values; }
  void set_attributeValues(Values const& p) { a_values = p; }

 protected:
  Values a_values;
};

// The values of the document as a whole; one per process.
struct Project : public WithAttributeValues {
  Project() = default;
  Project(Project const&) = default;
  Project& operator=(Project const&) = default;
  ~Project() override = default;

  // Built empty on the first call; never destroyed.
  static Project* Get_Instance();
};

// A kind of holder record whose changed values its owner must save.
class BasicAttributeHolderClassId {
 public:
  BasicAttributeHolderClassId() = default;
  BasicAttributeHolderClassId(BasicAttributeHolderClassId const&) = default;
  BasicAttributeHolderClassId& operator=(BasicAttributeHolderClassId const&) = default;

  // Writes the pending values of the records of this kind.
  virtual void save() const = 0;

  // Runs every posted save in order, then empties the set. A save that throws stops the walk
  // and leaves the set as it was.
  static void Save();
  // Posts a kind for saving (once).
  static void Post(BasicAttributeHolderClassId const* p);
  static std::set<BasicAttributeHolderClassId const*> const& Posted() { return a_PostedSave; }

 protected:
  ~BasicAttributeHolderClassId() = default;
  static std::set<BasicAttributeHolderClassId const*> a_PostedSave;
};

// The holder kind of record class R; at most one, created by the owner of the records.
template <class R>
class AttributeHolderClassId : public BasicAttributeHolderClassId,
                               public instance::singleton<AttributeHolderClassId<R>, 0> {
 public:
  ~AttributeHolderClassId() override = default;

 protected:
  AttributeHolderClassId() = default;
};

}  // namespace sdk
}  // namespace attribute

namespace io {
// Count (size field), then name and value of each entry in name order; no chunk.
template <>
void WriteBinaryArchive::write<attribute::sdk::Project>(attribute::sdk::Project const& p);
// Replaces the project's values once everything was read; a failure leaves them.
template <>
void Access::Read<attribute::sdk::Project>(ReadBinaryArchive& p_in, attribute::sdk::Project& p);
}  // namespace io

#pragma once
// The items of a record line: fixed texts and attribute values. Items are held by shared
// pointers made from their concrete class; a bound item is shared by the copies of its filter.
#include <ostream>
#include <string>
#include <vector>

#include <boost/format.hpp>
#include <boost/optional.hpp>

#include "extrafield/src/report/Header.h"

class CRhinoObject;

namespace attribute {
namespace sdk {
class Attribute;
class Population;
}  // namespace sdk
}  // namespace attribute

namespace extrafields {
namespace report {

class Repeated {
 public:
  // Appends the item's text for the object.
  virtual void evaluate(CRhinoObject const* p_object, std::wstring& p_text) const = 0;
  // A description of the item.
  virtual void print(std::wostream& p_out) const = 0;
  // Resolves what the item needs from the population.
  virtual void bind(attribute::sdk::Population const* p_population) = 0;
  // Writes the text at p_position of a record's texts and moves p_position past it.
  virtual void write(std::wostream& p_out,
                     std::vector<std::wstring>::const_iterator& p_position) const = 0;

 protected:
  Repeated() = default;
  Repeated(Repeated const&) = default;
  Repeated& operator=(Repeated const&) = default;
  ~Repeated() = default;
};

class RepeatedString final : public Repeated {
 public:
  explicit RepeatedString(std::wstring p_text) : a_text(std::move(p_text)) {}

  void evaluate(CRhinoObject const* p_object, std::wstring& p_text) const override;
  void print(std::wostream& p_out) const override;
  void bind(attribute::sdk::Population const* p_population) override;
  void write(std::wostream& p_out,
             std::vector<std::wstring>::const_iterator& p_position) const override;

  std::wstring a_text;
};

class RepeatedAttribute final : public Repeated {
 public:
  explicit RepeatedAttribute(Attribute const& p_attribute);

  // The value formatted with a copy of the format, else the plain value text. NoValue passes;
  // any other failure to read or format the value is a RecordError naming the object and the
  // directive's line.
  void evaluate(CRhinoObject const* p_object, std::wstring& p_text) const override;
  // "$attribute(" name ")" and the bound attribute's name (unbound: the pointer value).
  void print(std::wostream& p_out) const override;
  // Finds the attribute in the population or above it (assertion "!a_attr" when bound twice);
  // none is Error "Attribute '" name "' not found in population '" population "'.".
  void bind(attribute::sdk::Population const* p_population) override;
  void write(std::wostream& p_out,
             std::vector<std::wstring>::const_iterator& p_position) const override;

  attribute::sdk::Attribute const* a_attr = nullptr;
  std::wstring a_name;
  boost::optional<boost::wformat> a_format;
  Position a_position;
};

// Rethrown from a catch block while the record of p_object is made: NoValue and RecordError
// pass, a failure to read or format a value becomes a RecordError for the line of p_position,
// anything else passes.
[[noreturn]] void rethrowForRecord(CRhinoObject const* p_object, Position const& p_position);

}  // namespace report
}  // namespace extrafields

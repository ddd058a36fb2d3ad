#pragma once
// The parts of a template that the parser builds and the filters keep: headers and footers,
// sort keys, groups, computed attributes, attribute items and populations. Each directive part
// keeps the place of its directive, for the errors that binding and reports raise.
#include <list>
#include <string>

#include <boost/format.hpp>
#include <boost/optional.hpp>

#include "attribute/sdk/io/Formula.h"
#include "extrafield/src/report/Error.h"

namespace attribute {
namespace sdk {
class Population;
}  // namespace sdk
}  // namespace attribute

namespace extrafields {
namespace report {

struct Sort {
  std::wstring a_attribute;
  bool a_ascending = true;
  Position a_position;
};

struct Group {
  std::wstring a_attribute;
  Position a_position;
};

struct ComputedAttribute {
  std::wstring a_name;
  attribute::sdk::io::Formula a_formula;
  Position a_position;
};

struct Header {
  // The header's texts joined in template order.
  std::wstring a_text;
  boost::optional<std::wstring> a_extension;
  std::list<Sort> a_sort;
  std::list<Group> a_group;
  std::list<ComputedAttribute> a_compute;

  void push_back(std::wstring const& p) { a_text += p; }
  void push_back(Sort const& p) { a_sort.push_back(p); }
  void push_back(Group const& p) { a_group.push_back(p); }
  void push_back(ComputedAttribute const& p) { a_compute.push_back(p); }
  void setExtension(std::wstring const& p) { a_extension = p; }
};

struct Footer {
  std::wstring a_text;

  void push_back(std::wstring const& p) { a_text += p; }
};

// An attribute directive: the name and the optional format of its values.
struct Attribute {
  Attribute() = default;
  Attribute(std::wstring p_name, Position const& p_position)
      : a_name(std::move(p_name)), a_position(p_position) {}

  std::wstring a_name;
  boost::optional<boost::wformat> a_format;
  Position a_position;
};

// A population directive: the registered population of that name. A name that no population
// has throws Error "Population '" name "' not found.".
struct Population {
  Population() = default;
  Population(std::wstring const& p_name, Position const& p_position);

  attribute::sdk::Population* a_impl = nullptr;
};

}  // namespace report
}  // namespace extrafields

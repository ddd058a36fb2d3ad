#pragma once
// The rows of the attribute tree. A view stands for every attribute of one full name across the
// populations that declare it: it reads the merged value of a list of objects and writes one
// value through every population that holds an object. Views and categories live as long as
// the tree (until the plug-in is unloaded); callers may keep pointers to them.
#include <list>
#include <string>

#include <boost/optional.hpp>

#include "extrafield/src/AttributeValue.h"

class CRhinoObject;

namespace attribute {
namespace sdk {
class Attribute;
class Population;
class Type;
}  // namespace sdk
}  // namespace attribute

namespace extrafields {

// The pieces of a full attribute name, cut at every ':' (empty pieces dropped): a:b:c and
// a::b:c both give a, b, c.
typedef std::list<std::wstring> Path;
Path splitPath(std::wstring const& p_name);

// A node of the tree: its short name, which holds no ':' (else the assertion
// "a_name.find (L':') == std::wstring::npos").
class TreeNode {
 public:
  explicit TreeNode(std::wstring const& p_name);
  TreeNode(TreeNode const&) = delete;
  TreeNode& operator=(TreeNode const&) = delete;
  virtual ~TreeNode();

  std::wstring const& name() const { return a_name; }

 protected:
  std::wstring a_name;
};

class AttributeView : public TreeNode {
 public:
  typedef std::list<CRhinoObject const*> Objects;

  struct Result {
    // Empty when no object lies in a population of the view.
    boost::optional<AttributeValue> a_value;
    // The attribute that applies to the last object counted is not writable.
    bool a_readOnly = false;
  };

  // The view the attribute creates: its short name, type, full name and population.
  explicit AttributeView(attribute::sdk::Attribute const* p_attribute);

  // The merged value over the objects, in order: each object counts through the most specific
  // of the view's populations that holds it and answers the name (none: the object is
  // skipped); a value gives the kind value, attribute::sdk::NoValue the kind noValue,
  // attribute::sdk::Attribute::ValueReadError and attribute::sdk::MissingHolder the kind error;
  // disagreeing objects give varies. Two unrelated populations holding one object are the
  // assertion "0".
  Result value(Objects const& p_objects) const;
  // Writes the text through every population of the view that holds the object, in order;
  // false when the type refuses the text or a write fails (the other populations are still
  // written).
  bool setValue(CRhinoObject* p_object, std::wstring const& p_text) const;

  attribute::sdk::Type const* a_type;
  std::wstring a_attributeName;
  std::list<attribute::sdk::Population const*> a_populations;
};

}  // namespace extrafields

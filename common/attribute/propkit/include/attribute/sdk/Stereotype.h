#pragma once
// Stereotypes: named roles that attributes take, so that code finds the attribute playing a
// role for an object without knowing its name. "label" exists from load; "label-prefix" is
// built on first use.

#include <map>
#include <string>

#include "common/instance/indexed.h"
#include "common/instance/singleton.h"

class CRhinoObject;

namespace attribute {
namespace sdk {

class Attribute;
class Population;

class Stereotype : public instance::indexed<Stereotype, std::wstring, 1, 0> {
 public:
  typedef instance::common_indexed<Stereotype, std::wstring, 1, 0, 1> Registry;

  ~Stereotype() override = default;
  // Records an attribute that takes this role.
  virtual void declare(Attribute const* p_attribute) = 0;
  // Forgets an attribute that is being destroyed.
  virtual void withdraw(Attribute const* p_attribute);

  std::wstring const& get_name() const { return id(); }

 protected:
  // Registers the name; a taken one throws instance::indexed_duplicate_key.
  explicit Stereotype(std::wstring const& p_name)
      : instance::indexed<Stereotype, std::wstring, 1, 0>(p_name) {}
};

// At most one attribute per population; an object gets the attribute of the most specific
// population that contains it.
class AttrByPopStereotype : public Stereotype {
 public:
  typedef std::map<Population const*, Attribute const*> Map;

  ~AttrByPopStereotype() override;
  // The attribute's population now maps to it (replacing an earlier one).
  void declare(Attribute const* p_attribute) override;
  void withdraw(Attribute const* p_attribute) override;
  // The attribute of the role for the object, or null.
  Attribute const* get_attr(CRhinoObject const* p_object) const;

  Map const& get_map() const { return a_map; }

 protected:
  explicit AttrByPopStereotype(std::wstring const& p_name) : Stereotype(p_name) {}

 private:
  Map a_map;
};

class LabelStereotype : public AttrByPopStereotype, public instance::singleton<LabelStereotype, 1> {
 public:
  LabelStereotype();
  ~LabelStereotype() override;

  static LabelStereotype* Get_Instance();
  static Attribute const* Get_attr(CRhinoObject const* p_object);
  using instance::singleton<LabelStereotype, 1>::a_SingletonGuard;
};

class LabelPrefixStereotype : public AttrByPopStereotype,
                              public instance::singleton<LabelPrefixStereotype, 1> {
 public:
  LabelPrefixStereotype();
  ~LabelPrefixStereotype() override;

  static LabelPrefixStereotype* Get_Instance();
  static Attribute const* Get_attr(CRhinoObject const* p_object);
  using instance::singleton<LabelPrefixStereotype, 1>::a_SingletonGuard;
};

}  // namespace sdk
}  // namespace attribute

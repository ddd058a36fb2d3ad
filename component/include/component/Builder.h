#pragma once
// component::Builder: a rule that makes catalog components (the tapping component of a pipe
// class, for instance). Builders are registered under their name for their whole life; a
// component made by one records it as its automatic builder, and models store that reference.
//
// Builder names that a model referred to but that are not registered are collected with
// Add_Missing until the reader reports them (Get_Missing) and empties the set.

#include <list>
#include <set>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "aster/Aster.h"
#include "common/instance/common_indexed.h"
#include "common/io/BinaryArchive.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"

namespace hostkit {
class Doc;
}

namespace component {

class Component;

class Builder : public instance::common_indexed<Builder, std::wstring, 0, 0, 1> {
  typedef instance::common_indexed<Builder, std::wstring, 0, 0, 1> Registry;

 public:
  typedef std::list<nominalSize::Key> Nds;

  ~Builder() override = default;

  // The component of those keys and aster, taken from its family when it exists, else built
  // into the document (*p_built is then set to true), named p_name when new.
  virtual Component* build(Nds const& p_nds, boost::shared_ptr<aster::Aster> const& p_aster,
                           hostkit::Doc& p_doc, bool* p_built,
                           std::wstring const& p_name) const = 0;
  // The coordinates of the ports of that component in its aster, in branch order.
  virtual std::vector<double> coordinates(Nds const& p_nds,
                                          boost::shared_ptr<aster::Aster> const& p_aster) const = 0;
  // Builds every component the builder can make.
  virtual void buildAll(hostkit::Doc& p_doc) const = 0;
  // The key lists, made of keys of the set, for which the builder can make a component.
  virtual std::list<Nds> availableKeys(boost::shared_ptr<aster::Aster> const& p_aster,
                                       std::set<nominalSize::Key> const& p_keys) const = 0;
  // As build, for the keys and aster of the port circles of a placed component, after a test
  // of the circles.
  virtual Component* buildFromCircles(std::list<nominalSize::Circle> const& p_circles,
                                      hostkit::Doc& p_doc, bool* p_built,
                                      std::wstring const& p_name) const = 0;

  static void Add_Missing(std::wstring const& p_name) { a_Missing.insert(p_name); }
  static void Clear_Missing() { a_Missing.clear(); }
  static std::set<std::wstring> const& Get_Missing() { return a_Missing; }

 protected:
  // Registers the builder; a taken name throws instance::indexed_duplicate_key.
  explicit Builder(std::wstring const& p_name) : Registry(p_name) {}

 private:
  static std::set<std::wstring> a_Missing;
};

}  // namespace component

namespace io {
// A builder reference: a bool (not null), then the builder's name. Reading sets the target to
// null first and looks the name up (instance::detail::indexed_lookup_failure for an unknown
// one; the target stays null).
template <>
void WriteBinaryArchive::write<component::Builder const*>(component::Builder const* const& p);
template <>
void Access::Read<component::Builder const*>(ReadBinaryArchive& p_in, component::Builder const*& p);
}  // namespace io

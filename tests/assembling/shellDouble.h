#pragma once
// A stand-in for what the plug-in shell gives the link library: two owner classes (elements
// and labels), three link classes with their class ids and attach callbacks, the paste and
// undo flags, and the object lookup and identifier function of the document callbacks.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <platform/on/uuid.h>

#include "assembling/Assemblable.h"
#include "assembling/ConcreteObjectLink.h"
#include "assembling/LinkWithFields.h"
#include "assembling/Links.h"
#include "assembling/ObjectLinkClassId.h"
#include "common/io/Chunk.h"

namespace linktest {

class Element;
class Label;

// An element's end towards another element, with a field of its own.
class CircleLink : public assembling::LinkWithFields<CircleLink, Element, Element> {
 public:
  CircleLink() = default;
  explicit CircleLink(double p_diameter) : a_diameter(p_diameter) {}

  void writeFields(io::WriteBinaryArchive& p_out) const { p_out.write(a_diameter); }
  void readFields(io::ReadBinaryArchive& p_in) { p_in.read(a_diameter); }

  double a_diameter = 0.;
};

// An element's end towards its label, and the label's end towards its element.
using ElementToLabel = assembling::ConcreteObjectLink<Element, Label>;
using LabelToElement = assembling::ConcreteObjectLink<Label, Element>;

class Element : public assembling::Assemblable {
 public:
  explicit Element(std::string p_name = "") : a_name(std::move(p_name)) {}
  Element(Element const& p) : assembling::Assemblable(), a_name(p.a_name + "'") {
    assembling::Assemblable::operator=(p);
  }
  Element& operator=(Element const&) = default;

  CircleLink* addCircle(double p_diameter) {
    auto* l_link = new CircleLink(p_diameter);
    l_link->attachTo(this);
    return l_link;
  }
  ElementToLabel* addLabelEnd() {
    auto* l_link = new ElementToLabel;
    l_link->attachTo(this);
    return l_link;
  }
  CircleLink* circle(int p_index) const { return dynamic_cast<CircleLink*>(getLink(p_index)); }

  std::string a_name;
  // What the attach callbacks reported, in order.
  std::vector<assembling::ObjectLink*> a_attached;
};

class Label : public assembling::Assemblable {
 public:
  Label() = default;
  Label(Label const& p) : assembling::Assemblable() { assembling::Assemblable::operator=(p); }

  LabelToElement* addElementEnd() {
    auto* l_link = new LabelToElement;
    l_link->attachTo(this);
    return l_link;
  }

  LabelToElement* a_link = nullptr;
};

// The class ids and callbacks, as the shell makes them at load (ids 3, 2 and 1).
struct LinkClasses {
  LinkClasses();
  ~LinkClasses();
  assembling::ConcreteObjectLinkClassId<CircleLink> a_circle{3};
  assembling::ConcreteObjectLinkClassId<ElementToLabel> a_elementToLabel{2};
  assembling::ConcreteObjectLinkClassId<LabelToElement> a_labelToElement{1};
};

// The shell's flags and the document's objects by identifier.
class ShellDouble {
 public:
  ShellDouble();
  ~ShellDouble();

  // Gives the object an identifier (made from p_n).
  void name(assembling::Assemblable* p, unsigned p_n);
  ON_UUID idOf(assembling::Assemblable* p) const;
  assembling::Assemblable* find(ON_UUID const& p_id) const;

  std::function<ON_UUID(assembling::Assemblable*)> idFunction() const {
    return [this](assembling::Assemblable* p) { return idOf(p); };
  }
  std::function<assembling::Assemblable*(ON_UUID const&)> lookup() const {
    return [this](ON_UUID const& p_id) { return find(p_id); };
  }

  bool a_pasting = false;
  bool a_undoRequested = false;

 private:
  std::map<assembling::Assemblable*, ON_UUID> a_ids;
};

ON_UUID uuid(unsigned p_n);

}  // namespace linktest

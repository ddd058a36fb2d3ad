/*
 * Puts the link library's process-wide state into a known condition for a test and keeps a table
 * of identifiers for objects. One class routes the attach callbacks into the owner they are called
 * for; the other empties the library's registries and installs predicates that read its own flags.
 * Each destructor puts null where its constructor installed a callback, so both objects have to
 * live while links are attached or pasted.
 */
#include "shellDouble.h"

#include <iterator>
#include <stdexcept>

namespace linktest {

LinkClasses::LinkClasses() {
  CircleLink::a_AttachCallback = [](Element* p_owner,
                                    assembling::ConcreteObjectLink<Element, Element>* p) {
    p_owner->a_attached.push_back(p);
  };
  ElementToLabel::a_AttachCallback = [](Element* p_owner, ElementToLabel* p) {
    p_owner->a_attached.push_back(p);
  };
  LabelToElement::a_AttachCallback = [](Label* p_owner, LabelToElement* p) { p_owner->a_link = p; };
}

LinkClasses::~LinkClasses() {
  CircleLink::a_AttachCallback = nullptr;
  ElementToLabel::a_AttachCallback = nullptr;
  LabelToElement::a_AttachCallback = nullptr;
}

ShellDouble::ShellDouble() {
  assembling::clearManipulated();
  assembling::clearRegisteredLinks();
  assembling::clearPendingLinks();
  assembling::clearDuplicatedIds();
  assembling::clearCloneIndex();
  assembling::Manipulation::Set_Recording(true);
  // The predicate captures this, so it sees later changes of the flag and must not outlast the
  // object.
  assembling::CopyPaste::Set_PastingPredicate([this] { return a_pasting; });
  assembling::Manipulation::Set_UndoPredicate([this] { return a_undoRequested; });
}

ShellDouble::~ShellDouble() {
  assembling::CopyPaste::Set_PastingPredicate(nullptr);
  assembling::Manipulation::Set_UndoPredicate(nullptr);
}

void ShellDouble::name(assembling::Assemblable* p, unsigned p_n) {
  // An identifier names one object: the one named last.
  for (auto l_it = a_ids.begin(); l_it != a_ids.end();)
    l_it = l_it->second == uuid(p_n) ? a_ids.erase(l_it) : std::next(l_it);
  a_ids[p] = uuid(p_n);
}

ON_UUID ShellDouble::idOf(assembling::Assemblable* p) const {
  auto l_it = a_ids.find(p);
  if (l_it == a_ids.end()) throw std::logic_error("object without identifier");
  return l_it->second;
}

assembling::Assemblable* ShellDouble::find(ON_UUID const& p_id) const {
  for (auto const& l_pair : a_ids)
    if (l_pair.second == p_id) return l_pair.first;
  return nullptr;
}

ON_UUID uuid(unsigned p_n) {
  // Distinct numbers give distinct identifiers: uuid(3) starts with 0x7A550003.
  ON_UUID l_id = {0x7A550000u + p_n, 0x0102, 0x0304, {5, 6, 7, 8, 9, 10, 11, 12}};
  return l_id;
}

}  // namespace linktest

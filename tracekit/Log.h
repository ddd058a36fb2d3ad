#pragma once
// Small logging types kept for callers of the library's interface.
#include <list>
#include <string>

namespace logging {

class Element {
 public:
  Element() = default;
  Element(Element const&) = default;
  Element& operator=(Element const&) = default;
  virtual ~Element();

  void* a_Data = nullptr;
  std::string a_Name;
};

// A node refers to entries it does not own: destroying it frees the list cells only.
class Node : public Element {
 public:
  std::string const& get_className() const { return a_ClassName; }
  void set_className(std::string const& p_name) { a_ClassName = p_name; }

  std::list<Element*> a_Attributes;
  std::list<Element*> a_Children;

 private:
  std::string a_ClassName;
};

}  // namespace logging

class Log {
 public:
  Log() = default;
  Log(Log const&) = default;
  Log& operator=(Log const& p_other);
};

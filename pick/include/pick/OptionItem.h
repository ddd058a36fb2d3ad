#pragma once
// The base of every command option a picker offers: it knows its label, registers itself with
// the picker's host getter, remembers the option index the host gave it and reacts when the
// designer chooses it. Items are owned by their pickers (often as members) and must stay alive
// while attached; the destructor is not virtual (items are destroyed as their concrete class).

#include <string>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>

namespace pick {

class PointPicker;

class OptionItem : boost::noncopyable {
 public:
  typedef boost::function<void()> Callback;

  OptionItem(Callback p_callback, std::wstring const& p_label);
  // A callback that does nothing.
  explicit OptionItem(std::wstring const& p_label);

  // The designer chose the option: calls the callback (an empty one raises
  // boost::bad_function_call). Subclasses first read the chosen value.
  virtual void update();
  // Adds the option to the owner's host getter; the host option index, 0 when refused.
  virtual int addOption(PointPicker* p_owner) = 0;

  // Records the owner ("a_owner"), adds the option ("a_index") and files the item under its
  // index in the owner's options; an index already filed keeps its earlier item.
  void attachTo(PointPicker* p_owner);

  PointPicker* owner() const { return a_owner; }
  std::wstring const& label() const { return a_label; }
  int index() const { return a_index; }

 protected:
  ~OptionItem();
  Callback const& callback() const { return a_callback; }
  void setCallback(Callback const& p_callback) { a_callback = p_callback; }

  PointPicker* a_owner;
  std::wstring a_label;
  int a_index;

 private:
  Callback a_callback;
};

}  // namespace pick

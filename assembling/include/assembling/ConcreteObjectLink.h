#pragma once
// assembling::ConcreteObjectLink<Owner, Opposite>: the link ends of one class, owned by an Owner
// and linked to ends owned by an Opposite, whose class is ConcreteObjectLink<Opposite, Owner>.
//
// Its data is a chunk of version 1.0 holding ObjectLink's empty data chunk; reading requires
// both versions to be exactly 1.0. A class with fields of its own derives from
// assembling::LinkWithFields (assembling/LinkWithFields.h), which writes this data first in a
// chunk of the class's own version, then the fields. a_AttachCallback tells the owner its typed
// end whenever an end is attached.

#include <cstddef>
#include <functional>
#include <typeinfo>

#include "assembling/Assemblable.h"
#include "assembling/ObjectLink.h"
#include "assembling/ObjectLinkClassId.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"

namespace assembling {

namespace detail {

// p as a T (a dynamic_cast), answered without walking the class tree again when p is of the
// class met last and at the same place in its object: the ends of the objects of a model are
// attached to owners of a few classes, one after another.
template <class T>
T* ownerAs(Assemblable* p) {
  if (!p) return nullptr;
  struct Last {
    std::type_info const* a_type = nullptr;
    std::ptrdiff_t a_fromTop = 0;  // p from the start of its object
    std::ptrdiff_t a_shift = 0;    // the T from p
    bool a_none = false;           // p is no T
  };
  static Last s_last;
  char* const l_at = reinterpret_cast<char*>(p);
  std::type_info const* const l_type = &typeid(*p);
  std::ptrdiff_t const l_fromTop = l_at - static_cast<char*>(dynamic_cast<void*>(p));
  if (l_type == s_last.a_type && l_fromTop == s_last.a_fromTop)
    return s_last.a_none ? nullptr : reinterpret_cast<T*>(l_at + s_last.a_shift);
  T* const l_result = dynamic_cast<T*>(p);
  s_last.a_type = l_type;
  s_last.a_fromTop = l_fromTop;
  s_last.a_none = !l_result;
  s_last.a_shift = l_result ? reinterpret_cast<char*>(l_result) - l_at : 0;
  return l_result;
}

}  // namespace detail

template <class Owner, class Opposite>
class ConcreteObjectLink : public ObjectLink {
 public:
  using OppositeLink = ConcreteObjectLink<Opposite, Owner>;
  using AttachCallback = std::function<void(Owner*, ConcreteObjectLink*)>;

  // Called by attachTo with the owner and the end; an unset callback throws
  // std::bad_function_call.
  static AttachCallback a_AttachCallback;

  ConcreteObjectLink() = default;

  ObjectLink* clone() const override { return cloneAs(*this); }

  void attachTo(Assemblable* p) override {
    set_assemblable(p);
    p->addLink(this);
    a_AttachCallback(get_assemblable(), this);
  }

  ObjectLinkClassId const* classId() const override { return Get_ClassId(); }

  void read(io::ReadBinaryArchive& p_in) override {
    io::ReadChunk l_chunk(p_in, io::Version(1, 0));
    ObjectLink::read(p_in);
  }
  void writeData(io::WriteBinaryArchive& p_out) const override {
    io::WriteChunk l_chunk(p_out, io::Version(1, 0));
    ObjectLink::writeData(p_out);
  }

  // The owner as an Owner; null when unattached or owned by another class.
  Owner* get_assemblable() const { return detail::ownerAs<Owner>(owner()); }
  // The opposite, null when unlinked; assertion "l_return" when it is of another class.
  OppositeLink* get_opposite() const {
    if (!isLinked()) return nullptr;
    OppositeLink* l_return = dynamic_cast<OppositeLink*>(ObjectLink::get_opposite());
    TW_ASSERT(l_return);
    return l_return;
  }

  static ObjectLinkClassId const* Get_ClassId() { return a_ClassId; }
  static void Set_ClassId(ObjectLinkClassId const* p) { a_ClassId = p; }

 protected:
  ConcreteObjectLink(ConcreteObjectLink const& p) : ObjectLink(p) {}

  // A copy of p (an L) whose clone is relinked when p is linked.
  template <class L>
  static ObjectLink* cloneAs(L const& p) {
    L* l_clone = new L(p);
    if (p.isLinked()) {
      try {
        p.relinkCopy(l_clone);
      } catch (...) {
        delete l_clone;
        throw;
      }
    }
    return l_clone;
  }

 private:
  static inline ObjectLinkClassId const* a_ClassId = nullptr;
};

template <class Owner, class Opposite>
typename ConcreteObjectLink<Owner, Opposite>::AttachCallback
    ConcreteObjectLink<Owner, Opposite>::a_AttachCallback;

}  // namespace assembling

#pragma once
// assembling::ObjectLink: one end of a link between two objects. An end belongs to one owner
// (an assembling::Assemblable, which owns and deletes it) and may be linked to one other end,
// its opposite; both ends then point at each other.
//
// Which end is linked to which is not written with the ends: the owner writes each end's class
// id and data, and the pairs are written apart, by object identifier and position of the end in
// its owner (see assembling/Links.h).
//
// Destroying an end unlinks its opposite and removes the end from the write registrations and
// from the index of copied ends, so no end ever points at a destroyed one.

#include <cstddef>

#include "common/core/Translation.h"
#include "common/io/BinaryArchive.h"

namespace assembling {

class Assemblable;
class ObjectLinkClassId;
namespace detail {
class RegisteredEnds;
}

class ObjectLink {
 public:
  // A link refused; a_reason 1: the other end is already linked.
  struct LinkError {
    int a_reason;
  };

  // Told of every link made and broken while it is set (see Set_Observer).
  class Observer {
   public:
    virtual ~Observer() = default;
    // Called before the two ends are linked.
    virtual void linking(ObjectLink* p_first, ObjectLink* p_second) = 0;
    virtual void unlinked(ObjectLink* p_first, ObjectLink* p_second) = 0;
  };

  ObjectLink() = default;
  ObjectLink& operator=(ObjectLink const&) = delete;
  virtual ~ObjectLink();

  // Sets the one observer (null for none); returns the one it replaces.
  static Observer* Set_Observer(Observer* p_observer);

  // Ends are many and small: they are made in blocks of ends of one size, and a block goes
  // back to the heap when its last end is deleted (see LinkPool.cpp).
  static void* operator new(std::size_t p_size);
  static void operator delete(void* p, std::size_t p_size);
  // The blocks held now.
  static std::size_t Get_HeldBlocks();

  // A new, unattached end of the same class with the same data; when this end is linked the
  // clone is handed to relinkCopy.
  virtual ObjectLink* clone() const = 0;
  // Makes the end belong to p (the concrete classes call set_assemblable and p->addLink).
  virtual void attachTo(Assemblable* p) = 0;
  // A chunk of version 1.0 holding the class-id chunk, then writeData.
  virtual void write(io::WriteBinaryArchive& p_out) const;
  virtual ObjectLinkClassId const* classId() const = 0;
  // The end's data, as writeData wrote it (the base: an empty chunk of version 1.0).
  virtual void read(io::ReadBinaryArchive& p_in);
  virtual void writeData(io::WriteBinaryArchive& p_out) const;

  // The owner; assertion "a_assemblable" when there is none.
  Assemblable* get_assemblable() const;
  // The position of the end in its owner's list.
  int getIndex() const;
  // Assertion "p" for a null owner.
  void set_assemblable(Assemblable* p);

  // Links this end and p_other to each other. Assertions, in this order: "a_assemblable",
  // "p_other != this", "a_opposite == 0", "p_other"; LinkError{1} when p_other is already
  // linked (nothing changed then).
  void link(ObjectLink* p_other);
  // Breaks the link on both sides and returns the former opposite; assertions "a_assemblable",
  // "isLinked()".
  ObjectLink* unlink();
  bool isLinked() const { return a_opposite != nullptr; }
  // The opposite, or null.
  ObjectLink* get_opposite() const { return a_opposite; }

  // Called on the end being copied, with its clone: links the clones of both ends of a pair to
  // each other, whichever is copied first (see assembling/Links.h).
  void relinkCopy(ObjectLink* p_clone) const;

 protected:
  // A copy has the source's data but neither owner nor opposite.
  ObjectLink(ObjectLink const&) {}
  // The owner or null, without the assertion.
  Assemblable* owner() const { return a_assemblable; }

 private:
  friend class detail::RegisteredEnds;
  static constexpr std::size_t g_unregistered = ~std::size_t(0);

  Assemblable* a_assemblable = nullptr;
  ObjectLink* a_opposite = nullptr;
  // The end's place among the ends registered for writing (see Links.h), or g_unregistered
  // (a place is only valid while the list holds the end there).
  mutable std::size_t a_registeredAt = g_unregistered;
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<ObjectLink::LinkError> const g_linkErrorText{
    [](ObjectLink::LinkError const& p) {
      if (p.a_reason == 1) return std::wstring(L"The other end of the link is already linked.");
      return L"The link is refused (reason " + std::to_wstring(p.a_reason) + L").";
    }};
}  // namespace detail

}  // namespace assembling

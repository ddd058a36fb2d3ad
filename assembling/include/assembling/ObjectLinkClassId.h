#pragma once
// assembling::ObjectLinkClassId: the registered id of one link class, kept in one process-wide
// registry from int id to class id while it lives. ConcreteObjectLinkClassId<L> makes ends of L.

#include "assembling/ObjectLink.h"
#include "common/instance/indexed.h"
#include "common/io/BinaryArchive.h"

namespace assembling {

class ObjectLinkClassId : public instance::indexed<ObjectLinkClassId, int> {
 public:
  // Registers the id; instance::indexed_duplicate_key<ObjectLinkClassId, int> when it is taken.
  explicit ObjectLinkClassId(int p_id) : instance::indexed<ObjectLinkClassId, int>(p_id) {}
  ~ObjectLinkClassId() override = default;

  // A new, unattached end of the class.
  virtual ObjectLink* newLink() const = 0;

  // A chunk of version 1.0 holding the id as an int.
  void write(io::WriteBinaryArchive& p_out) const;
  // The registered class named by the next class-id chunk;
  // instance::detail::indexed_lookup_failure<ObjectLinkClassId, int> for an unknown id.
  static ObjectLinkClassId const* read(io::ReadBinaryArchive& p_in);
};

// The class id of the link class L; L::Set_ClassId makes L's classId() return it.
template <class L>
class ConcreteObjectLinkClassId : public ObjectLinkClassId {
 public:
  explicit ConcreteObjectLinkClassId(int p_id) : ObjectLinkClassId(p_id) { L::Set_ClassId(this); }
  ~ConcreteObjectLinkClassId() override {
    if (L::Get_ClassId() == this) L::Set_ClassId(nullptr);
  }
  ObjectLink* newLink() const override { return new L; }
};

}  // namespace assembling

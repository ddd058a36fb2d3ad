#pragma once
// assembling::Assemblable: an object that owns link ends (in practice the user data of a host
// object). An end's index is its position in the list, from 0.

#include <cstddef>
#include <vector>

#include "assembling/ObjectLink.h"
#include "common/io/BinaryArchive.h"

namespace assembling {

class ObjectLinkClassId;

class Assemblable {
 public:
  using Links = std::vector<ObjectLink*>;

  Assemblable() = default;
  // Copying goes through operator=, from the body of the derived copy constructor (the ends'
  // attach callbacks see the derived object).
  Assemblable(Assemblable const&) = delete;
  // Deletes every end, front to back (each unlinks its opposite), and leaves the set of objects
  // still to be changed.
  virtual ~Assemblable();

  // Unlinks and deletes the ends held so far, then attaches a clone of each end of p_other, in
  // order. Clones of both ends of a pair are linked to each other (ObjectLink::relinkCopy); a
  // clone whose opposite is not copied stays unlinked. Nothing when p_other is this object.
  Assemblable& operator=(Assemblable const& p_other);

  // Appends the end to the list (the ends' attachTo calls it).
  void addLink(ObjectLink* p_link);
  // Room for p_count ends in all, so that attaching that many allocates once.
  void reserveLinks(std::size_t p_count) { a_links.reserve(p_count); }
  // Takes the end out of the list without deleting it (the caller owns it then); false when
  // it is not in the list.
  bool removeLink(ObjectLink* p_link);
  // Appends to p_links the ends whose classId() is p_classId, in list order; all ends for null.
  void getLinks(Links& p_links, ObjectLinkClassId const* p_classId) const;
  // The position of the end; assertion "l_it != l_last" when it is not owned here.
  int indexOf(ObjectLink const* p_link) const;
  // The end at p_index; assertions "l_it != a_links.end()" (index outside the list), "l_return".
  ObjectLink* getLink(int p_index) const;
  Links const& links() const { return a_links; }

  // Reads the ends written as: the count (host size field), then each end's write(). The ends
  // come back unlinked. Assertions "a_links.empty()" before and
  // "a_links.size() == (unsigned int) l_nbLinks" after.
  void read(io::ReadBinaryArchive& p_in);
  // Writes the count, then each end in list order (the owner's writer also registers each
  // linked end, assembling::registerLinkToWrite).
  void writeLinks(io::WriteBinaryArchive& p_out) const;

 private:
  void deleteLinks();

  Links a_links;
};

}  // namespace assembling

/*
 * Keeps an object's ends as an ordered list of owning raw pointers, and copies, reads and writes
 * that list. Copying and reading share one path: a unique_ptr holds the new end until its attachTo
 * calls back addLink, and being listed is what passes ownership to this object. Order matters,
 * because link records name an end by its index and getLink must find the same end after reading.
 */
#include "assembling/Assemblable.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>

#include "State.h"
#include "assembling/ObjectLinkClassId.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"

namespace assembling {

Assemblable::~Assemblable() {
  deleteLinks();
  detail::forgetAssemblable(this);
}

void Assemblable::deleteLinks() {
  Links l_links;
  // a_links is already empty when the first end is deleted, so nothing run by an end's destructor
  // can change the list being walked.
  l_links.swap(a_links);
  for (ObjectLink* l_link : l_links) delete l_link;
}

Assemblable& Assemblable::operator=(Assemblable const& p_other) {
  // Without this test, deleteLinks would destroy the very ends about to be cloned.
  if (&p_other == this) return *this;
  deleteLinks();
  for (ObjectLink* l_source : p_other.a_links) {
    std::unique_ptr<ObjectLink> l_clone(l_source->clone());
    ObjectLink* l_raw = l_clone.get();
    // The concrete attachTo lists the end before running its callback; if the callback throws,
    // l_clone must let go or the end would be deleted twice.
    try {
      l_raw->attachTo(this);
    } catch (...) {
      // Once in the list, the end is this object's.
      for (ObjectLink* l_link : a_links)
        if (l_link == l_raw) l_clone.release();
      throw;
    }
    l_clone.release();
  }
  return *this;
}

void Assemblable::addLink(ObjectLink* p_link) { a_links.push_back(p_link); }

bool Assemblable::removeLink(ObjectLink* p_link) {
  for (auto l_it = a_links.begin(); l_it != a_links.end(); ++l_it) {
    if (*l_it != p_link) continue;
    // Later ends move down one index: erasing position 1 of 4 turns 2 and 3 into 1 and 2.
    a_links.erase(l_it);
    return true;
  }
  return false;
}

void Assemblable::getLinks(Links& p_links, ObjectLinkClassId const* p_classId) const {
  for (ObjectLink* l_link : a_links)
    if (!p_classId || l_link->classId() == p_classId) p_links.push_back(l_link);
}

int Assemblable::indexOf(ObjectLink const* p_link) const {
  auto l_it = a_links.begin();
  auto const l_last = a_links.end();
  std::ptrdiff_t l_tmp = 0;
  for (; l_it != l_last && *l_it != p_link; ++l_it) ++l_tmp;
  TW_ASSERT(l_it != l_last);
  TW_ASSERT(l_tmp < INT_MAX);
  TW_ASSERT(l_tmp > INT_MIN);
  return static_cast<int>(l_tmp);
}

ObjectLink* Assemblable::getLink(int p_index) const {
  // Walking before the front reaches the end as well.
  auto l_it = a_links.end();
  if (p_index >= 0 && static_cast<std::size_t>(p_index) < a_links.size())
    l_it = a_links.begin() + p_index;
  TW_ASSERT(l_it != a_links.end());
  ObjectLink* l_return = *l_it;
  TW_ASSERT(l_return);
  return l_return;
}

void Assemblable::read(io::ReadBinaryArchive& p_in) {
  std::size_t l_nbLinks = 0;
  io::Access::Read(p_in, l_nbLinks);
  TW_ASSERT(a_links.empty());
  // A damaged count reserves at most 8 places; longer lists grow as ends are read.
  a_links.reserve(std::min<std::size_t>(l_nbLinks, 8));
  for (std::size_t l_i = 0; l_i < l_nbLinks; ++l_i) {
    std::unique_ptr<ObjectLink> l_link;
    {
      io::ReadChunk l_chunk(p_in, io::Version(1, 0));
      ObjectLinkClassId const* l_classId = ObjectLinkClassId::read(p_in);
      l_link.reset(l_classId->newLink());
      l_link->read(p_in);
    }
    ObjectLink* l_raw = l_link.get();
    try {
      l_raw->attachTo(this);
    } catch (...) {
      for (ObjectLink* l_owned : a_links)
        if (l_owned == l_raw) l_link.release();
      throw;
    }
    l_link.release();
  }
  TW_ASSERT(a_links.size() == (unsigned int)l_nbLinks);
}

void Assemblable::writeLinks(io::WriteBinaryArchive& p_out) const {
  p_out.write(a_links.size());
  for (ObjectLink const* l_link : a_links) l_link->write(p_out);
}

}  // namespace assembling

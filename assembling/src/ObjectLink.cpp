/*
 * Ties link ends into symmetric pairs: a_opposite of each end names the other, and link, unlink
 * and the destructor change both sides together. An end must have received its object through
 * set_assemblable before it is linked or unlinked. For copied objects, relinkCopy repeats the
 * pairs of the sources among the clones, using the process-wide clone index to hold the first
 * clone until its partner arrives.
 */
#include "assembling/ObjectLink.h"

#include "State.h"
#include "assembling/Assemblable.h"
#include "assembling/ObjectLinkClassId.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"

namespace assembling {

namespace {
ObjectLink::Observer* g_observer = nullptr;
}  // namespace

// Returns the former observer so that a caller can put it back; the pointer is only stored, never
// deleted here.
ObjectLink::Observer* ObjectLink::Set_Observer(Observer* p_observer) {
  Observer* const l_former = g_observer;
  g_observer = p_observer;
  return l_former;
}

ObjectLink::~ObjectLink() {
  // Must come before a_opposite is cleared: forgetLink reads the opposite to drop the whole pair
  // from the registrations.
  detail::forgetLink(this);
  if (a_opposite) {
    a_opposite->a_opposite = nullptr;
    a_opposite = nullptr;
  }
}

void ObjectLink::write(io::WriteBinaryArchive& p_out) const {
  io::WriteChunk l_chunk(p_out, io::Version(1, 0));
  ObjectLinkClassId const* l_classId = classId();
  TW_ASSERT(l_classId);
  l_classId->write(p_out);
  writeData(p_out);
}

void ObjectLink::read(io::ReadBinaryArchive& p_in) {
  io::ReadChunk l_chunk(p_in, io::Version(1, 0));
}

void ObjectLink::writeData(io::WriteBinaryArchive& p_out) const {
  io::WriteChunk l_chunk(p_out, io::Version(1, 0));
}

Assemblable* ObjectLink::get_assemblable() const {
  TW_ASSERT(a_assemblable);
  return a_assemblable;
}

int ObjectLink::getIndex() const { return get_assemblable()->indexOf(this); }

void ObjectLink::set_assemblable(Assemblable* p) {
  TW_ASSERT(p);
  a_assemblable = p;
}

void ObjectLink::link(ObjectLink* p_other) {
  TW_ASSERT(a_assemblable);
  TW_ASSERT(p_other != this);
  TW_ASSERT(a_opposite == 0);
  TW_ASSERT(p_other);
  // Thrown before either end is changed, so both keep their state.
  if (p_other->isLinked()) throw LinkError{1};
  // The observer hears of a link before the pair exists, but of an unlink after both sides are
  // cleared.
  if (g_observer) g_observer->linking(this, p_other);
  a_opposite = p_other;
  p_other->a_opposite = this;
}

ObjectLink* ObjectLink::unlink() {
  TW_ASSERT(a_assemblable);
  TW_ASSERT(isLinked());
  ObjectLink* l_former = a_opposite;
  l_former->a_opposite = nullptr;
  a_opposite = nullptr;
  if (g_observer) g_observer->unlinked(this, l_former);
  return l_former;
}

// With sources A-B, copying A to A2 finds no entry for B and stores A -> A2. Copying B to B2 then
// finds A through B's opposite, removes that entry and links A2 with B2.
void ObjectLink::relinkCopy(ObjectLink* p_clone) const {
  detail::State& l_state = *detail::state();
  if (Manipulation::IsUndoRequested()) {
    clearCloneIndex();
    return;
  }
  TW_ASSERT(isLinked());
  auto l_pair = l_state.a_clonesBySource.find(a_opposite);
  if (l_pair != l_state.a_clonesBySource.end()) {
    ObjectLink* l_oppositeClone = l_pair->second;
    l_state.a_sourcesByClone.erase(l_oppositeClone);
    l_state.a_clonesBySource.erase(l_pair);
    // A clone linked in between (or never attached) cannot take the new clone.
    if (!l_oppositeClone->isLinked() && l_oppositeClone->owner()) {
      l_oppositeClone->link(p_clone);
      return;
    }
  }
  // A source copied again before its opposite replaces its waiting clone. The old entries must go
  // first, because emplace leaves an existing key untouched.
  auto l_own = l_state.a_clonesBySource.find(this);
  if (l_own != l_state.a_clonesBySource.end()) {
    l_state.a_sourcesByClone.erase(l_own->second);
    l_state.a_clonesBySource.erase(l_own);
  }
  l_state.a_clonesBySource.emplace(this, p_clone);
  l_state.a_sourcesByClone.emplace(p_clone, this);
}

}  // namespace assembling

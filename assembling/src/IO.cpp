// Link records: written after the objects, read back and linked once the objects are read.
#include <algorithm>
#include <cstddef>
#include <exception>

#include "State.h"
#include "assembling/Assemblable.h"
#include "assembling/ObjectLink.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"

namespace assembling {

void registerLinkToWrite(ObjectLink* p_link) {
  TW_ASSERT(p_link->isLinked());
  detail::State& l_state = *detail::state();
  ObjectLink* l_opposite = p_link->get_opposite();
  auto& l_ends = l_state.a_registeredEnds;
  if (l_ends.contains(p_link) || l_ends.contains(l_opposite)) return;
  l_state.a_registered.push_back({p_link, p_link->get_assemblable()});
  l_ends.insert(p_link);
  l_ends.insert(l_opposite);
}

void writeRegisteredLinks(io::WriteBinaryArchive& p_out,
                          std::function<ON_UUID(Assemblable*)> const& p_idOf) {
  detail::State& l_state = *detail::state();
  std::vector<ObjectLink*> l_ends;
  for (detail::Registration const& l_registration : l_state.a_registered)
    if (l_registration.a_end->isLinked()) l_ends.push_back(l_registration.a_end);
  // The pairs of a run of objects come one after the other: an object met twice in a row is
  // asked its identifier once.
  Assemblable* l_last = nullptr;
  ON_UUID l_lastId = ON_nil_uuid;
  auto const l_idOf = [&](Assemblable* p) -> ON_UUID const& {
    if (p != l_last) {
      l_lastId = p_idOf(p);
      l_last = p;
    }
    return l_lastId;
  };
  {
    io::WriteChunk l_chunk(p_out, io::Version(1, 0));
    p_out.write(l_ends.size());
    ON_BinaryArchive& l_archive = p_out.archive();
    for (ObjectLink* l_end : l_ends) {
      ObjectLink* l_opposite = l_end->get_opposite();
      if (!l_archive.WriteUuid(l_idOf(l_end->get_assemblable()))) throw io::WriteError();
      p_out.write(l_end->getIndex());
      if (!l_archive.WriteUuid(l_idOf(l_opposite->get_assemblable()))) throw io::WriteError();
      p_out.write(l_opposite->getIndex());
    }
    clearRegisteredLinks();
  }
}

void clearRegisteredLinks() {
  detail::State& l_state = *detail::state();
  l_state.a_registered.clear();
  l_state.a_registeredEnds.clear();
}

void unregisterLinksOf(Assemblable const* p) {
  detail::State& l_state = *detail::state();
  auto& l_registered = l_state.a_registered;
  auto l_kept = std::remove_if(
      l_registered.begin(), l_registered.end(), [&](detail::Registration const& l_registration) {
        if (l_registration.a_registrant != p) return false;
        l_state.a_registeredEnds.erase(l_registration.a_end);
        if (l_registration.a_end->isLinked())
          l_state.a_registeredEnds.erase(l_registration.a_end->get_opposite());
        return true;
      });
  l_registered.erase(l_kept, l_registered.end());
}

std::size_t registeredLinkCount() { return detail::state()->a_registered.size(); }

void readPendingLinks(io::ReadBinaryArchive& p_in) {
  std::vector<LinkRecord> l_records;
  {
    io::ReadChunk l_chunk(p_in, io::Version(1, 0));
    std::size_t l_count = 0;
    io::Access::Read(p_in, l_count);
    ON_BinaryArchive& l_archive = p_in.archive();
    // Room for the records the chunk can hold at most (a damaged count reserves no more).
    constexpr std::size_t l_recordBytes = 2 * (16 + 4);
    l_records.reserve(std::min<std::size_t>(
        l_count, static_cast<std::size_t>(l_archive.BytesLeftInChunk()) / l_recordBytes));
    for (std::size_t l_i = 0; l_i < l_count; ++l_i) {
      LinkRecord l_record;
      if (!l_archive.ReadUuid(l_record.a_first)) throw io::ReadError();
      p_in.read(l_record.a_firstIndex);
      if (!l_archive.ReadUuid(l_record.a_second)) throw io::ReadError();
      p_in.read(l_record.a_secondIndex);
      l_records.push_back(l_record);
    }
  }
  auto& l_pending = detail::state()->a_pending;
  if (l_pending.empty())
    l_pending.swap(l_records);
  else
    l_pending.insert(l_pending.end(), l_records.begin(), l_records.end());
}

namespace {

// The owners of one record's ends (null when unknown), or what was thrown while finding them.
struct Owners {
  Assemblable* a_first = nullptr;
  Assemblable* a_second = nullptr;
  std::exception_ptr a_failure;  // thrown while the identifiers were translated or found
};

void prefetchEnd(Assemblable const* p, int p_index) {
  if (!p) return;
  Assemblable::Links const& l_links = p->links();
  if (p_index >= 0 && static_cast<std::size_t>(p_index) < l_links.size())
    __builtin_prefetch(l_links.data() + p_index);
}

}  // namespace

bool restorePendingLinks(std::function<Assemblable*(ON_UUID const&)> const& p_findObject) {
  std::vector<LinkRecord> l_records;
  l_records.swap(detail::state()->a_pending);
  bool l_result = true;
  // The records go by batches: the owners of a whole batch are found first, then their ends'
  // places fetched, then the pairs linked in record order, so that the cache misses of a batch
  // overlap instead of following each other.
  constexpr std::size_t l_batch = 32;
  Owners l_owners[l_batch];
  // The second object of the record before: in a run of linked objects it is the next record's
  // first, found once.
  ON_UUID l_lastId = ON_nil_uuid;
  Assemblable* l_last = nullptr;
  auto const l_find = [&](ON_UUID const& p_id) {
    if (!(p_id == l_lastId) || p_id == ON_nil_uuid) return p_findObject(p_id);
    return l_last;
  };
  for (std::size_t l_begin = 0; l_begin < l_records.size(); l_begin += l_batch) {
    std::size_t const l_size = std::min(l_batch, l_records.size() - l_begin);
    LinkRecord const* const l_at = l_records.data() + l_begin;
    for (std::size_t l_i = 0; l_i < l_size; ++l_i) {
      Owners& l_found = l_owners[l_i];
      l_found = Owners();
      try {
        ON_UUID l_first = l_at[l_i].a_first;
        ON_UUID l_second = l_at[l_i].a_second;
        if (CopyPaste::IsPasting()) {
          duplicateOf(l_first);
          duplicateOf(l_second);
        }
        l_found.a_first = l_find(l_first);
        l_found.a_second = l_find(l_second);
        l_lastId = l_second;
        l_last = l_found.a_second;
      } catch (...) {
        // Raised again when the record's turn comes, as if met then.
        l_found.a_failure = std::current_exception();
      }
    }
    for (std::size_t l_i = 0; l_i < l_size; ++l_i) {
      prefetchEnd(l_owners[l_i].a_first, l_at[l_i].a_firstIndex);
      prefetchEnd(l_owners[l_i].a_second, l_at[l_i].a_secondIndex);
    }
    for (std::size_t l_i = 0; l_i < l_size; ++l_i) {
      LinkRecord const& l_record = l_at[l_i];
      Owners const& l_found = l_owners[l_i];
      try {
        if (l_found.a_failure) std::rethrow_exception(l_found.a_failure);
        ObjectLink* l_firstEnd =
            l_found.a_first ? l_found.a_first->getLink(l_record.a_firstIndex) : nullptr;
        ObjectLink* l_secondEnd =
            l_found.a_second ? l_found.a_second->getLink(l_record.a_secondIndex) : nullptr;
        if (!l_firstEnd || !l_secondEnd || l_firstEnd->isLinked() || l_secondEnd->isLinked()) {
          l_result = false;
          continue;
        }
        try {
          l_firstEnd->link(l_secondEnd);
        } catch (ObjectLink::LinkError const&) {
          l_result = false;
        }
      } catch (TW_error::TW_Exception const&) {
        if (CopyPaste::IsPasting()) {
          l_result = false;
          continue;
        }
        TW_ASSERT(CopyPaste::IsPasting());
      }
    }
  }
  return l_result;
}

std::vector<LinkRecord> const& pendingLinks() { return detail::state()->a_pending; }

void clearPendingLinks() { detail::state()->a_pending.clear(); }

}  // namespace assembling

// Link records: written after the objects, read back and linked once the objects are read.
#include <algorithm>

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
  l_pending.insert(l_pending.end(), l_records.begin(), l_records.end());
}

namespace {

ObjectLink* endOf(std::function<Assemblable*(ON_UUID const&)> const& p_findObject,
                  ON_UUID const& p_id, int p_index) {
  Assemblable* l_object = p_findObject(p_id);
  return l_object ? l_object->getLink(p_index) : nullptr;
}

}  // namespace

bool restorePendingLinks(std::function<Assemblable*(ON_UUID const&)> const& p_findObject) {
  std::vector<LinkRecord> l_records;
  l_records.swap(detail::state()->a_pending);
  bool l_result = true;
  for (LinkRecord const& l_record : l_records) {
    try {
      ON_UUID l_first = l_record.a_first;
      ON_UUID l_second = l_record.a_second;
      if (CopyPaste::IsPasting()) {
        duplicateOf(l_first);
        duplicateOf(l_second);
      }
      ObjectLink* l_firstEnd = endOf(p_findObject, l_first, l_record.a_firstIndex);
      ObjectLink* l_secondEnd = endOf(p_findObject, l_second, l_record.a_secondIndex);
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
  return l_result;
}

std::vector<LinkRecord> const& pendingLinks() { return detail::state()->a_pending; }

void clearPendingLinks() { detail::state()->a_pending.clear(); }

}  // namespace assembling

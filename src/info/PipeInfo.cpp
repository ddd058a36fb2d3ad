/*
 * Reads and writes the pipe of a piping type, along with the table of pipes that a document uses.
 * Old records name a pipe by class id and DN. If that pipe is not registered when the record is
 * read, the record joins a_PendingPipes and gets its pipe when ResolvePendingPipes() runs.
 * ReadUsedPipes() recreates missing classes and sizes, so they have to be in place before the
 * pending records are resolved. Both tables are static and shared by all documents.
 */
#include "info/PipeInfo.h"

#include "common/core/TW_error.h"
#include "nominalSize/io/Binary.h"
#include "pipe/Class.h"
#include "pipe/io/UsedPipes.h"

namespace info {

namespace {
using pipingStandard::pipe::Class;
}  // namespace

::io::Version const PipeData::a_Version(1, 1);
::io::Version const PipeInfo::a_Version(1, 1);
std::uint32_t PipeInfo::a_Counter = 0;
// Maps class id and size to the records waiting for that pipe. The pointers are not owned: a
// record that is copied elsewhere before the table is resolved has to be reported through
// ReplacePending().
PipeData::PendingPipes PipeData::a_PendingPipes;
// Maps a class id to the sizes that the next WriteUsedPipes() saves; that call empties it.
std::map<std::wstring, std::set<nominalSize::Key>> PipeData::a_UsedPipes;

// Fails for a record that is still waiting for its pipe or was read without one.
Class* PipeData::get_class() const {
  TW_ASSERT(a_pipe);
  return a_pipe->a_class;
}

void PipeData::read(::io::ReadBinaryArchive& p_in, Keys const&) {
  ::io::ReadChunk const l_chunk(p_in);
  // clang-format off
  TW_ASSERT(l_chunk.get_version() <= a_Version);
  // clang-format on
  if (l_chunk.get_version() == a_Version) {
    ::io::ReadChunk const l_reference(p_in, ::io::Version(1, 0));
    ::io::Access::Read(p_in, a_pipe);
    return;
  }
  std::wstring l_id;
  unsigned int l_dn = 0;
  ::io::Access::Read(p_in, l_id);
  ::io::Access::Read(p_in, l_dn);
  nominalSize::Key const l_key = nominalSize::Key::Get_Instance(nominalSize::DN(l_dn));
  // Stays null while the record waits.
  a_pipe = nullptr;
  auto const& l_classes = Class::Registry::Get_Instances();
  auto const l_it = l_classes.find(l_id);
  // Both the class and the size have to exist; if either is missing, the record waits. The
  // constness is cast away because get() returns a const pipe and a_pipe is not const.
  if (l_it != l_classes.end() && l_it->second->has(l_key))
    a_pipe = const_cast<pipingStandard::pipe::Pipe*>(&l_it->second->get(l_key));
  else
    a_PendingPipes[l_id][l_key].push_back(this);
}

void PipeData::write(::io::WriteBinaryArchive& p_out) const {
  ::io::WriteChunk const l_chunk(p_out, a_Version);
  ::io::WriteChunk const l_reference(p_out, ::io::Version(1, 0));
  p_out.write(a_pipe);
}

// Reads what WriteUsedPipes() wrote, in the same order: the number of classes, then for each its
// id, its number of sizes and that many pairs of key and diameter.
void PipeData::ReadUsedPipes(::io::ReadBinaryArchive& p_in) {
  std::size_t l_classes = 0;
  ::io::Access::Read(p_in, l_classes);
  for (std::size_t l_i = 0; l_i < l_classes; ++l_i) {
    std::wstring l_id;
    ::io::Access::Read(p_in, l_id);
    auto const& l_registered = Class::Registry::Get_Instances();
    auto const l_it = l_registered.find(l_id);
    // A registered class is reused, and an unknown one is created under its id.
    Class* const l_class = l_it != l_registered.end() ? l_it->second : new Class(l_id);
    TW_ASSERT(l_class);
    std::size_t l_pipes = 0;
    ::io::Access::Read(p_in, l_pipes);
    for (std::size_t l_j = 0; l_j < l_pipes; ++l_j) {
      nominalSize::Key l_key;
      nominalSize::PipeDiameter l_diameter;
      ::io::Access::Read(p_in, l_key);
      ::io::Access::Read(p_in, l_diameter);
      // A size that the class already has keeps its own diameter. The stored one still has to be
      // read to reach the next entry, and add() would fail on a duplicate key.
      if (!l_class->has(l_key)) l_class->add(l_key, l_diameter);
    }
  }
}

void PipeData::WriteUsedPipes(::io::WriteBinaryArchive& p_out) {
  std::map<std::wstring, std::set<nominalSize::Key>> l_used;
  // Empties the shared table before anything is written, so the next save starts afresh even if
  // this one throws.
  l_used.swap(a_UsedPipes);
  p_out.write(l_used.size());
  for (auto const& l_entry : l_used) {
    p_out.write(l_entry.first);
    p_out.write(l_entry.second.size());
    Class const* const l_class = Class::Registry::Get_Instance(l_entry.first);
    for (nominalSize::Key const& l_key : l_entry.second) {
      p_out.write(l_key);
      // get() throws NotFound if the class has lost this size since it was noted as used.
      p_out.write(l_class->get(l_key).a_diameter);
    }
  }
}

// Gives the waiting records their pipes and returns false if at least one class had to be replaced
// by the default class. The table is emptied first. A class, default or not, that lacks the size
// makes get() throw NotFound.
bool PipeData::ResolvePendingPipes() {
  PendingPipes l_pending;
  l_pending.swap(a_PendingPipes);
  bool l_result = true;
  for (auto const& l_entry : l_pending) {
    auto const& l_classes = Class::Registry::Get_Instances();
    auto const l_it = l_classes.find(l_entry.first);
    Class* l_class = nullptr;
    if (l_it != l_classes.end()) {
      l_class = l_it->second;
    } else {
      l_class = Class::Default();
      l_result = false;
    }
    TW_ASSERT(l_class);
    for (auto const& l_key : l_entry.second) {
      pipingStandard::pipe::Pipe* const l_pipe =
          const_cast<pipingStandard::pipe::Pipe*>(&l_class->get(l_key.first));
      for (PipeData* const l_data : l_key.second) l_data->a_pipe = l_pipe;
    }
  }
  return l_result;
}

// Puts the new address in place of the old one. It stops at the first match, because read() enters
// a record once; if p_old is not waiting, nothing changes.
void PipeData::ReplacePending(PipeData* p_old, PipeData* p_new) {
  for (auto& l_class : a_PendingPipes)
    for (auto& l_key : l_class.second)
      for (PipeData*& l_data : l_key.second)
        if (l_data == p_old) {
          l_data = p_new;
          return;
        }
}

// The 1 is the type code under which PipingTypeInfo::Read() creates a PipeInfo.
PipeInfo::PipeInfo(PipeData const& p_data)
    : TypedPipingTypeInfo<PipeInfo, PipeData>(1, NextName(), p_data) {}

void PipeInfo::ReadData(::io::ReadBinaryArchive& p_in, Keys const& p_nds) {
  ::io::ReadChunk const l_chunk(p_in);
  // clang-format off
  TW_ASSERT(l_chunk.get_version() <= a_Version);
  // clang-format on
  if (l_chunk.get_version() == a_Version) {
    TypedPipingTypeInfo<PipeInfo, PipeData>::ReadData(p_in, p_nds);
    return;
  }
  // clang-format off
  TW_ASSERT(l_chunk.get_version() == io::Version (1, 0));
  // clang-format on
  ::io::ReadChunk const l_base(p_in, ::io::Version(1, 0));
  // A record of 1.0 holds the base chunk and no pipe, so get_class() fails until one is set.
  a_data.a_pipe = nullptr;
}

void PipeInfo::WriteTyped(::io::WriteBinaryArchive& p_out, PipeData const& p_data) {
  ::io::WriteChunk const l_chunk(p_out, a_Version);
  WriteBaseAndData(p_out, p_data);
}

ON_wString PipeInfo::NextName() { return nextName(L"Pipe", a_Counter); }

void PipeInfo::ReadCounter(::io::ReadBinaryArchive& p_in) {
  ::io::ReadChunk const l_chunk(p_in);
  // clang-format off
  TW_ASSERT(l_chunk.get_version().get_major() == 1);
  TW_ASSERT(l_chunk.get_version().get_minor() < 2);
  // clang-format on
  a_Counter = readCounterValue(p_in);
}

void PipeInfo::WriteCounter(::io::WriteBinaryArchive& p_out) {
  writeCounter(p_out, a_Version, a_Counter);
}

}  // namespace info

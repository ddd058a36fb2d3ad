// Writes a few nested chunks to a memory archive, reads them back and prints a summary.
#include <platform/on/archive.h>
#include <platform/on/uuid.h>

#include <cstdio>

namespace {
// The model and its segments share this typecode, so only their nesting tells them apart.
constexpr unsigned int g_chunk = ON_BinaryArchive::AnonymousChunk;

// The first failure stops all later writes. readModel must take the fields in this same order.
bool writeModel(ON_BinaryArchive& p_ar) {
  ON_UUID l_id;
  bool l_ok = ON_CreateUuid(l_id);
  l_ok = l_ok && p_ar.BeginWrite3dmChunk(g_chunk, 1, 0);
  // The last character lies beyond 16 bits, so it takes two UTF-16 code units.
  l_ok = l_ok && p_ar.WriteString(ON_wString(L"Pipeline \u00e9\U0001F527")) && p_ar.WriteUuid(l_id);
  l_ok = l_ok && p_ar.WriteSize(3);
  for (int l_i = 0; l_ok && l_i < 3; ++l_i) {
    l_ok = p_ar.BeginWrite3dmChunk(g_chunk, 1, 2) && p_ar.WriteInt(l_i) &&
           p_ar.WriteDouble(0.5 * l_i) && p_ar.WriteString(ON_String("segment")) &&
           p_ar.EndWrite3dmChunk();
  }
  return l_ok && p_ar.EndWrite3dmChunk();
}

bool readModel(ON_BinaryArchive& p_ar) {
  int l_major = 0;
  int l_minor = 0;
  if (!p_ar.BeginRead3dmChunk(g_chunk, &l_major, &l_minor)) return false;
  ON_wString l_name;
  ON_UUID l_id;
  std::size_t l_count = 0;
  bool l_ok = p_ar.ReadString(l_name) && p_ar.ReadUuid(l_id) && p_ar.ReadSize(&l_count);
  // Room for 36 characters and the terminating zero.
  wchar_t l_text[37];
  std::printf("model %d.%d \"%s\" id %ls, %zu segments\n", l_major, l_minor,
              ON_String(l_name).Array(), ON_UuidToString(l_id, l_text), l_count);
  for (std::size_t l_i = 0; l_ok && l_i < l_count; ++l_i) {
    int l_index = 0;
    double l_length = 0.0;
    // Reads two fields only: ending the chunk skips the rest.
    l_ok = p_ar.BeginRead3dmChunk(g_chunk, &l_major, &l_minor) && p_ar.ReadInt(&l_index) &&
           p_ar.ReadDouble(&l_length);
    std::printf("  segment %d (chunk %d.%d) length %g\n", l_index, l_major, l_minor, l_length);
    // Ending comes first in the condition so that the chunk is closed even after a failed field
    // read.
    l_ok = p_ar.EndRead3dmChunk() && l_ok;
  }
  return p_ar.EndRead3dmChunk() && l_ok;
}
}  // namespace

int main() {
  pf::MemoryArchive l_out;
  if (!writeModel(l_out)) {
    std::printf("write failed\n");
    return 1;
  }
  // A copy, from which both archives below are made.
  std::vector<unsigned char> l_bytes = l_out.bytes();
  std::printf("wrote %zu bytes\n", l_bytes.size());

  pf::MemoryArchive l_in(l_bytes);
  // AtEnd also refuses bytes left over after the model's chunk.
  const bool l_ok = readModel(l_in) && l_in.AtEnd();
  std::printf("read back: %s\n", l_ok ? "ok" : "failed");

  // The same bytes with one byte inverted: the damage is found with its offset.
  pf::MemoryArchive l_damaged(l_bytes, pf::FaultPlan::FlipByte(40));
  // Byte 40 lies in the name: 20 bytes of chunk header, 4 of string size and 16 for "Pipeline"
  // precede it. Inverting it turns the space into another valid character, so the string still
  // reads and the check sum reveals the change.
  if (!readModel(l_damaged) && l_damaged.FirstError())
    std::printf("damaged copy refused: %s\n", l_damaged.FirstError()->text().c_str());
  // The exit code reflects only the undamaged round trip.
  return l_ok ? 0 : 1;
}

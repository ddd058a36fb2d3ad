/*
 * Keeps the Global memory functions on a map from made-up handles to byte vectors. A handle is a
 * counter value, not an address, so the bytes are reached only through GlobalLock.
 */
#include <platform/win32/memory.h>

#include <map>
#include <vector>

namespace {

struct Block {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

std::map<std::uintptr_t, Block>& blocks() {
  // Never destroyed: windows and fonts may be released by static objects at exit.
  static auto* l_blocks = new std::map<std::uintptr_t, Block>();
  return *l_blocks;
}
std::uintptr_t g_next = 0x10000;

Block* find(HGLOBAL p_memory) {
  auto l_it = blocks().find(reinterpret_cast<std::uintptr_t>(p_memory));
  return l_it == blocks().end() ? nullptr : &l_it->second;
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT p_flags, SIZE_T p_bytes) {
  // Zero bytes or any flag besides these two fails with a null handle.
  if (p_bytes == 0 || (p_flags & ~(GMEM_MOVEABLE | GMEM_ZEROINIT)) != 0) return nullptr;
  // Handles are not reused, so a freed one stays unknown to the other calls.
  std::uintptr_t l_key = g_next++;
  blocks()[l_key].bytes.assign(p_bytes, 0);
  return reinterpret_cast<HGLOBAL>(l_key);
}

LPVOID WINAPI GlobalLock(HGLOBAL p_memory) {
  Block* l_block = find(p_memory);
  if (!l_block) return nullptr;
  ++l_block->locks;
  return l_block->bytes.data();
}

BOOL WINAPI GlobalUnlock(HGLOBAL p_memory) {
  Block* l_block = find(p_memory);
  if (!l_block || l_block->locks == 0) return FALSE;
  // TRUE means still locked: after two locks, the first unlock gives TRUE and the second FALSE.
  return --l_block->locks > 0 ? TRUE : FALSE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL p_memory) {
  Block* l_block = find(p_memory);
  return l_block ? l_block->bytes.size() : 0;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL p_memory) {
  // Null means success; an unknown handle is given back.
  return blocks().erase(reinterpret_cast<std::uintptr_t>(p_memory)) ? nullptr : p_memory;
}

namespace pf {
namespace win32 {
int liveGlobalBlocks() { return static_cast<int>(blocks().size()); }
}  // namespace win32
}  // namespace pf

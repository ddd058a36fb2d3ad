#pragma once
// Global memory: blocks that GlobalLock turns into a pointer, with a lock count.
#include <platform/win32/window.h>

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// Null for a size of 0 or an unknown flag.
HGLOBAL WINAPI GlobalAlloc(UINT p_flags, SIZE_T p_bytes);
LPVOID WINAPI GlobalLock(HGLOBAL p_memory);
// False once the lock count is back to 0.
BOOL WINAPI GlobalUnlock(HGLOBAL p_memory);
SIZE_T WINAPI GlobalSize(HGLOBAL p_memory);
// Null on success, the handle again when it was not a block.
HGLOBAL WINAPI GlobalFree(HGLOBAL p_memory);

namespace pf {
namespace win32 {
int liveGlobalBlocks();
}  // namespace win32
}  // namespace pf

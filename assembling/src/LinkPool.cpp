// The memory of link ends: blocks of ends of one size, so that reading many objects does not
// ask the heap for every end. A block holds ends of one size class (multiples of 16 bytes up to
// 256), is aligned to its own size (an end finds its block by its address) and goes back to the
// heap once its last end is freed, unless it is the only block of its class with room. Like the
// rest of the link bookkeeping, used from one thread.
#include <cstddef>
#include <cstdint>
#include <new>

#include "assembling/ObjectLink.h"

#if defined(__SANITIZE_ADDRESS__)
#define TW_LINK_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_LINK_POISONING 1
#endif
#endif

#ifdef TW_LINK_POISONING
#include <sanitizer/asan_interface.h>
// A freed end stays poisoned until it is handed out again: a use after its deletion is
// reported as on the heap.
#define TW_POISON(p, size) ASAN_POISON_MEMORY_REGION(p, size)
#define TW_UNPOISON(p, size) ASAN_UNPOISON_MEMORY_REGION(p, size)
#else
#define TW_POISON(p, size) ((void)(p), (void)(size))
#define TW_UNPOISON(p, size) ((void)(p), (void)(size))
#endif

namespace assembling {

namespace {

constexpr std::size_t g_blockBytes = std::size_t(1) << 16;
constexpr std::size_t g_grain = 16;
constexpr std::size_t g_classes = 16;  // up to 256 bytes

struct Block;

struct SizeClass {
  std::size_t a_size = 0;
  // The blocks with room, most recently given room first.
  Block* a_roomy = nullptr;
  std::size_t a_blocks = 0;
};

struct Block {
  SizeClass* a_class;
  Block* a_previous = nullptr;
  Block* a_next = nullptr;
  bool a_listed = false;
  // Freed ends, each holding the next one.
  void* a_freed = nullptr;
  std::size_t a_used = 0;
  // Where the ends never handed out begin.
  std::size_t a_fresh;

  explicit Block(SizeClass& p_class)
      : a_class(&p_class), a_fresh((sizeof(Block) + g_grain - 1) / g_grain * g_grain) {}

  unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this); }
  bool full() const { return !a_freed && a_fresh + a_class->a_size > g_blockBytes; }
};

// Never destroyed: ends deleted while the process ends still find their class.
SizeClass* sizeClasses() {
  static SizeClass* const s_classes = [] {
    SizeClass* const l_classes = new SizeClass[g_classes];
    for (std::size_t l_i = 0; l_i < g_classes; ++l_i) l_classes[l_i].a_size = (l_i + 1) * g_grain;
    return l_classes;
  }();
  return s_classes;
}

void list(Block& p_block) {
  SizeClass& l_class = *p_block.a_class;
  p_block.a_previous = nullptr;
  p_block.a_next = l_class.a_roomy;
  if (l_class.a_roomy) l_class.a_roomy->a_previous = &p_block;
  l_class.a_roomy = &p_block;
  p_block.a_listed = true;
}

void unlist(Block& p_block) {
  if (p_block.a_previous)
    p_block.a_previous->a_next = p_block.a_next;
  else
    p_block.a_class->a_roomy = p_block.a_next;
  if (p_block.a_next) p_block.a_next->a_previous = p_block.a_previous;
  p_block.a_previous = p_block.a_next = nullptr;
  p_block.a_listed = false;
}

Block* newBlock(SizeClass& p_class) {
  void* const l_memory = ::operator new(g_blockBytes, std::align_val_t(g_blockBytes));
  Block* const l_block = new (l_memory) Block(p_class);
  TW_POISON(l_block->bytes() + l_block->a_fresh, g_blockBytes - l_block->a_fresh);
  ++p_class.a_blocks;
  list(*l_block);
  return l_block;
}

// An end freed in another library that holds this code finds its class through its block.
void deleteBlock(Block* p_block) {
  --p_block->a_class->a_blocks;
  TW_UNPOISON(p_block->bytes(), g_blockBytes);
  p_block->~Block();
  ::operator delete(p_block, std::align_val_t(g_blockBytes));
}

}  // namespace

void* ObjectLink::operator new(std::size_t p_size) {
  std::size_t const l_index = (p_size + g_grain - 1) / g_grain;
  if (l_index == 0 || l_index > g_classes) return ::operator new(p_size);
  SizeClass& l_class = sizeClasses()[l_index - 1];
  Block* const l_block = l_class.a_roomy ? l_class.a_roomy : newBlock(l_class);
  void* l_end = l_block->a_freed;
  if (l_end) {
    TW_UNPOISON(l_end, l_class.a_size);
    l_block->a_freed = *static_cast<void**>(l_end);
  } else {
    l_end = l_block->bytes() + l_block->a_fresh;
    l_block->a_fresh += l_class.a_size;
    TW_UNPOISON(l_end, l_class.a_size);
  }
  ++l_block->a_used;
  if (l_block->full()) unlist(*l_block);
  return l_end;
}

void ObjectLink::operator delete(void* p, std::size_t p_size) {
  if (!p) return;
  std::size_t const l_index = (p_size + g_grain - 1) / g_grain;
  if (l_index == 0 || l_index > g_classes) {
    ::operator delete(p);
    return;
  }
  Block& l_block = *reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) &
                                             ~std::uintptr_t(g_blockBytes - 1));
  *static_cast<void**>(p) = l_block.a_freed;
  l_block.a_freed = p;
  TW_POISON(p, l_block.a_class->a_size);
  if (!l_block.a_listed) list(l_block);
  if (--l_block.a_used != 0) return;
  // An empty block goes back, unless no other block of its class has room.
  if (l_block.a_previous || l_block.a_next) {
    unlist(l_block);
    deleteBlock(&l_block);
  }
}

std::size_t ObjectLink::Get_HeldBlocks() {
  std::size_t l_blocks = 0;
  for (std::size_t l_i = 0; l_i < g_classes; ++l_i) l_blocks += sizeClasses()[l_i].a_blocks;
  return l_blocks;
}

}  // namespace assembling

/*
 * Keeps the run-time class registry and the services that objects share: allocation, duplication,
 * user strings and attached user data. Class records enter the registry as they are constructed
 * and leave it as they are destroyed; casts and duplication work through them. While an
 * ObjectBlocks scope is open on a thread, new objects are carved from shared blocks, and each
 * block is freed when its last object is gone. User strings sit in one sorted packed text, and
 * user data in a linked list that its owner deletes.
 */
#include <platform/on/object.h>

#include <platform/on/archive.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

namespace {
// One half is multiplied before the two are combined; with a plain exclusive or, every UUID with
// equal halves would hash to the same value.
struct UuidHash {
  std::size_t operator()(const ON_UUID& p_uuid) const {
    std::uint64_t l_halves[2];
    static_assert(sizeof(ON_UUID) == sizeof l_halves, "a UUID is 16 bytes");
    std::memcpy(l_halves, &p_uuid, sizeof l_halves);
    return std::hash<std::uint64_t>()(l_halves[0] ^ (l_halves[1] * 0x9E3779B97F4A7C15ull));
  }
};

// A registered record is in ordered, byName and byUuid alike, and the constructor and destructor
// of ON_ClassId keep the three in step. A UUID belongs to one record, while a name may be shared
// by several.
struct Registry {
  std::vector<const ON_ClassId*> ordered;
  // The records of a name in registration order (the first is the one found).
  std::unordered_map<std::string, std::vector<const ON_ClassId*>> byName;
  std::unordered_map<ON_UUID, const ON_ClassId*, UuidHash> byUuid;
  std::vector<pf::ClassIdRefusal> refusals;
  std::uint64_t serial = 0;
  // Counts the registrations and unregistrations, so that what was found before is known stale.
  std::atomic<std::uint64_t> generation{0};
};

// Never destroyed: records of libraries unloaded late still find it.
Registry& registry() {
  // Made on first use, so records constructed during static initialisation find it in whatever
  // order the libraries and files are initialised.
  static Registry* l_registry = new Registry;
  return *l_registry;
}

// The base records found on this thread since the registry last changed: a walk of the bases
// (every Cast) would otherwise look each base up by its name. Trivially destructible, so that
// it serves destructors of static objects too; full, it finds by name without keeping.
struct BaseCache {
  static constexpr std::size_t Size = 256;
  // Fewer entries are kept than there are slots, so at least 64 slots stay empty and the probe
  // loop in BaseClass always reaches one.
  static constexpr std::size_t Kept = 192;
  struct Entry {
    const ON_ClassId* id;
    const ON_ClassId* base;
  };
  std::uint64_t generation;
  std::size_t used;
  Entry entries[Size];
};
// The starting generation differs from the registry's initial 0, so the first lookup on a thread
// clears the table and takes over the current number.
thread_local BaseCache t_bases{~std::uint64_t(0), 0, {}};

std::size_t baseSlot(const ON_ClassId* p_id) {
  const auto l_bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p_id));
  // The shift by 3 drops low bits that alignment leaves at zero, and the shift by 56 keeps the top
  // 8 bits of the product, giving a slot from 0 to 255.
  return static_cast<std::size_t>(((l_bits >> 3) * 0x9E3779B97F4A7C15ull) >> 56);
}
static_assert(BaseCache::Size == 256, "baseSlot answers 8 bits");

// Gives the path of the loaded library or program that contains the address, or an empty string
// when the dynamic linker knows none.
std::string libraryOf(const void* p_address) {
  Dl_info l_info;
  if (dladdr(p_address, &l_info) && l_info.dli_fname) return l_info.dli_fname;
  return std::string();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// ON_ClassId

__attribute__((noinline))
ON_ClassId::ON_ClassId(const char* p_class_name, const char* p_baseclass_name,
                       ON_Object* (*p_create)(), bool (*p_copy)(const ON_Object*, ON_Object*),
                       const char* p_uuid)
    : a_className(p_class_name ? p_class_name : ""),
      a_baseClassName(p_baseclass_name ? p_baseclass_name : ""),
      a_create(p_create),
      a_copy(p_copy),
      a_uuid(ON_nil_uuid),
      // The code that constructs a static record is its library's initialiser; the record's own
      // address may lie in the program (copy relocation) when the program refers to it.
      a_library(libraryOf(__builtin_extract_return_addr(__builtin_return_address(0)))) {
  Registry& l_r = registry();
  const std::string l_uuidText = p_uuid ? p_uuid : "";
  ON_UUID l_uuid = ON_nil_uuid;
  std::string l_reason;
  if (!pf::parseUuid(ON_wString(l_uuidText.c_str()).Array(), l_uuid) || ON_UuidIsNil(l_uuid))
    l_reason = "invalid class UUID";
  else if (const ON_ClassId* l_other = ClassId(l_uuid))
    l_reason =
        std::string("duplicate class UUID (already registered by ") + l_other->ClassName() + ")";
  a_uuid = l_uuid;
  // A refused record is left out of the indexes and its reason is kept for pf::classIdRefusals.
  // The constructor does not throw, so loading the library goes on.
  if (!l_reason.empty()) {
    l_r.refusals.push_back({a_className, l_uuidText, a_library, l_reason});
    return;
  }
  a_registered = true;
  a_serial = ++l_r.serial;
  l_r.ordered.push_back(this);
  // A second class of the same name goes behind the first, which ClassId keeps finding. If the
  // first is destroyed, the next one takes its place.
  l_r.byName[a_className].push_back(this);
  l_r.byUuid.emplace(a_uuid, this);
  // Makes the cached bases stale on all threads; a base that was missing until now may just have
  // been registered.
  ++l_r.generation;
}

ON_ClassId::~ON_ClassId() {
  // A refused record was never indexed. Going on would erase the entry of the record that rightly
  // holds the same UUID.
  if (!a_registered) return;
  Registry& l_r = registry();
  ++l_r.generation;
  l_r.ordered.erase(std::remove(l_r.ordered.begin(), l_r.ordered.end(), this), l_r.ordered.end());
  l_r.byUuid.erase(a_uuid);
  const auto l_named = l_r.byName.find(a_className);
  if (l_named != l_r.byName.end()) {
    std::vector<const ON_ClassId*>& l_ids = l_named->second;
    l_ids.erase(std::remove(l_ids.begin(), l_ids.end(), this), l_ids.end());
    // A name without records is removed, because ClassId takes front() of any list it finds and an
    // empty one has none.
    if (l_ids.empty()) l_r.byName.erase(l_named);
  }
}

const ON_ClassId* ON_ClassId::ClassId(const char* p_class_name) {
  if (!p_class_name) return nullptr;
  const Registry& l_r = registry();
  const auto l_named = l_r.byName.find(p_class_name);
  return l_named == l_r.byName.end() ? nullptr : l_named->second.front();
}

const ON_ClassId* ON_ClassId::ClassId(const ON_UUID& p_uuid) {
  const Registry& l_r = registry();
  const auto l_found = l_r.byUuid.find(p_uuid);
  return l_found == l_r.byUuid.end() ? nullptr : l_found->second;
}

// Resolves the base by name through the per-thread table, an open-addressed hash with linear
// probing. A changed registry generation empties the whole table first, since its pointers may
// refer to records that no longer exist.
const ON_ClassId* ON_ClassId::BaseClass() const {
  BaseCache& l_cache = t_bases;
  const std::uint64_t l_generation = registry().generation.load(std::memory_order_relaxed);
  if (l_cache.generation != l_generation) {
    l_cache.generation = l_generation;
    l_cache.used = 0;
    for (BaseCache::Entry& l_entry : l_cache.entries) l_entry = {nullptr, nullptr};
  }
  std::size_t l_slot = baseSlot(this);
  // Ends at this record's entry or at the first empty slot, which is also where a new entry goes.
  while (l_cache.entries[l_slot].id) {
    if (l_cache.entries[l_slot].id == this) return l_cache.entries[l_slot].base;
    l_slot = (l_slot + 1) % BaseCache::Size;
  }
  const ON_ClassId* l_base = a_baseClassName.empty() ? nullptr : ClassId(a_baseClassName.c_str());
  // A class that names itself as its base counts as a root.
  if (l_base == this) l_base = nullptr;
  // A missing base is remembered as well, as null, so roots are not looked up again. Once the
  // table has 192 entries, further results are returned without being stored.
  if (l_cache.used < BaseCache::Kept) {
    l_cache.entries[l_slot] = {this, l_base};
    ++l_cache.used;
  }
  return l_base;
}

// A class counts as derived from itself. Records are compared by address, so two records with the
// same name remain different classes.
bool ON_ClassId::IsDerivedFrom(const ON_ClassId* p_base) const {
  if (!p_base) return false;
  // Bounded walk: a cycle of base names cannot loop.
  const ON_ClassId* l_id = this;
  for (std::size_t l_steps = 0; l_id && l_steps <= registry().ordered.size(); ++l_steps) {
    if (l_id == p_base) return true;
    l_id = l_id->BaseClass();
  }
  return false;
}

// Null for a class registered without a factory, such as ON_Object itself.
ON_Object* ON_ClassId::Create() const { return a_create ? a_create() : nullptr; }

bool ON_ClassId::Copy(const ON_Object* p_source, ON_Object* p_destination) const {
  return a_copy && p_source && p_destination && a_copy(p_source, p_destination);
}

namespace pf {
// Returns a copy, so the caller's list does not change when libraries are loaded or unloaded; the
// records it points to still belong to their libraries.
std::vector<const ON_ClassId*> registeredClassIds() { return registry().ordered; }

std::vector<const ON_ClassId*> classIdsOf(const std::string& p_library) {
  std::vector<const ON_ClassId*> l_ids;
  for (const ON_ClassId* l_id : registry().ordered)
    if (l_id->LibraryPath() == p_library) l_ids.push_back(l_id);
  return l_ids;
}

std::vector<ClassIdRefusal> classIdRefusals() { return registry().refusals; }
}  // namespace pf

// ---------------------------------------------------------------------------------------------
// Object blocks

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Under AddressSanitizer, block memory that holds no live object is marked unusable, so stray
// accesses are reported although the memory has not gone back to the heap. In other builds the
// macros only evaluate their arguments.
#define PF_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PF_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PF_POISON(p, n) ((void)(p), (void)(n))
#define PF_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// Every object made with new has a header of 16 bytes before it: its block, or null for one of
// its own from the heap.
struct pf::ObjectBlocks::Block {
  // The objects of the block not yet deleted, and g_filling while a scope takes from it.
  std::atomic<std::size_t> live;
};

namespace {
using Block = pf::ObjectBlocks::Block;
// 16 bytes hold the block pointer and keep the object behind it on a 16-byte boundary.
constexpr std::size_t g_header = 16;
constexpr std::size_t g_blockBytes = std::size_t(256) << 10;
// Added to a block's count while a scope still takes from it. It is far larger than the number of
// objects that fit in a block, so deletions alone cannot bring the count to zero during that time.
constexpr std::size_t g_filling = std::size_t(1) << 62;
// The innermost open scope of this thread, or null when objects come singly from the heap.
thread_local pf::ObjectBlocks* t_blocks = nullptr;

Block*& headerOf(void* p_object) {
  return *reinterpret_cast<Block**>(static_cast<unsigned char*>(p_object) - g_header);
}

// p_count objects of the block gone; the last one frees it.
void release(Block* p_block, std::size_t p_count) {
  // fetch_sub returns the count from before, so equality means that nothing is left. The acquire
  // and release ordering makes the work other threads did on their objects visible before the
  // block is freed.
  if (p_block->live.fetch_sub(p_count, std::memory_order_acq_rel) != p_count) return;
  p_block->~Block();
  // The regions of deleted objects and the unused tail may still be poisoned, so the mark is
  // lifted from the whole block before it goes back to the heap.
  PF_UNPOISON(p_block, g_blockBytes);
  std::free(p_block);
}
}  // namespace

namespace pf {
// Scopes nest: each remembers the one outside it and puts it back when it ends. They must
// therefore end in reverse order, on the thread that opened them.
ObjectBlocks::ObjectBlocks() : a_outer(t_blocks) { t_blocks = this; }

ObjectBlocks::~ObjectBlocks() {
  // Deletions still held back are settled first, then the current block is given up. Objects that
  // outlive the scope keep their block alive through its count.
  for (std::size_t l_slot = 0; l_slot < pendingSlots; ++l_slot) flush(l_slot);
  retire();
  t_blocks = a_outer;
}

void ObjectBlocks::flush(std::size_t p_slot) {
  if (a_pending[p_slot]) release(a_pending[p_slot], a_pendingCount[p_slot]);
  a_pending[p_slot] = nullptr;
  a_pendingCount[p_slot] = 0;
}

// Gathers deletions by block, so that a run of them costs one atomic subtraction instead of one
// each. A block with pending deletions cannot vanish, since they are not yet subtracted from its
// count. When no slot matches, the slots are reused in turn.
void ObjectBlocks::drop(Block* p_block) {
  for (std::size_t l_slot = 0; l_slot < pendingSlots; ++l_slot)
    if (a_pending[l_slot] == p_block) {
      ++a_pendingCount[l_slot];
      return;
    }
  const std::size_t l_slot = a_nextSlot;
  a_nextSlot = (a_nextSlot + 1) % pendingSlots;
  flush(l_slot);
  a_pending[l_slot] = p_block;
  a_pendingCount[l_slot] = 1;
}

void ObjectBlocks::retire() {
  // Swaps the filling mark for the number of objects really taken. With 3 taken and 1 already
  // released, the count is g_filling - 1; subtracting g_filling - 3 leaves 2, the objects still
  // alive. If none are left, this frees the block.
  if (a_block) release(a_block, g_filling - a_taken);
  a_block = nullptr;
  a_left = 0;
}

void* ObjectBlocks::take(std::size_t p_size) {
  const std::size_t l_need = g_header + p_size;
  if (l_need > a_left) {
    // A request that does not fit the rest of the block and needs more than 32768 bytes with its
    // header gets null, and operator new turns to the heap. This avoids abandoning a partly used
    // block for one large object.
    if (l_need > g_blockBytes / 8) return nullptr;
    // The old block is given up before the allocation, so a bad_alloc leaves the scope with no
    // block and no space left, ready for another try.
    retire();
    void* const l_memory = std::malloc(g_blockBytes);
    if (!l_memory) throw std::bad_alloc();
    // The Block itself lives in the first 16 bytes of its memory, and objects start after it.
    a_block = new (l_memory) Block{{g_filling}};
    a_next = static_cast<unsigned char*>(l_memory) + g_header;
    a_left = g_blockBytes - g_header;
    a_taken = 0;
    PF_POISON(a_next, a_left);
  }
  unsigned char* const l_at = a_next;
  a_next += l_need;
  a_left -= l_need;
  ++a_taken;
  PF_UNPOISON(l_at, l_need);
  *reinterpret_cast<Block**>(l_at) = a_block;
  return l_at + g_header;
}
}  // namespace pf

// ---------------------------------------------------------------------------------------------
// ON_Object

void* ON_Object::operator new(std::size_t p_size) {
  // Sizes are rounded up to a multiple of 16 so that the next header and object stay aligned: 40
  // bytes become 48, and 64 with the header.
  if (t_blocks)
    if (void* l_object = t_blocks->take((p_size + 15) & ~std::size_t(15))) return l_object;
  void* const l_memory = std::malloc(g_header + p_size);
  if (!l_memory) throw std::bad_alloc();
  *static_cast<Block**>(l_memory) = nullptr;
  return static_cast<unsigned char*>(l_memory) + g_header;
}

void ON_Object::operator delete(void* p_object, std::size_t p_size) {
  if (!p_object) return;
  // The header tells where the memory came from, so an object may be deleted after its scope has
  // ended or on another thread. It must be read before the region is poisoned.
  Block* const l_block = headerOf(p_object);
  if (!l_block) {
    std::free(static_cast<unsigned char*>(p_object) - g_header);
    return;
  }
  PF_POISON(static_cast<unsigned char*>(p_object) - g_header, g_header + p_size);
  if (t_blocks)
    t_blocks->drop(l_block);
  else
    release(l_block, 1);
}

// The root record: an empty base name ends each walk of the bases, and without create and copy
// functions DuplicateObject gives null for a plain ON_Object.
const ON_ClassId ON_Object::m_ON_Object_class_id("ON_Object", "", nullptr, nullptr,
                                                 "CEF5F713-3F2B-42F9-BD2C-25D4C95E037D");

ON_Object::ON_Object(const ON_Object& p_other) : a_userStrings(p_other.a_userStrings) {
  CopyUserData(p_other);
}

ON_Object& ON_Object::operator=(const ON_Object& p_other) {
  if (this != &p_other) {
    a_userStrings = p_other.a_userStrings;
    // The old user data must go first, because CopyUserData skips any UUID that is already
    // attached.
    PurgeUserData();
    CopyUserData(p_other);
  }
  return *this;
}

ON_Object::~ON_Object() { PurgeUserData(); }

const ON_ClassId* ON_Object::ClassId() const { return &m_ON_Object_class_id; }

bool ON_Object::IsKindOf(const ON_ClassId* p_class) const {
  const ON_ClassId* l_id = ClassId();
  return l_id && l_id->IsDerivedFrom(p_class);
}

// Creates an object through the class record and then copies into it; if the copy fails, the new
// object is deleted and null is returned. ClassId is virtual, so the most derived registered class
// is duplicated. The caller owns the result.
ON_Object* ON_Object::DuplicateObject() const {
  const ON_ClassId* l_id = ClassId();
  if (!l_id) return nullptr;
  ON_Object* l_copy = l_id->Create();
  if (l_copy && !l_id->Copy(this, l_copy)) {
    delete l_copy;
    l_copy = nullptr;
  }
  return l_copy;
}

bool ON_Object::Write(ON_BinaryArchive&) const { return false; }
bool ON_Object::Read(ON_BinaryArchive&) { return false; }

namespace {

// One user string in the packed text: [key length][value length][key][value].
struct PackedString {
  // Positions count characters in the packed text. The key and value are views into that text, so
  // they must not be used once it has changed.
  std::size_t at;
  std::wstring_view key;
  std::wstring_view value;
  std::size_t end;
};

static_assert(sizeof(wchar_t) == 4, "a length fits one character");

// p_at must be the start of an entry. Key "ab" with value "xyz" at 0 is stored as 2, 3, a, b, x,
// y, z, so end is 7.
PackedString packedAt(const std::wstring& p_packed, std::size_t p_at) {
  const wchar_t* l_at = p_packed.data() + p_at;
  // Going through 32 unsigned bits keeps a signed wchar_t from being sign-extended when it is
  // widened.
  const auto l_key = static_cast<std::size_t>(static_cast<std::uint32_t>(l_at[0]));
  const auto l_value = static_cast<std::size_t>(static_cast<std::uint32_t>(l_at[1]));
  return {p_at, {l_at + 2, l_key}, {l_at + 2 + l_key, l_value}, p_at + 2 + l_key + l_value};
}

// The string of p_key (true), or where it goes (false, at and end both that place).
std::pair<PackedString, bool> findPacked(const std::wstring& p_packed, std::wstring_view p_key) {
  std::size_t l_at = 0;
  while (l_at < p_packed.size()) {
    const PackedString l_string = packedAt(p_packed, l_at);
    const int l_order = l_string.key.compare(p_key);
    if (l_order == 0) return {l_string, true};
    // Entries are sorted by key, so the first larger key shows that the wanted one is absent and
    // marks where it belongs.
    if (l_order > 0) break;
    l_at = l_string.end;
  }
  return {PackedString{l_at, {}, {}, l_at}, false};
}

// Visits the entries in key order. The callback must not change the text, as the walk reads on
// from it.
template <class F>
void forEachPacked(const std::wstring& p_packed, F&& p_each) {
  for (std::size_t l_at = 0; l_at < p_packed.size();) {
    const PackedString l_string = packedAt(p_packed, l_at);
    p_each(l_string);
    l_at = l_string.end;
  }
}

}  // namespace

// A null or empty value removes the string, and removing one that is not there also counts as
// success. Only a missing key or an excessive length is refused.
bool ON_Object::SetUserString(const wchar_t* p_key, const wchar_t* p_value) {
  if (!p_key || !*p_key) return false;
  const std::wstring_view l_key(p_key);
  const std::wstring_view l_value(p_value ? p_value : L"");
  // Keeps each length in a positive wchar_t and within the int that the getters hand to
  // ON_wString.
  if (l_key.size() > 0x7FFFFFFFu || l_value.size() > 0x7FFFFFFFu) return false;
  const auto [l_string, l_found] = findPacked(a_userStrings, l_key);
  if (l_value.empty()) {
    if (l_found) a_userStrings.erase(l_string.at, l_string.end - l_string.at);
  } else if (l_found) {
    // Only the value part is replaced, and the stored length is then corrected. After the
    // replacement only positions and the caller's own text are used, because the views in l_string
    // may no longer hold.
    a_userStrings.replace(l_string.at + 2 + l_key.size(), l_string.value.size(), l_value);
    a_userStrings[l_string.at + 1] = static_cast<wchar_t>(l_value.size());
  } else {
    const wchar_t l_lengths[2] = {static_cast<wchar_t>(l_key.size()),
                                  static_cast<wchar_t>(l_value.size())};
    std::wstring l_entry;
    l_entry.reserve(2 + l_key.size() + l_value.size());
    l_entry.append(l_lengths, 2).append(l_key).append(l_value);
    // The entry is inserted in one piece at the place findPacked gave, which keeps the text
    // sorted.
    a_userStrings.insert(l_string.at, l_entry);
  }
  return true;
}

bool ON_Object::GetUserString(const wchar_t* p_key, ON_wString& p_value) const {
  if (!p_key) return false;
  const auto [l_string, l_found] = findPacked(a_userStrings, p_key);
  // When the key is absent, p_value keeps its former content.
  if (!l_found) return false;
  p_value.Empty();
  p_value.Append(l_string.value.data(), static_cast<int>(l_string.value.size()));
  return true;
}

int ON_Object::UserStringCount() const {
  int l_count = 0;
  forEachPacked(a_userStrings, [&](const PackedString&) { ++l_count; });
  return l_count;
}

// Appends to p_keys without emptying it; the result counts only the keys added by this call.
int ON_Object::GetUserStringKeys(ON_ClassArray<ON_wString>& p_keys) const {
  int l_count = 0;
  forEachPacked(a_userStrings, [&](const PackedString& p_string) {
    p_keys.Append(ON_wString(p_string.key.data(), static_cast<int>(p_string.key.size())));
    ++l_count;
  });
  return l_count;
}

int ON_Object::GetUserStrings(ON_ClassArray<ON_UserString>& p_strings) const {
  int l_count = 0;
  forEachPacked(a_userStrings, [&](const PackedString& p_string) {
    ON_UserString& l_s = p_strings.AppendNew();
    l_s.m_key = ON_wString(p_string.key.data(), static_cast<int>(p_string.key.size()));
    l_s.m_string_value = ON_wString(p_string.value.data(), static_cast<int>(p_string.value.size()));
    ++l_count;
  });
  return l_count;
}

// On success this object owns p_data and will delete it; on failure it stays with the caller.
// Refused are data that already has an owner, a nil UUID, a UUID already attached here, and the
// object itself.
bool ON_Object::AttachUserData(ON_UserData* p_data) {
  if (!p_data || p_data->m_userdata_owner || ON_UuidIsNil(p_data->m_userdata_uuid) ||
      GetUserData(p_data->m_userdata_uuid) || p_data == static_cast<ON_Object*>(this))
    return false;
  // Walks the links rather than the items, so an empty list needs no special case. New data goes
  // to the end, which keeps the order of attachment.
  ON_UserData** l_last = &a_firstUserData;
  while (*l_last) l_last = &(*l_last)->m_userdata_next;
  *l_last = p_data;
  p_data->m_userdata_owner = this;
  p_data->m_userdata_next = nullptr;
  return true;
}

// Unlinks without deleting: the caller becomes the owner.
bool ON_Object::DetachUserData(ON_UserData* p_data) {
  if (!p_data || p_data->m_userdata_owner != this) return false;
  for (ON_UserData** l_link = &a_firstUserData; *l_link; l_link = &(*l_link)->m_userdata_next)
    if (*l_link == p_data) {
      *l_link = p_data->m_userdata_next;
      p_data->m_userdata_owner = nullptr;
      p_data->m_userdata_next = nullptr;
      return true;
    }
  return false;
}

ON_UserData* ON_Object::GetUserData(const ON_UUID& p_uuid) const {
  for (ON_UserData* l_data = a_firstUserData; l_data; l_data = l_data->m_userdata_next)
    if (l_data->m_userdata_uuid == p_uuid) return l_data;
  return nullptr;
}

int ON_Object::UserDataCount() const {
  int l_n = 0;
  for (ON_UserData* l_data = a_firstUserData; l_data; l_data = l_data->m_userdata_next) ++l_n;
  return l_n;
}

void ON_Object::PurgeUserData() {
  while (ON_UserData* l_data = a_firstUserData) {
    // Detached before deletion, so that the destructor of ON_UserData finds no owner and does not
    // try to unlink itself again.
    DetachUserData(l_data);
    delete l_data;
  }
}

void ON_Object::CopyUserData(const ON_Object& p_source) {
  if (&p_source == this) return;
  for (ON_UserData* l_data = p_source.a_firstUserData; l_data; l_data = l_data->m_userdata_next) {
    // Data with a copy count of zero or less is not meant to travel with copies, and data already
    // present here under the same UUID wins over the source's.
    if (l_data->m_userdata_copycount <= 0 || GetUserData(l_data->m_userdata_uuid)) continue;
    ON_Object* l_copy = l_data->DuplicateObject();
    ON_UserData* l_copyData = ON_UserData::Cast(l_copy);
    // A duplicate that is not user data, or that cannot be attached, is deleted here because
    // nobody else owns it.
    if (!l_copyData || !AttachUserData(l_copyData)) delete l_copy;
  }
}

void ON_Object::MoveUserData(ON_Object& p_source) {
  if (&p_source == this) return;
  ON_UserData* l_data = p_source.a_firstUserData;
  while (l_data) {
    // Saved beforehand, since detaching and attaching both overwrite the link.
    ON_UserData* l_next = l_data->m_userdata_next;
    // Data whose UUID is already present here stays with the source.
    if (!GetUserData(l_data->m_userdata_uuid)) {
      p_source.DetachUserData(l_data);
      AttachUserData(l_data);
    }
    l_data = l_next;
  }
}

bool ON_Object::TransformUserData(const ON_Xform& p_xform) {
  bool l_ok = true;
  for (ON_UserData* l_data = a_firstUserData; l_data; l_data = l_data->m_userdata_next)
    if (!l_data->Transform(p_xform)) l_ok = false;
  return l_ok;
}

// ---------------------------------------------------------------------------------------------
// ON_UserData

ON_OBJECT_IMPLEMENT(ON_UserData, ON_Object, "80E44719-CEF9-45BC-ABB6-D259299F097B")

ON_UserData::ON_UserData(const ON_UserData& p_other)
    : ON_Object(p_other),
      m_userdata_uuid(p_other.m_userdata_uuid),
      m_application_uuid(p_other.m_application_uuid),
      m_userdata_copycount(p_other.m_userdata_copycount),
      m_userdata_xform(p_other.m_userdata_xform) {}

// The owner and the list link are left out on purpose: assignment copies content, and the target
// stays attached wherever it was.
ON_UserData& ON_UserData::operator=(const ON_UserData& p_other) {
  if (this != &p_other) {
    ON_Object::operator=(p_other);
    m_userdata_uuid = p_other.m_userdata_uuid;
    m_application_uuid = p_other.m_application_uuid;
    m_userdata_copycount = p_other.m_userdata_copycount;
    m_userdata_xform = p_other.m_userdata_xform;
  }
  return *this;
}

ON_UserData::~ON_UserData() {
  // Data deleted directly, without DetachUserData, unlinks itself so that its owner keeps no
  // dangling pointer.
  if (m_userdata_owner) m_userdata_owner->DetachUserData(this);
}

bool ON_UserData::Archive() const { return false; }

bool ON_UserData::Transform(const ON_Xform& p_xform) {
  // Accumulates the transforms the owner has gone through, with the newest on the left so that it
  // acts last.
  m_userdata_xform = p_xform * m_userdata_xform;
  return true;
}

bool ON_UserData::GetDescription(ON_wString& p_description) {
  const ON_ClassId* l_id = ClassId();
  p_description = l_id ? l_id->ClassName() : "";
  return true;
}

bool ON_UserData::IsUnknownUserData() const {
  // Compares the record itself, so a class derived from ON_UnknownUserData with its own record
  // does not count.
  return ClassId() == &ON_UnknownUserData::m_ON_UnknownUserData_class_id;
}

// ---------------------------------------------------------------------------------------------
// ON_UnknownUserData

ON_OBJECT_IMPLEMENT(ON_UnknownUserData, ON_UserData, "C08568A0-A028-4869-B469-10911AB0DF22")

bool ON_UnknownUserData::Write(ON_BinaryArchive& p_archive) const {
  // The bytes go out as they are, with no length before them; Read relies on the chunk to tell
  // where they end.
  return p_archive.WriteByte(m_buffer.size(), m_buffer.data());
}

bool ON_UnknownUserData::Read(ON_BinaryArchive& p_archive) {
  // All that is left in the current chunk is the content, so the archive must be positioned right
  // at its start.
  const std::uint64_t l_n = p_archive.BytesLeftInChunk();
  std::vector<unsigned char> l_bytes(static_cast<std::size_t>(l_n));
  if (!p_archive.ReadByte(l_bytes.size(), l_bytes.data())) return false;
  // Swapped in only after the whole read succeeded, so a failed read leaves the old buffer in
  // place.
  m_buffer.swap(l_bytes);
  return true;
}

bool ON_UnknownUserData::GetDescription(ON_wString& p_description) {
  // 36 characters of UUID text and the terminating null.
  wchar_t l_uuid[37];
  p_description = L"Unknown user data ";
  p_description += ON_UuidToString(m_unknownclass_uuid, l_uuid);
  return true;
}

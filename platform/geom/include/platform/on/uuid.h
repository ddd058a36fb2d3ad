#pragma once
// UUIDs: 16 bytes in the usual field layout, so a literal can be written
// {0x12345678, 0x1234, 0x5678, {0x9A, 0xBC, 0xDE, 0xF0, 0x12, 0x34, 0x56, 0x78}}.
//
// The text form has 36 characters, upper-case hexadecimal digits in groups of 8-4-4-4-12,
// no braces. Parsing accepts either case and optional surrounding braces.
//
// New UUIDs come from one generator seeded by the host (pf::setUuidSeed, seed 0 at start), so
// a run repeats its UUIDs.
#include <cstdint>
#include <cstring>

class ON_wString;
class ON_String;

struct ON_UUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};

inline constexpr ON_UUID ON_nil_uuid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

bool ON_UuidIsNil(const ON_UUID& p_uuid);
bool ON_UuidIsNotNil(const ON_UUID& p_uuid);

// Total order: Data1, Data2, Data3, then the bytes of Data4. -1, 0 or +1; a null pointer sorts
// first.
int ON_UuidCompare(const ON_UUID& p_a, const ON_UUID& p_b);
int ON_UuidCompare(const ON_UUID* p_a, const ON_UUID* p_b);

// Equal when all 16 bytes are (the fields leave no padding).
inline bool operator==(const ON_UUID& p_a, const ON_UUID& p_b) {
  static_assert(sizeof(ON_UUID) == 16, "an ON_UUID is its 16 bytes");
  std::uint64_t l_a[2], l_b[2];
  std::memcpy(l_a, &p_a, 16);
  std::memcpy(l_b, &p_b, 16);
  return ((l_a[0] ^ l_b[0]) | (l_a[1] ^ l_b[1])) == 0;
}
inline bool operator!=(const ON_UUID& p_a, const ON_UUID& p_b) { return !(p_a == p_b); }
bool operator<(const ON_UUID& p_a, const ON_UUID& p_b);
bool operator>(const ON_UUID& p_a, const ON_UUID& p_b);
bool operator<=(const ON_UUID& p_a, const ON_UUID& p_b);
bool operator>=(const ON_UUID& p_a, const ON_UUID& p_b);

// A new UUID from the seeded generator. False, and p_uuid nil, when a fault was armed with
// pf::failNextUuid.
bool ON_CreateUuid(ON_UUID& p_uuid);

// The text form into p_text, which must hold at least 37 characters; returns p_text (null for
// a null buffer).
char* ON_UuidToString(const ON_UUID& p_uuid, char* p_text);
wchar_t* ON_UuidToString(const ON_UUID& p_uuid, wchar_t* p_text);
const wchar_t* ON_UuidToString(const ON_UUID& p_uuid, ON_wString& p_text);
const char* ON_UuidToString(const ON_UUID& p_uuid, ON_String& p_text);

// The UUID of a text form; nil when the text is null or not a UUID.
ON_UUID ON_UuidFromString(const char* p_text);
ON_UUID ON_UuidFromString(const wchar_t* p_text);

namespace pf {
// Restarts the UUID generator with a seed (the host's --seed).
void setUuidSeed(std::uint64_t p_seed);
// The next ON_CreateUuid fails once.
void failNextUuid();
// Parses a text form; false (p_uuid unchanged) when it is not one.
bool parseUuid(const wchar_t* p_text, ON_UUID& p_uuid);
}  // namespace pf

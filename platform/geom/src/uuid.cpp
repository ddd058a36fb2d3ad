/*
 * Creates, compares, formats and parses UUIDs. Text and random bytes both pass through a 16-byte
 * array in text order, which fromBytes and toBytes convert to and from the struct fields. One
 * shared generator, seeded with 0 at first use, supplies new values, so a run repeats its sequence
 * unless setUuidSeed changes it. The functions in pf steer that generator and give access to the
 * parser's success flag.
 */
#include <platform/on/uuid.h>

#include <platform/on/string.h>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstring>
#include <memory>
#include <random>

namespace {
struct Generator {
  std::mt19937_64 engine;
  // Refers to engine instead of copying it, so engine must stay at the same address and outlive
  // it. Members are destroyed in reverse order, which makes the declaration order matter.
  std::unique_ptr<boost::uuids::basic_random_generator<std::mt19937_64>> uuids;
  bool failNext = false;

  explicit Generator(std::uint64_t p_seed) { seed(p_seed); }
  void seed(std::uint64_t p_seed) {
    engine.seed(p_seed);
    // Rebuilt after the engine is seeded, so nothing of the former sequence carries over and equal
    // seeds give equal UUIDs.
    uuids = std::make_unique<boost::uuids::basic_random_generator<std::mt19937_64>>(engine);
  }
};

Generator& generator() {
  // Never deleted, so it can still be used while static objects are being destroyed at exit.
  static Generator* l_generator = new Generator(0);
  return *l_generator;
}

// The UUID of 16 bytes in text order.
ON_UUID fromBytes(const std::uint8_t* p_b) {
  ON_UUID l_u;
  // Shifts make the result independent of the host's byte order: bytes 01 02 03 04 give
  // 0x01020304. The casts come first so that a high top byte is not shifted into the sign bit of
  // an int.
  l_u.Data1 = (std::uint32_t(p_b[0]) << 24) | (std::uint32_t(p_b[1]) << 16) |
              (std::uint32_t(p_b[2]) << 8) | p_b[3];
  l_u.Data2 = static_cast<std::uint16_t>((p_b[4] << 8) | p_b[5]);
  l_u.Data3 = static_cast<std::uint16_t>((p_b[6] << 8) | p_b[7]);
  std::memcpy(l_u.Data4, p_b + 8, 8);
  return l_u;
}

void toBytes(const ON_UUID& p_u, std::uint8_t* p_b) {
  p_b[0] = static_cast<std::uint8_t>(p_u.Data1 >> 24);
  p_b[1] = static_cast<std::uint8_t>(p_u.Data1 >> 16);
  p_b[2] = static_cast<std::uint8_t>(p_u.Data1 >> 8);
  p_b[3] = static_cast<std::uint8_t>(p_u.Data1);
  p_b[4] = static_cast<std::uint8_t>(p_u.Data2 >> 8);
  p_b[5] = static_cast<std::uint8_t>(p_u.Data2);
  p_b[6] = static_cast<std::uint8_t>(p_u.Data3 >> 8);
  p_b[7] = static_cast<std::uint8_t>(p_u.Data3);
  std::memcpy(p_b + 8, p_u.Data4, 8);
}

// Writes 37 characters: 32 upper-case digits, 4 dashes and the terminator. Dashes before bytes 4,
// 6, 8 and 10 give groups of 8-4-4-4-12.
template <class C>
void format(const ON_UUID& p_uuid, C* p_text) {
  static const char l_digits[] = "0123456789ABCDEF";
  std::uint8_t l_b[16];
  toBytes(p_uuid, l_b);
  int l_k = 0;
  for (int l_i = 0; l_i < 16; ++l_i) {
    if (l_i == 4 || l_i == 6 || l_i == 8 || l_i == 10) p_text[l_k++] = C('-');
    p_text[l_k++] = C(l_digits[l_b[l_i] >> 4]);
    p_text[l_k++] = C(l_digits[l_b[l_i] & 15]);
  }
  p_text[l_k] = C(0);
}

int hexValue(wchar_t p_c) {
  if (p_c >= L'0' && p_c <= L'9') return p_c - L'0';
  if (p_c >= L'a' && p_c <= L'f') return p_c - L'a' + 10;
  if (p_c >= L'A' && p_c <= L'F') return p_c - L'A' + 10;
  return -1;
}

template <class C>
bool parse(const C* p_text, ON_UUID& p_uuid) {
  if (!p_text) return false;
  std::size_t l_n = 0;
  while (p_text[l_n]) ++l_n;
  const C* l_p = p_text;
  // Braces are accepted only as a pair around exactly 36 characters. Fixing the length here keeps
  // the reads below inside the text.
  if (l_n == 38 && l_p[0] == C('{') && l_p[37] == C('}')) {
    ++l_p;
    l_n = 36;
  }
  if (l_n != 36) return false;
  std::uint8_t l_b[16];
  int l_byte = 0;
  for (std::size_t l_i = 0; l_i < 36;) {
    // Each group has an even number of digits, so a pair never straddles a dash, and the last pair
    // starts at 34.
    if (l_i == 8 || l_i == 13 || l_i == 18 || l_i == 23) {
      if (l_p[l_i] != C('-')) return false;
      ++l_i;
      continue;
    }
    const int l_hi = hexValue(static_cast<wchar_t>(l_p[l_i]));
    const int l_lo = hexValue(static_cast<wchar_t>(l_p[l_i + 1]));
    if (l_hi < 0 || l_lo < 0) return false;
    // The digits A7 give 10 * 16 + 7 = 167.
    l_b[l_byte++] = static_cast<std::uint8_t>(l_hi * 16 + l_lo);
    l_i += 2;
  }
  // Stored only once the whole text has passed, so a failed parse leaves p_uuid untouched.
  p_uuid = fromBytes(l_b);
  return true;
}
}  // namespace

bool ON_UuidIsNil(const ON_UUID& p_uuid) { return p_uuid == ON_nil_uuid; }
bool ON_UuidIsNotNil(const ON_UUID& p_uuid) { return !(p_uuid == ON_nil_uuid); }

// Compares the fields as numbers and the last eight bytes in order, which matches the order of the
// formatted text. The memcmp result can be any signed value, so it is reduced to -1, 0 or 1.
int ON_UuidCompare(const ON_UUID& p_a, const ON_UUID& p_b) {
  if (p_a.Data1 != p_b.Data1) return p_a.Data1 < p_b.Data1 ? -1 : 1;
  if (p_a.Data2 != p_b.Data2) return p_a.Data2 < p_b.Data2 ? -1 : 1;
  if (p_a.Data3 != p_b.Data3) return p_a.Data3 < p_b.Data3 ? -1 : 1;
  const int l_r = std::memcmp(p_a.Data4, p_b.Data4, 8);
  return l_r < 0 ? -1 : (l_r > 0 ? 1 : 0);
}

int ON_UuidCompare(const ON_UUID* p_a, const ON_UUID* p_b) {
  // Null sorts before any UUID, and two nulls are equal.
  if (!p_a || !p_b) return p_a ? 1 : (p_b ? -1 : 0);
  return ON_UuidCompare(*p_a, *p_b);
}

bool operator<(const ON_UUID& p_a, const ON_UUID& p_b) { return ON_UuidCompare(p_a, p_b) < 0; }
bool operator>(const ON_UUID& p_a, const ON_UUID& p_b) { return ON_UuidCompare(p_a, p_b) > 0; }
bool operator<=(const ON_UUID& p_a, const ON_UUID& p_b) { return ON_UuidCompare(p_a, p_b) <= 0; }
bool operator>=(const ON_UUID& p_a, const ON_UUID& p_b) { return ON_UuidCompare(p_a, p_b) >= 0; }

bool ON_CreateUuid(ON_UUID& p_uuid) {
  Generator& l_g = generator();
  // The forced failure lasts for one call and draws nothing from the generator, so the sequence
  // resumes where it was.
  if (l_g.failNext) {
    l_g.failNext = false;
    p_uuid = ON_nil_uuid;
    return false;
  }
  const boost::uuids::uuid l_u = (*l_g.uuids)();
  p_uuid = fromBytes(l_u.data);
  return true;
}

char* ON_UuidToString(const ON_UUID& p_uuid, char* p_text) {
  if (p_text) format(p_uuid, p_text);
  return p_text;
}

wchar_t* ON_UuidToString(const ON_UUID& p_uuid, wchar_t* p_text) {
  if (p_text) format(p_uuid, p_text);
  return p_text;
}

const wchar_t* ON_UuidToString(const ON_UUID& p_uuid, ON_wString& p_text) {
  wchar_t l_buffer[37];
  format(p_uuid, l_buffer);
  p_text = l_buffer;
  // The pointer comes from p_text because the local buffer ends with this call.
  return p_text.Array();
}

const char* ON_UuidToString(const ON_UUID& p_uuid, ON_String& p_text) {
  char l_buffer[37];
  format(p_uuid, l_buffer);
  p_text = l_buffer;
  return p_text.Array();
}

ON_UUID ON_UuidFromString(const char* p_text) {
  ON_UUID l_u = ON_nil_uuid;
  // Malformed text and the text of the nil UUID give the same result; pf::parseUuid tells them
  // apart.
  return parse(p_text, l_u) ? l_u : ON_nil_uuid;
}

ON_UUID ON_UuidFromString(const wchar_t* p_text) {
  ON_UUID l_u = ON_nil_uuid;
  return parse(p_text, l_u) ? l_u : ON_nil_uuid;
}

namespace pf {
void setUuidSeed(std::uint64_t p_seed) { generator().seed(p_seed); }

void failNextUuid() { generator().failNext = true; }

bool parseUuid(const wchar_t* p_text, ON_UUID& p_uuid) { return parse(p_text, p_uuid); }
}  // namespace pf

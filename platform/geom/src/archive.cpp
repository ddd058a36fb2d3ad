/*
 * Writes and reads a little-endian stream of values grouped in nested chunks: typecode, length,
 * two version numbers, contents and a closing CRC-32. A writer fills a held buffer and patches a
 * chunk's length into its header when the chunk ends; a file archive hands the buffer out in
 * blocks. A reader has its whole input in memory and is bounded by the innermost open chunk. Open
 * chunks carry running check sums, so a parent can join a long child's sum without passing over
 * its bytes again. Chunks end in the reverse order of their beginnings, and the first error is the
 * one kept.
 */
#include <platform/on/archive.h>

#include <platform/on/arc.h>
#include <platform/on/bbox.h>
#include <platform/on/circle.h>
#include <platform/on/interval.h>
#include <platform/on/line.h>
#include <platform/on/plane.h>
#include <platform/on/point.h>
#include <platform/on/utf16.h>
#include <platform/on/verified.h>
#include <platform/on/xform.h>

#include <isa-l/crc.h>
#include <zlib.h>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

// Values are copied byte for byte between memory and the stream, with no swapping anywhere, so the
// host's order has to be the stream's.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the archive writes the host's byte order");

namespace {
// typecode (4) + length (8).
constexpr std::uint64_t g_headerSize = 12;
// major (4) + minor (4) + CRC (4): the least length of a chunk.
constexpr std::uint64_t g_minLength = 12;
// Bytes a file archive holds before it writes them out.
constexpr std::size_t g_handOutSize = std::size_t(256) << 10;
// The first room of a write buffer: an object's data mostly fits, and the heap still serves it
// from its per-thread cache.
constexpr std::size_t g_firstRoom = 1024;
// A closed chunk longer than this joins its parent's check sum by crc32_combine; the parent
// reads a shorter one again, which costs less.
constexpr std::uint64_t g_combineAbove = 1024;

// The CRC-32 polynomial, reflected, and its tables for eight bytes at a time: g_crcTables[k][b] is
// the remainder of byte b followed by k zero bytes (no inversion).
constexpr std::uint32_t g_polynomial = 0xEDB88320u;
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
// Table 0 takes each byte through eight steps of the reflected division, low bit first; the other
// seven are derived from it.
constexpr CrcTables crcTables() {
  CrcTables l_tables{};
  for (std::uint32_t l_b = 0; l_b < 256; ++l_b) {
    std::uint32_t l_c = l_b;
    for (int l_bit = 0; l_bit < 8; ++l_bit) l_c = l_c & 1 ? g_polynomial ^ (l_c >> 1) : l_c >> 1;
    l_tables[0][l_b] = l_c;
  }
  // Entry b of table k is entry b of table k - 1 pushed through one more zero byte, so a table
  // must be complete before the next is built.
  for (std::size_t l_k = 1; l_k < l_tables.size(); ++l_k)
    for (std::uint32_t l_b = 0; l_b < 256; ++l_b)
      l_tables[l_k][l_b] =
          (l_tables[l_k - 1][l_b] >> 8) ^ l_tables[0][l_tables[l_k - 1][l_b] & 0xFF];
  return l_tables;
}
constexpr CrcTables g_crcTables = crcTables();

// The remainder of the 32 bits of p_word followed by four zero bytes.
inline std::uint32_t crcWord(std::uint32_t p_word) {
  // The low byte is the first in the stream and has three more after it in the word, hence table
  // 3; the high byte is the last and takes table 0.
  return g_crcTables[3][p_word & 0xFF] ^ g_crcTables[2][(p_word >> 8) & 0xFF] ^
         g_crcTables[1][(p_word >> 16) & 0xFF] ^ g_crcTables[0][p_word >> 24];
}

// Below this many bytes the tables are faster than ISA-L, whose short path costs several times
// a 16-byte one.
constexpr std::uint64_t g_shortSpan = 16;

// CRC-32 (zlib's) of p_crc's bytes followed by p_size more. ISA-L computes the same check sum as
// zlib's crc32 a few times faster on spans of 16 bytes or more; the tables take shorter ones.
std::uint32_t crcOn(std::uint32_t p_crc, const unsigned char* p_data, std::uint64_t p_size) {
  // Both routes take and return a finished check sum, so spans are chained by passing the last
  // result in, starting from 0.
  if (p_size >= g_shortSpan) return crc32_gzip_refl(p_crc, p_data, p_size);
  // At most 15 bytes are left here: one step of 8, one of 4 and up to three single bytes, so 15
  // goes as 8 + 4 + 3. The inversion is undone at the end, so an empty span returns p_crc
  // unchanged.
  std::uint32_t l_c = ~p_crc;
  if (p_size >= 8) {
    std::uint32_t l_w[2];
    std::memcpy(l_w, p_data, 8);
    // The running remainder meets only the first four bytes. Those have seven down to four bytes
    // after them within the step, hence tables 7 to 4; the second word goes through crcWord.
    l_w[0] ^= l_c;
    l_c = g_crcTables[7][l_w[0] & 0xFF] ^ g_crcTables[6][(l_w[0] >> 8) & 0xFF] ^
          g_crcTables[5][(l_w[0] >> 16) & 0xFF] ^ g_crcTables[4][l_w[0] >> 24] ^ crcWord(l_w[1]);
    p_data += 8;
    p_size -= 8;
  }
  if (p_size >= 4) {
    std::uint32_t l_w = 0;
    std::memcpy(&l_w, p_data, 4);
    l_c = crcWord(l_w ^ l_c);
    p_data += 4;
    p_size -= 4;
  }
  for (; p_size > 0; --p_size) l_c = g_crcTables[0][(l_c ^ *p_data++) & 0xFF] ^ (l_c >> 8);
  return ~l_c;
}

#if defined(__x86_64__)
// p_a times p_b modulo the polynomial (both reflected), as zlib's combining operators are
// applied: one carry-less product, its high half already reduced, its low half by the tables.
__attribute__((target("pclmul"))) std::uint32_t multiplyModP(std::uint32_t p_a, std::uint32_t p_b) {
  // In reflected form bit 31 is the power 0, so the product of two such values has its power 0 at
  // bit 62, and the shift by one moves it to bit 63. The high word then holds the powers 0 to 31,
  // and the low word the powers 32 to 63, which crcWord brings below 32.
  const __m128i l_product = _mm_clmulepi64_si128(_mm_cvtsi32_si128(static_cast<int>(p_a)),
                                                 _mm_cvtsi32_si128(static_cast<int>(p_b)), 0);
  const std::uint64_t l_v = static_cast<std::uint64_t>(_mm_cvtsi128_si64(l_product)) << 1;
  return static_cast<std::uint32_t>(l_v >> 32) ^ crcWord(static_cast<std::uint32_t>(l_v));
}

bool carryLess() {
  // The processor is asked once; the answer then holds for the life of the process, so every
  // operator is made and applied the same way.
  static const bool l_has = (__builtin_cpu_init(), __builtin_cpu_supports("pclmul"));
  return l_has;
}

// x^(2^k) modulo the polynomial (reflected) for k = 0 to 31, zlib's table of them.
std::array<std::uint32_t, 32> powersOfX() {
  std::array<std::uint32_t, 32> l_powers{};
  // Each entry is the square of the one before it: x, x^2, x^4, x^8 and so on.
  l_powers[0] = 0x40000000u;  // x
  for (std::size_t l_k = 1; l_k < l_powers.size(); ++l_k)
    l_powers[l_k] = multiplyModP(l_powers[l_k - 1], l_powers[l_k - 1]);
  return l_powers;
}

// The combining operator of p_size bytes, x^(8 p_size) modulo the polynomial, as
// crc32_combine_gen64 makes it, by carry-less products.
std::uint32_t combineOperator(std::uint64_t p_size) {
  // Bit j of p_size contributes x^(8 * 2^j), which is entry j + 3 of the table. For 5 bytes, bits
  // 0 and 2 take entries 3 and 5, and x^8 times x^32 is x^40. The powers repeat after 32
  // squarings, so the index wraps at 32.
  static const std::array<std::uint32_t, 32> l_powers = powersOfX();
  std::uint32_t l_op = 0x80000000u;  // 1
  for (std::size_t l_k = 3; p_size != 0; p_size >>= 1, ++l_k)
    if (p_size & 1) l_op = multiplyModP(l_powers[l_k & 31], l_op);
  return l_op;
}
#endif

// As crc32_combine64, through the combining operator of p_size: the operators of the lengths met
// last are kept (chunks of one file often share lengths), and applying one costs a fraction of
// making it.
std::uint32_t crcCombine(std::uint32_t p_first, std::uint32_t p_second, std::uint64_t p_size) {
  struct Operator {
    std::uint64_t size = std::numeric_limits<std::uint64_t>::max();
    uLong op = 0;
  };
  static thread_local std::array<Operator, 64> t_operators;
  // Each length has one slot, its remainder by 64, and a new length replaces the old one there:
  // 100 and 164 both use slot 36. The table belongs to the thread, so no lock is needed.
  Operator& l_operator = t_operators[p_size % t_operators.size()];
  if (l_operator.size != p_size) {
#if defined(__x86_64__)
    l_operator.op =
        carryLess() ? combineOperator(p_size) : crc32_combine_gen64(static_cast<z_off64_t>(p_size));
#else
    l_operator.op = crc32_combine_gen64(static_cast<z_off64_t>(p_size));
#endif
    l_operator.size = p_size;
  }
#if defined(__x86_64__)
  // Multiplying by the operator moves the first check sum past p_size bytes; the xor then adds the
  // second one. Neither span is read again.
  if (carryLess())
    return multiplyModP(static_cast<std::uint32_t>(l_operator.op), p_first) ^ p_second;
#endif
  return static_cast<std::uint32_t>(crc32_combine_op(p_first, p_second, l_operator.op));
}

// The CRC stored at p_at.
std::uint32_t storedCrc(const unsigned char* p_data, std::uint64_t p_at) {
  // Copied, not read through a cast pointer, because the offset need not be a multiple of 4.
  std::uint32_t l_stored = 0;
  std::memcpy(&l_stored, p_data + p_at, 4);
  return l_stored;
}

std::string hex(std::uint32_t p_value) {
  char l_buffer[16];
  std::snprintf(l_buffer, sizeof l_buffer, "0x%08X", p_value);
  return l_buffer;
}

// Stores the p_count characters of p_text at p_to as units of 2 bytes; false when one of them
// is no unit of its own (a surrogate or above, or negative), the bytes stored then being of no
// use.
bool storePlainUnits(const wchar_t* p_text, std::size_t p_count, unsigned char* p_to) {
  static_assert(sizeof(wchar_t) == 4, "wide characters of 4 bytes");
  std::size_t l_i = 0;
#if defined(__SSE2__)
  // Eight at a time: each unit's low 16 bits (sign-extended, so that packing keeps them), and
  // whether any character is 0xD800 or more as an unsigned value.
  const __m128i l_flip = _mm_set1_epi32(std::numeric_limits<std::int32_t>::min());
  // SSE2 compares 32-bit integers only as signed. Flipping the top bit on both sides turns that
  // into an unsigned order, in which a negative character is very large and so is caught.
  const __m128i l_last = _mm_xor_si128(_mm_set1_epi32(0xD7FF), l_flip);
  __m128i l_above = _mm_setzero_si128();
  for (; l_i + 8 <= p_count; l_i += 8) {
    __m128i l_a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_text + l_i));
    __m128i l_b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_text + l_i + 4));
    l_above = _mm_or_si128(l_above, _mm_cmpgt_epi32(_mm_xor_si128(l_a, l_flip), l_last));
    l_above = _mm_or_si128(l_above, _mm_cmpgt_epi32(_mm_xor_si128(l_b, l_flip), l_last));
    // The pack saturates to signed 16 bits: left as it is, 0x9000 would be stored as 0x7FFF.
    // Sign-extended, it goes in as a negative number and comes out with its 16 bits intact.
    l_a = _mm_srai_epi32(_mm_slli_epi32(l_a, 16), 16);
    l_b = _mm_srai_epi32(_mm_slli_epi32(l_b, 16), 16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p_to + 2 * l_i), _mm_packs_epi32(l_a, l_b));
  }
  // Tested once after the loop, so blocks with unfit characters have been stored by now. They do
  // no harm as long as the caller does not count them as written.
  if (_mm_movemask_epi8(l_above) != 0) return false;
#endif
  // Takes the last characters, fewer than eight, or the whole text where SSE2 is not available.
  std::uint32_t l_largest = 0;
  for (; l_i < p_count; ++l_i) {
    const std::uint32_t l_c = static_cast<std::uint32_t>(p_text[l_i]);
    l_largest = std::max(l_largest, l_c);
    const char16_t l_unit = static_cast<char16_t>(l_c);
    std::memcpy(p_to + 2 * l_i, &l_unit, 2);
  }
  // Characters from 0xE000 to 0xFFFF are refused too, although each is a single unit. The caller
  // then converts the text in full, so only speed is lost.
  return l_largest < 0xD800;
}

// Restores the read position when a read call fails part-way.
class Rewind {
 public:
  // Bound to the archive's own position. Nothing happens on destruction: the position goes back
  // only when a false result is passed through the call operator.
  Rewind(std::uint64_t& p_pos) : a_pos(p_pos), a_start(p_pos) {}
  bool operator()(bool p_ok) {
    if (!p_ok) a_pos = a_start;
    return p_ok;
  }

 private:
  std::uint64_t& a_pos;
  std::uint64_t a_start;
};
}  // namespace

namespace pf {
std::string ArchiveError::text() const {
  return hasOffset ? reason + " at offset " + std::to_string(offset) : reason;
}
}  // namespace pf

// ---------------------------------------------------------------------------------------------
// Construction and state

ON_BinaryArchive::ON_BinaryArchive(ON::archive_mode p_mode, const pf::FaultPlan& p_plan)
    : a_mode(p_mode),
      a_plan(p_plan),
      a_reading(p_mode == ON::read || p_mode == ON::read3dm || p_mode == ON::readwrite),
      a_writing(p_mode == ON::write || p_mode == ON::write3dm || p_mode == ON::readwrite),
      a_failCallAt(p_plan.failCall ? *p_plan.failCall : 0),
      a_writeLimit(p_plan.failWritesAfter ? *p_plan.failWritesAfter
                                          : std::numeric_limits<std::uint64_t>::max()),
      a_handOutAt(std::numeric_limits<std::size_t>::max()) {}

ON_BinaryArchive::~ON_BinaryArchive() = default;

std::uint64_t ON_BinaryArchive::SizeOfArchive() const {
  return ReadMode() ? a_size : CurrentPosition();
}

// False while a chunk is open, even with all of its bytes read, because the chunk has still to be
// ended.
bool ON_BinaryArchive::AtEnd() const {
  return ReadMode() && a_readChunks.empty() && a_pos >= a_size;
}

int ON_BinaryArchive::ChunkDepth() const {
  return static_cast<int>(ReadMode() ? a_readChunks.size() : a_writeChunks.size());
}

// Readers compare a stored count with this before they take memory for it. It is 0 for an archive
// that is only written.
std::uint64_t ON_BinaryArchive::BytesLeftInChunk() const {
  if (!ReadMode()) return 0;
  const std::uint64_t l_limit = readLimit();
  return l_limit > a_pos ? l_limit - a_pos : 0;
}

void ON_BinaryArchive::setReadData(const unsigned char* p_data, std::size_t p_size) {
  a_size = p_size;
  // The cut comes before the flip, so a flip at or past the cut has no effect: with 100 bytes, a
  // cut at 40 and a flip at 50, the first 40 bytes are read unchanged.
  if (a_plan.truncateAt && *a_plan.truncateAt < a_size) a_size = *a_plan.truncateAt;
  a_data = p_data;
  if (a_plan.flipByte && *a_plan.flipByte < a_size) {
    // The flip is made in a copy owned by the archive, since the bytes passed in may belong to the
    // caller.
    a_flipped.assign(p_data, p_data + a_size);
    a_flipped[static_cast<std::size_t>(*a_plan.flipByte)] ^= 0xFF;
    a_data = a_flipped.data();
  }
  a_pos = 0;
  setReadEnd();
}

std::uint32_t ON_BinaryArchive::foldHeld(std::uint32_t p_crc, std::uint64_t p_from,
                                         std::uint64_t p_to) const {
  // Positions count from the start of the archive, so the place in the buffer is the position less
  // a_outBase: with 1000 bytes handed out, position 1010 is byte 10. The span must still be held,
  // or the index would run below the buffer.
  if (p_from >= p_to) return p_crc;
  // The span may contain the CRC fields of short chunks closed earlier, which hold zeros until
  // they are settled. Summing them as zeros would give a parent a wrong check sum.
  settleCrcs();
  return crcOn(p_crc, a_out.get() + (p_from - a_outBase), p_to - p_from);
}

// In the order the chunks closed, so that a chunk's bytes hold the CRCs of the chunks inside it
// before its own is computed.
void ON_BinaryArchive::settlePending() const {
  unsigned char* const l_held = a_out.get();
  for (std::size_t l_i = 0; l_i < a_pendingCount; ++l_i) {
    const PendingCrc& l_p = a_pending[l_i];
    // The sum runs up to the CRC field itself, whose position is the entry's second number, and is
    // then stored over the zeros put there when the chunk closed.
    const std::uint32_t l_crc = crcOn(0, l_held + (l_p.from - a_outBase), l_p.at - l_p.from);
    std::memcpy(l_held + (l_p.at - a_outBase), &l_crc, 4);
  }
  a_pendingCount = 0;
}

inline void ON_BinaryArchive::addPending(std::uint64_t p_start, std::uint64_t p_end) {
  PendingCrc& l_pending = a_pending[a_pendingCount++];
  // With a_headerCheck the sum begins at the header, so the chunk's length must already be patched
  // in when the entry is settled.
  l_pending.from = a_headerCheck ? p_start : p_start + g_headerSize;
  l_pending.at = p_end;
  // Settling as soon as the list is full leaves a free slot for the next call, which stores its
  // entry without testing for room.
  if (a_pendingCount == PendingCrcs) settlePending();
}

// Every open chunk's check sum takes in the bytes held that belong to it and to the chunks
// closed inside it, up to the start of its open child.
void ON_BinaryArchive::foldOpenChunks() {
  for (std::size_t l_i = 0; l_i < a_writeChunks.size(); ++l_i) {
    WriteChunk& l_chunk = a_writeChunks[l_i];
    // A parent stops at its open child's header because the length in it is not known yet. With a
    // child begun at 500, the parent is summed up to 500 and the child from 512, after its 12
    // header bytes.
    const std::uint64_t l_until =
        l_i + 1 < a_writeChunks.size() ? a_writeChunks[l_i + 1].start : CurrentPosition();
    if (l_chunk.folded >= l_until) continue;
    l_chunk.crc = foldHeld(l_chunk.crc, l_chunk.folded, l_until);
    l_chunk.folded = l_until;
  }
}

bool ON_BinaryArchive::handOut() {
  // Both steps need the bytes, which are given up below. The faults are applied only afterwards,
  // so the check sums are those of the undamaged bytes and a reader can notice the damage.
  settleCrcs();
  foldOpenChunks();
  const std::uint64_t l_first = a_outBase;
  const std::size_t l_count = a_outSize;
  const std::size_t l_kept = applyOutputFaults(a_out.get(), l_count, l_first);
  // The position moves on by everything held, even when a cut kept less of it, so later offsets
  // are the same as without the fault.
  a_outBase += l_count;
  a_outSize = 0;
  fitFastRoom();
  return streamOut(a_out.get(), l_kept, l_first);
}

// The bytes must come from malloc or realloc, because grow passes them to realloc. Their content
// does not matter: the room counts as empty.
void ON_BinaryArchive::adoptRoom(unsigned char* p_bytes, std::size_t p_size) {
  a_out.reset(p_bytes);
  a_outRoom = p_bytes ? p_size : 0;
  fitFastRoom();
}

unsigned char* ON_BinaryArchive::releaseRoom(std::size_t& p_size) {
  // The bytes held are dropped: the check sums still to store with them too.
  a_pendingCount = 0;
  p_size = a_outRoom;
  a_outRoom = 0;
  a_outSize = 0;
  fitFastRoom();
  return a_out.release();
}

std::vector<unsigned char> ON_BinaryArchive::takeWritten() {
  // Chunks may still be open here, so their sums take in the bytes before those leave. The header
  // of such a chunk is then no longer held, and ending it goes through patchOut.
  settleCrcs();
  foldOpenChunks();
  std::vector<unsigned char> l_bytes(a_out.get(), a_out.get() + a_outSize);
  a_outBase += l_bytes.size();
  a_outSize = 0;
  fitFastRoom();
  return l_bytes;
}

// The base has nowhere to send the bytes and reports success; FileArchive writes them to its file
// instead.
bool ON_BinaryArchive::streamOut(const unsigned char*, std::size_t, std::uint64_t) { return true; }

// Reached when a chunk ends after its header has left the buffer. The base cannot go back to it,
// so the length cannot be put in place and the archive records an error.
bool ON_BinaryArchive::patchOut(std::uint64_t p_at, const unsigned char*, std::size_t) {
  return fail("chunk start no longer held", p_at);
}

std::size_t ON_BinaryArchive::applyOutputFaults(unsigned char* p_bytes, std::size_t p_count,
                                                std::uint64_t p_first) const {
  // Archive offsets are turned into places in this block. A block of 500 bytes at position 1000
  // keeps 200 with a cut at 1200, none with a cut at 900, and all with a cut at 1500 or later.
  if (a_plan.flipByte && *a_plan.flipByte >= p_first && *a_plan.flipByte - p_first < p_count)
    p_bytes[static_cast<std::size_t>(*a_plan.flipByte - p_first)] ^= 0xFF;
  if (a_plan.truncateAt) {
    if (*a_plan.truncateAt <= p_first) return 0;
    if (*a_plan.truncateAt - p_first < p_count)
      return static_cast<std::size_t>(*a_plan.truncateAt - p_first);
  }
  return p_count;
}

void ON_BinaryArchive::applyOutputFaults(std::vector<unsigned char>& p_bytes,
                                         std::uint64_t p_first) const {
  p_bytes.resize(applyOutputFaults(p_bytes.data(), p_bytes.size(), p_first));
}

bool ON_BinaryArchive::fail(const std::string& p_reason, std::uint64_t p_offset) {
  // A later error does not replace the first. The result is false so that a caller can report and
  // return in one statement.
  if (!a_error) a_error = pf::ArchiveError{p_reason, p_offset, true};
  return false;
}

bool ON_BinaryArchive::fail(const std::string& p_reason) {
  if (!a_error) a_error = pf::ArchiveError{p_reason, 0, false};
  return false;
}

const char* const ON_BinaryArchive::NonFiniteReason = "a number that is not finite";

bool ON_BinaryArchive::allFinite(const double* p_values, std::size_t p_count) {
  for (std::size_t l_i = 0; l_i < p_count; ++l_i)
    if (!std::isfinite(p_values[l_i])) return false;
  return true;
}

bool ON_BinaryArchive::failNonFinite() { return fail(NonFiniteReason, CurrentPosition()); }

// The failCall fault: the call counted last is the one to fail.
bool ON_BinaryArchive::failCall() {
  return fail("injected failure of call " + std::to_string(a_calls), CurrentPosition());
}

// ---------------------------------------------------------------------------------------------
// Raw bytes

bool ON_BinaryArchive::failPut(std::size_t p_count) {
  // Runs when roomChecked has refused, and repeats its two conditions in the same order to name
  // the one that applied. An injected limit of 100 refuses a write of 8 bytes at 96 whole; no part
  // of it is stored.
  if (!WriteMode()) return fail("write to an archive that is not being written", CurrentPosition());
  if (a_plan.failWritesAfter && CurrentPosition() + p_count > *a_plan.failWritesAfter)
    return fail("injected failure of writes after byte " + std::to_string(*a_plan.failWritesAfter),
                CurrentPosition());
  return true;
}

// Room for p_count more bytes: at least twice the room there was, the bytes held kept.
void ON_BinaryArchive::grow(std::size_t p_count) {
  // Refusing sizes beyond half the range of size_t keeps the sum in the next line from
  // overflowing.
  if (p_count > std::numeric_limits<std::size_t>::max() / 2 - a_outSize) throw std::bad_alloc();
  // With room for 1024 bytes, 1000 held and 100 more wanted, the new room is 2048. Doubling keeps
  // the total copying in proportion to the bytes written.
  const std::size_t l_room = std::max({a_outRoom * 2, a_outSize + p_count, g_firstRoom});
  // On success realloc has disposed of the old block, so its owner must let go first. On failure
  // the old block is still intact and goes back to its owner before the throw, so the bytes held
  // are not lost.
  unsigned char* const l_held = a_out.release();
  void* const l_bigger = std::realloc(l_held, l_room);
  if (!l_bigger) {
    a_out.reset(l_held);
    throw std::bad_alloc();
  }
  a_out.reset(static_cast<unsigned char*>(l_bigger));
  a_outRoom = l_room;
  fitFastRoom();
}

void ON_BinaryArchive::fitFastRoom() {
  // The part of the buffer that may be filled without further checks: the room, cut to what the
  // write limit leaves. With a limit of 5000, 4096 bytes handed out and a room of 1024, it is 904.
  // It must be worked out again whenever a_outRoom or a_outBase changes; 0 sends an archive that
  // is not written down the checked path.
  a_fastRoom =
      a_writing
          ? static_cast<std::size_t>(std::min<std::uint64_t>(a_outRoom, a_writeLimit - a_outBase))
          : 0;
}

// Returns the place for p_count bytes without counting them: the caller fills them and then adds
// to a_outSize, or leaves them uncounted to drop them. Growing may move the buffer, so a pointer
// got earlier is not valid after this call. Null means refused, with no error recorded here.
unsigned char* ON_BinaryArchive::roomChecked(std::size_t p_count) {
  if (!a_writing || a_outBase + a_outSize + p_count > a_writeLimit) return nullptr;
  if (p_count > a_outRoom - a_outSize) grow(p_count);
  return a_out.get() + a_outSize;
}

bool ON_BinaryArchive::putChecked(const void* p_bytes, std::size_t p_count) {
  unsigned char* const l_to = roomChecked(p_count);
  if (!l_to) return failPut(p_count);
  // A count of 0 may come with a null source, which memcpy must not be given even for no bytes.
  if (p_count) std::memcpy(l_to, p_bytes, p_count);
  a_outSize += p_count;
  return true;
}

bool ON_BinaryArchive::failGet() {
  if (!ReadMode()) return fail("read from an archive that is not being read", CurrentPosition());
  // Tells the end of the input from the end of the open chunk, so that a short file is not
  // reported as a damaged chunk.
  if (a_readChunks.empty() || a_readEnd >= a_size)
    return fail("read past the end of the archive", a_pos);
  return fail("read past the end of a chunk", a_pos);
}

// The common frame of the writers. It returns from the method that uses it, so it stands last
// there. When the expression fails part-way, the buffer is cut back to where the call began, so
// that a count is not left without its elements.
#define PF_WRITE(expr)                                     \
  do {                                                     \
    if (!enter()) return false;                            \
    const std::size_t l_start = a_outSize;                 \
    const bool l_ok = (expr);                              \
    if (!l_ok && a_outSize > l_start) a_outSize = l_start; \
    return wrote(l_ok);                                    \
  } while (false)

// The common frame of the readers. It too returns from the method, and a failed expression puts
// the position back to where the call began.
#define PF_READ(expr)           \
  do {                          \
    if (!enter()) return false; \
    Rewind l_rewind(a_pos);     \
    return l_rewind(expr);      \
  } while (false)

// ---------------------------------------------------------------------------------------------
// Scalars

bool ON_BinaryArchive::WriteBool(bool p_value) {
  const unsigned char l_b = p_value ? 1 : 0;
  PF_WRITE(put(&l_b, 1));
}

bool ON_BinaryArchive::ReadBool(bool* p_value) {
  if (!enter()) return false;
  unsigned char l_b = 0;
  if (!p_value || !get(&l_b, 1)) return false;
  // Only 0 and 1 are accepted. For another value the position steps back over the byte, so a
  // failed call has not moved it and the error's offset is that of the byte itself.
  if (l_b > 1) {
    a_pos -= 1;
    return fail("invalid bool value " + std::to_string(l_b), a_pos);
  }
  *p_value = l_b != 0;
  return true;
}

bool ON_BinaryArchive::WriteChar(char p_value) { PF_WRITE(put(&p_value, 1)); }
bool ON_BinaryArchive::WriteChar(unsigned char p_value) { PF_WRITE(put(&p_value, 1)); }
// A null destination makes the call fail before a byte is read, and this test records no error of
// its own. The other scalar readers below treat null the same way.
bool ON_BinaryArchive::ReadChar(char* p_value) { PF_READ(p_value && get(p_value, 1)); }
bool ON_BinaryArchive::ReadChar(unsigned char* p_value) { PF_READ(p_value && get(p_value, 1)); }

bool ON_BinaryArchive::WriteByte(std::size_t p_count, const void* p_bytes) {
  // Null is accepted together with a count of 0, so an empty buffer can be written without a
  // special case.
  PF_WRITE((p_bytes || p_count == 0) && put(p_bytes, p_count));
}

bool ON_BinaryArchive::ReadByte(std::size_t p_count, void* p_bytes) {
  PF_READ((p_bytes || p_count == 0) && get(p_bytes, p_count));
}

bool ON_BinaryArchive::WriteShort(short p_value) { PF_WRITE(put(&p_value, 2)); }
bool ON_BinaryArchive::WriteShort(unsigned short p_value) { PF_WRITE(put(&p_value, 2)); }
bool ON_BinaryArchive::ReadShort(short* p_value) { PF_READ(p_value && get(p_value, 2)); }
bool ON_BinaryArchive::ReadShort(unsigned short* p_value) { PF_READ(p_value && get(p_value, 2)); }

bool ON_BinaryArchive::WriteInt(int p_value) { PF_WRITE(put(&p_value, 4)); }
bool ON_BinaryArchive::WriteInt(unsigned int p_value) { PF_WRITE(put(&p_value, 4)); }
bool ON_BinaryArchive::WriteInt(std::size_t p_count, const int* p_values) {
  PF_WRITE((p_values || p_count == 0) && put(p_values, p_count * 4));
}
bool ON_BinaryArchive::ReadInt(int* p_value) { PF_READ(p_value && get(p_value, 4)); }
bool ON_BinaryArchive::ReadInt(unsigned int* p_value) { PF_READ(p_value && get(p_value, 4)); }
bool ON_BinaryArchive::ReadInt(std::size_t p_count, int* p_values) {
  // The count is compared by division because p_count * 4 could wrap: with a 64-bit size_t, 2^62
  // elements would come out as 0 bytes and seem to fit.
  PF_READ((p_values || p_count == 0) && p_count <= BytesLeftInChunk() / 4 &&
          get(p_values, p_count * 4));
}

bool ON_BinaryArchive::WriteInt64(std::int64_t p_value) { PF_WRITE(put(&p_value, 8)); }
bool ON_BinaryArchive::ReadInt64(std::int64_t* p_value) { PF_READ(p_value && get(p_value, 8)); }

bool ON_BinaryArchive::WriteSize(std::size_t p_value) {
  if (!enter()) return false;
  // A size is stored in 4 bytes whatever the width of size_t, so one above 4294967295 is refused
  // and not cut down.
  if (p_value > std::numeric_limits<std::uint32_t>::max())
    return fail("size " + std::to_string(p_value) + " does not fit in 4 bytes", CurrentPosition());
  const std::uint32_t l_v = static_cast<std::uint32_t>(p_value);
  return wrote(put(&l_v, 4));
}

bool ON_BinaryArchive::ReadSize(std::size_t* p_value) {
  if (!enter()) return false;
  std::uint32_t l_v = 0;
  if (!p_value || !get32(l_v)) return false;
  *p_value = l_v;
  return true;
}

bool ON_BinaryArchive::WriteDouble(double p_value) { PF_WRITE(putDoubles(&p_value, 1)); }
bool ON_BinaryArchive::WriteDouble(std::size_t p_count, const double* p_values) {
  PF_WRITE((p_values || p_count == 0) && putDoubles(p_values, p_count));
}
bool ON_BinaryArchive::ReadDouble(double* p_value) { PF_READ(p_value && getDoubles(p_value, 1)); }
bool ON_BinaryArchive::ReadDouble(std::size_t p_count, double* p_values) {
  // Divided, not multiplied, for the same reason as in the array form of ReadInt.
  PF_READ((p_values || p_count == 0) && p_count <= BytesLeftInChunk() / 8 &&
          getDoubles(p_values, p_count));
}

// Its fields in order, without padding, are the bytes stored: copied from it whole (a copy
// from fields gathered on the stack would wait for the stores that gathered them).
static_assert(sizeof(ON_UUID) == 16 && offsetof(ON_UUID, Data2) == 4 &&
                  offsetof(ON_UUID, Data3) == 6 && offsetof(ON_UUID, Data4) == 8,
              "a UUID's fields are its stored bytes");

bool ON_BinaryArchive::WriteUuid(const ON_UUID& p_uuid) {
  if (!enter()) return false;
  return wrote(put(&p_uuid, 16));
}

bool ON_BinaryArchive::ReadUuid(ON_UUID& p_uuid) {
  if (!enter()) return false;
  // Read into a local first, so p_uuid keeps its value when the bytes run out.
  unsigned char l_b[16];
  if (!get(l_b, 16)) return false;
  std::memcpy(&p_uuid.Data1, l_b, 4);
  std::memcpy(&p_uuid.Data2, l_b + 4, 2);
  std::memcpy(&p_uuid.Data3, l_b + 6, 2);
  std::memcpy(p_uuid.Data4, l_b + 8, 8);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Strings

bool ON_BinaryArchive::WriteString(const ON_wString& p_text) {
  if (!enter()) return false;
  // Below the surrogates each character is its own unit: stored where the bytes go, and counted
  // once every one is known to be such.
  const std::wstring& l_text = p_text.Std();
  // The quick way: the text is stored straight into the buffer behind 4 bytes left for its count.
  // "AB" takes 8 bytes, the count 2 and then 41 00 42 00.
  if (l_text.size() <= std::numeric_limits<std::uint32_t>::max()) {
    const std::uint32_t l_n = static_cast<std::uint32_t>(l_text.size());
    if (unsigned char* const l_room = room(4 + std::size_t(l_n) * 2)) {
      // A false here leaves a_outSize as it was, so what was stored is simply written over by the
      // slower way below. A refused room falls through as well, and the put there reports the
      // reason.
      if (storePlainUnits(l_text.data(), l_n, l_room + 4)) {
        std::memcpy(l_room, &l_n, 4);
        a_outSize += 4 + std::size_t(l_n) * 2;
        return wrote(true);
      }
    }
  }
  std::u16string l_units;
  // Reached by texts with a character of 0xD800 or above, or when there was no room. The count
  // stored is of UTF-16 units, so a character above 0xFFFF counts as two.
  if (!pf::wideToUtf16(p_text.Std(), l_units))
    return fail("string holds a value that is no code point", CurrentPosition());
  if (l_units.size() > std::numeric_limits<std::uint32_t>::max())
    return fail("string too long", CurrentPosition());
  const std::uint32_t l_n = static_cast<std::uint32_t>(l_units.size());
  const std::size_t l_start = a_outSize;
  const bool l_ok = put(&l_n, 4) && put(l_units.data(), l_units.size() * 2);
  if (!l_ok && a_outSize > l_start) a_outSize = l_start;
  return wrote(l_ok);
}

bool ON_BinaryArchive::ReadString(ON_wString& p_text) {
  if (!enter()) return false;
  Rewind l_rewind(a_pos);
  const std::uint64_t l_at = a_pos;
  std::uint32_t l_n = 0;
  if (!l_rewind(get32(l_n))) return false;
  // Widened to 64 bits first, as twice a 32-bit count may not fit in 32 bits. The test comes
  // before the conversion, so a damaged count cannot ask for memory the input could not fill.
  if (std::uint64_t(l_n) * 2 > BytesLeftInChunk()) {
    a_pos = l_at;
    return fail("string of " + std::to_string(l_n) + " units longer than what is left", l_at);
  }
  const std::size_t l_bytes = std::size_t(l_n) * 2;
  // The units are converted where they lie, without a get to copy them, so this line does the
  // bounds check that get would have done.
  if (!a_reading || l_bytes > a_readEnd - a_pos) return l_rewind(failGet());
  if (!pf::storedUnitsToWide(a_data + a_pos, l_n, p_text)) {
    a_pos = l_at;
    return fail("invalid UTF-16 string", l_at);
  }
  a_pos += l_bytes;
  return true;
}

bool ON_BinaryArchive::WriteString(const ON_String& p_text) {
  if (!enter()) return false;
  const std::string& l_s = p_text.Std();
  if (l_s.size() >= std::numeric_limits<std::uint32_t>::max())
    return fail("string too long", CurrentPosition());
  // An empty text is the count 0 alone. Any other is stored with its closing zero byte, which the
  // count includes: "abc" is the count 4 and then 61 62 63 00. The extra byte is why a size equal
  // to the largest 32-bit number is refused above.
  const std::uint32_t l_n = l_s.empty() ? 0u : static_cast<std::uint32_t>(l_s.size() + 1);
  const std::size_t l_start = a_outSize;
  const bool l_ok = put(&l_n, 4) && put(l_s.c_str(), l_n);
  if (!l_ok && a_outSize > l_start) a_outSize = l_start;
  return wrote(l_ok);
}

bool ON_BinaryArchive::ReadString(ON_String& p_text) {
  if (!enter()) return false;
  Rewind l_rewind(a_pos);
  const std::uint64_t l_at = a_pos;
  std::uint32_t l_n = 0;
  if (!l_rewind(get32(l_n))) return false;
  // Tested before the buffer is made, so that a damaged count cannot cause a huge allocation.
  if (l_n > BytesLeftInChunk()) {
    a_pos = l_at;
    return fail("string of " + std::to_string(l_n) + " bytes longer than what is left", l_at);
  }
  std::string l_bytes(l_n, '\0');
  if (!l_rewind(get(&l_bytes[0], l_n))) return false;
  // The text ends at its first zero byte, so the closing zero is dropped and so is whatever
  // follows it. A text stored without a zero is taken whole.
  const std::size_t l_zero = l_bytes.find('\0');
  if (l_zero != std::string::npos) l_bytes.resize(l_zero);
  p_text = std::move(l_bytes);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Arrays

template <class T>
bool ON_BinaryArchive::readSimpleArray(ON_SimpleArray<T>& p_array, std::size_t p_elementSize) {
  Rewind l_rewind(a_pos);
  const std::uint64_t l_at = a_pos;
  std::uint32_t l_n = 0;
  if (!l_rewind(get32(l_n))) return false;
  // The product is made in 64 bits, where a 32-bit count times an element size of at most 24
  // cannot overflow.
  if (std::uint64_t(l_n) * p_elementSize > BytesLeftInChunk()) {
    a_pos = l_at;
    return fail("array of " + std::to_string(l_n) + " elements longer than what is left", l_at);
  }
  // The size was checked against what is left: one read takes every element.
  std::vector<unsigned char> l_bytes(std::size_t(l_n) * p_elementSize);
  if (!l_rewind(get(l_bytes.data(), l_bytes.size()))) return false;
  ON_SimpleArray<T> l_items;
  l_items.SetCount(static_cast<int>(l_n));
  const unsigned char* l_b = l_bytes.data();
  for (T& l_item : l_items) {
    // Numbers are copied whole and UUIDs field by field; the remaining element type, the point, is
    // built from three doubles. The element size passed in must match the branch taken, since it
    // alone moves the read pointer on.
    if constexpr (std::is_same<T, int>::value || std::is_same<T, double>::value) {
      std::memcpy(&l_item, l_b, sizeof(T));
    } else if constexpr (std::is_same<T, ON_UUID>::value) {
      std::memcpy(&l_item.Data1, l_b, 4);
      std::memcpy(&l_item.Data2, l_b + 4, 2);
      std::memcpy(&l_item.Data3, l_b + 6, 2);
      std::memcpy(l_item.Data4, l_b + 8, 8);
    } else {
      double l_d[3];
      std::memcpy(l_d, l_b, sizeof l_d);
      l_item = T(l_d[0], l_d[1], l_d[2]);
    }
    l_b += p_elementSize;
  }
  // The result replaces the caller's array only here, after every element has been read, so a
  // failed read leaves that array as it was.
  p_array = std::move(l_items);
  return true;
}

bool ON_BinaryArchive::WriteArray(const ON_SimpleArray<int>& p_array) {
  const std::uint32_t l_n = p_array.UnsignedCount();
  PF_WRITE(put(&l_n, 4) && put(p_array.Array(), std::size_t(p_array.Count()) * 4));
}
bool ON_BinaryArchive::ReadArray(ON_SimpleArray<int>& p_array) {
  return enter() && readSimpleArray(p_array, 4);
}
bool ON_BinaryArchive::WriteArray(const ON_SimpleArray<double>& p_array) {
  const std::uint32_t l_n = p_array.UnsignedCount();
  PF_WRITE(put(&l_n, 4) && putDoubles(p_array.Array(), std::size_t(p_array.Count())));
}
bool ON_BinaryArchive::ReadArray(ON_SimpleArray<double>& p_array) {
  return enter() && readSimpleArray(p_array, 8);
}
bool ON_BinaryArchive::WriteArray(const ON_SimpleArray<ON_UUID>& p_array) {
  if (!enter()) return false;
  const std::size_t l_start = a_outSize;
  const std::uint32_t l_n = p_array.UnsignedCount();
  bool l_ok = put(&l_n, 4);
  for (const ON_UUID& l_u : p_array) {
    // Once a put has failed, the remaining elements are skipped and the lines after the loop take
    // back the count and the elements already stored.
    if (!l_ok) break;
    l_ok = put(&l_u.Data1, 4) && put(&l_u.Data2, 2) && put(&l_u.Data3, 2) && put(l_u.Data4, 8);
  }
  if (!l_ok && a_outSize > l_start) a_outSize = l_start;
  return wrote(l_ok);
}
bool ON_BinaryArchive::ReadArray(ON_SimpleArray<ON_UUID>& p_array) {
  return enter() && readSimpleArray(p_array, 16);
}
bool ON_BinaryArchive::WriteArray(const ON_SimpleArray<ON_3dPoint>& p_array) {
  if (!enter()) return false;
  const std::size_t l_start = a_outSize;
  const std::uint32_t l_n = p_array.UnsignedCount();
  bool l_ok = put(&l_n, 4);
  for (const ON_3dPoint& l_p : p_array) {
    if (!l_ok) break;
    const double l_d[3] = {l_p.x, l_p.y, l_p.z};
    l_ok = putDoubles(l_d, 3);
  }
  if (!l_ok && a_outSize > l_start) a_outSize = l_start;
  return wrote(l_ok);
}
bool ON_BinaryArchive::ReadArray(ON_SimpleArray<ON_3dPoint>& p_array) {
  // A point is stored as three doubles, 24 bytes.
  return enter() && readSimpleArray(p_array, 24);
}

bool ON_BinaryArchive::WriteArray(const ON_ClassArray<ON_wString>& p_array) {
  if (!enter()) return false;
  const std::size_t l_start = a_outSize;
  const std::uint32_t l_n = p_array.UnsignedCount();
  bool l_ok = put(&l_n, 4);
  std::u16string l_units;
  for (const ON_wString& l_s : p_array) {
    if (!l_ok) break;
    if (!pf::wideToUtf16(l_s.Std(), l_units)) {
      // Only the reason is recorded here; the cut after the loop also removes the strings stored
      // before this one.
      l_ok = fail("string holds a value that is no code point", CurrentPosition());
      break;
    }
    const std::uint32_t l_len = static_cast<std::uint32_t>(l_units.size());
    l_ok = put(&l_len, 4) && put(l_units.data(), l_units.size() * 2);
  }
  if (!l_ok && a_outSize > l_start) a_outSize = l_start;
  return wrote(l_ok);
}

bool ON_BinaryArchive::ReadArray(ON_ClassArray<ON_wString>& p_array) {
  if (!enter()) return false;
  Rewind l_rewind(a_pos);
  const std::uint64_t l_at = a_pos;
  std::uint32_t l_n = 0;
  if (!l_rewind(get32(l_n))) return false;
  // Each string takes at least the 4 bytes of its own count, so 40 bytes left can hold no more
  // than 10 strings. This bounds the Reserve below.
  if (std::uint64_t(l_n) * 4 > BytesLeftInChunk()) {
    a_pos = l_at;
    return fail("array of " + std::to_string(l_n) + " strings longer than what is left", l_at);
  }
  ON_ClassArray<ON_wString> l_items;
  l_items.Reserve(static_cast<int>(l_n));
  for (std::uint32_t l_i = 0; l_i < l_n; ++l_i) {
    // Kept for the error messages: they give the offset of the string at fault, while the position
    // goes back to the start of the whole array.
    const std::uint64_t l_stringAt = a_pos;
    std::uint32_t l_len = 0;
    if (!l_rewind(get32(l_len))) return false;
    if (std::uint64_t(l_len) * 2 > BytesLeftInChunk()) {
      a_pos = l_at;
      return fail("string of " + std::to_string(l_len) + " units longer than what is left",
                  l_stringAt);
    }
    std::u16string l_units(l_len, u'\0');
    std::wstring l_text;
    if (!l_rewind(get(&l_units[0], std::size_t(l_len) * 2))) return false;
    if (!pf::utf16ToWide(l_units, l_text)) {
      a_pos = l_at;
      return fail("invalid UTF-16 string", l_stringAt);
    }
    l_items.Append(ON_wString(std::move(l_text)));
  }
  p_array = std::move(l_items);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Geometry values

namespace {
// The stored order of a plane: origin, x axis, y axis, z axis and the four numbers of its
// equation, 16 doubles or 128 bytes. fromDoubles must keep to the same order.
void toDoubles(const ON_Plane& p_plane, double* p_d) {
  const double l_d[16] = {
      p_plane.origin.x,         p_plane.origin.y,         p_plane.origin.z,
      p_plane.xaxis.x,          p_plane.xaxis.y,          p_plane.xaxis.z,
      p_plane.yaxis.x,          p_plane.yaxis.y,          p_plane.yaxis.z,
      p_plane.zaxis.x,          p_plane.zaxis.y,          p_plane.zaxis.z,
      p_plane.plane_equation.x, p_plane.plane_equation.y, p_plane.plane_equation.z,
      p_plane.plane_equation.d};
  std::memcpy(p_d, l_d, sizeof l_d);
}

void fromDoubles(const double* p_d, ON_Plane& p_plane) {
  // Each member is set from its own stored numbers and none is worked out from the others, so a
  // plane comes back as it was written, without fresh rounding.
  p_plane.origin = ON_3dPoint(p_d[0], p_d[1], p_d[2]);
  p_plane.xaxis = ON_3dVector(p_d[3], p_d[4], p_d[5]);
  p_plane.yaxis = ON_3dVector(p_d[6], p_d[7], p_d[8]);
  p_plane.zaxis = ON_3dVector(p_d[9], p_d[10], p_d[11]);
  p_plane.plane_equation = ON_PlaneEquation(p_d[12], p_d[13], p_d[14], p_d[15]);
}
}  // namespace

bool ON_BinaryArchive::WritePoint(const ON_2dPoint& p_point) {
  const double l_d[2] = {p_point.x, p_point.y};
  PF_WRITE(putDoubles(l_d, 2));
}
bool ON_BinaryArchive::ReadPoint(ON_2dPoint& p_point) {
  double l_d[2];
  // The numbers go into a local first, so the caller's value is untouched when the read fails. The
  // other geometry readers below work the same way.
  if (!enter() || !getDoubles(l_d, 2)) return false;
  p_point = ON_2dPoint(l_d[0], l_d[1]);
  return true;
}
bool ON_BinaryArchive::WritePoint(const ON_3dPoint& p_point) {
  const double l_d[3] = {p_point.x, p_point.y, p_point.z};
  PF_WRITE(putDoubles(l_d, 3));
}
bool ON_BinaryArchive::ReadPoint(ON_3dPoint& p_point) {
  double l_d[3];
  if (!enter() || !getDoubles(l_d, 3)) return false;
  p_point = ON_3dPoint(l_d[0], l_d[1], l_d[2]);
  return true;
}
bool ON_BinaryArchive::WriteVector(const ON_2dVector& p_vector) {
  const double l_d[2] = {p_vector.x, p_vector.y};
  PF_WRITE(putDoubles(l_d, 2));
}
bool ON_BinaryArchive::ReadVector(ON_2dVector& p_vector) {
  double l_d[2];
  if (!enter() || !getDoubles(l_d, 2)) return false;
  p_vector = ON_2dVector(l_d[0], l_d[1]);
  return true;
}
bool ON_BinaryArchive::WriteVector(const ON_3dVector& p_vector) {
  const double l_d[3] = {p_vector.x, p_vector.y, p_vector.z};
  PF_WRITE(putDoubles(l_d, 3));
}
bool ON_BinaryArchive::ReadVector(ON_3dVector& p_vector) {
  double l_d[3];
  if (!enter() || !getDoubles(l_d, 3)) return false;
  p_vector = ON_3dVector(l_d[0], l_d[1], l_d[2]);
  return true;
}
bool ON_BinaryArchive::WriteInterval(const ON_Interval& p_interval) {
  PF_WRITE(putDoubles(p_interval.m_t, 2));
}
bool ON_BinaryArchive::ReadInterval(ON_Interval& p_interval) {
  double l_d[2];
  if (!enter() || !getDoubles(l_d, 2)) return false;
  p_interval.Set(l_d[0], l_d[1]);
  return true;
}
bool ON_BinaryArchive::WriteLine(const ON_Line& p_line) {
  const double l_d[6] = {p_line.from.x, p_line.from.y, p_line.from.z,
                         p_line.to.x,   p_line.to.y,   p_line.to.z};
  PF_WRITE(putDoubles(l_d, 6));
}
bool ON_BinaryArchive::ReadLine(ON_Line& p_line) {
  double l_d[6];
  if (!enter() || !getDoubles(l_d, 6)) return false;
  p_line.from = ON_3dPoint(l_d[0], l_d[1], l_d[2]);
  p_line.to = ON_3dPoint(l_d[3], l_d[4], l_d[5]);
  return true;
}
bool ON_BinaryArchive::WritePlane(const ON_Plane& p_plane) {
  double l_d[16];
  toDoubles(p_plane, l_d);
  PF_WRITE(putDoubles(l_d, 16));
}
bool ON_BinaryArchive::ReadPlane(ON_Plane& p_plane) {
  double l_d[16];
  if (!enter() || !getDoubles(l_d, 16)) return false;
  fromDoubles(l_d, p_plane);
  return true;
}
bool ON_BinaryArchive::WriteXform(const ON_Xform& p_xform) {
  // The matrix is one block of 16 doubles, stored row by row.
  PF_WRITE(putDoubles(&p_xform.m_xform[0][0], 16));
}
bool ON_BinaryArchive::ReadXform(ON_Xform& p_xform) {
  double l_d[16];
  if (!enter() || !getDoubles(l_d, 16)) return false;
  std::memcpy(&p_xform.m_xform[0][0], l_d, sizeof l_d);
  return true;
}
bool ON_BinaryArchive::WriteCircle(const ON_Circle& p_circle) {
  // The plane's 16 numbers, followed by the radius.
  double l_d[17];
  toDoubles(p_circle.plane, l_d);
  l_d[16] = p_circle.radius;
  PF_WRITE(putDoubles(l_d, 17));
}
bool ON_BinaryArchive::ReadCircle(ON_Circle& p_circle) {
  double l_d[17];
  if (!enter() || !getDoubles(l_d, 17)) return false;
  fromDoubles(l_d, p_circle.plane);
  p_circle.radius = l_d[16];
  return true;
}
bool ON_BinaryArchive::WriteArc(const ON_Arc& p_arc) {
  // Begins exactly as a circle does, with 17 numbers, and adds the two ends of the angle interval:
  // 152 bytes in all.
  double l_d[19];
  toDoubles(p_arc.plane, l_d);
  l_d[16] = p_arc.radius;
  l_d[17] = p_arc.m_angle.m_t[0];
  l_d[18] = p_arc.m_angle.m_t[1];
  PF_WRITE(putDoubles(l_d, 19));
}
bool ON_BinaryArchive::ReadArc(ON_Arc& p_arc) {
  double l_d[19];
  if (!enter() || !getDoubles(l_d, 19)) return false;
  fromDoubles(l_d, p_arc.plane);
  p_arc.radius = l_d[16];
  p_arc.m_angle.Set(l_d[17], l_d[18]);
  return true;
}
bool ON_BinaryArchive::WriteBoundingBox(const ON_BoundingBox& p_box) {
  const double l_d[6] = {p_box.m_min.x, p_box.m_min.y, p_box.m_min.z,
                         p_box.m_max.x, p_box.m_max.y, p_box.m_max.z};
  PF_WRITE(putDoubles(l_d, 6));
}
bool ON_BinaryArchive::ReadBoundingBox(ON_BoundingBox& p_box) {
  double l_d[6];
  if (!enter() || !getDoubles(l_d, 6)) return false;
  p_box.m_min = ON_3dPoint(l_d[0], l_d[1], l_d[2]);
  p_box.m_max = ON_3dPoint(l_d[3], l_d[4], l_d[5]);
  return true;
}

bool ON_BinaryArchive::WriteUnitSystem(const ON_UnitSystem& p_units) {
  if (!enter()) return false;
  const std::size_t l_start = a_outSize;
  const std::uint32_t l_unit = static_cast<std::uint32_t>(p_units.m_unit_system);
  std::u16string l_units;
  bool l_ok = pf::wideToUtf16(p_units.m_custom_unit_name.Std(), l_units) ||
              fail("unit name holds a value that is no code point", CurrentPosition());
  const std::uint32_t l_n = static_cast<std::uint32_t>(l_units.size());
  // The scale and the name are stored for every unit, not just for a custom one, so the fields are
  // the same in each case. With an empty name the record takes 16 bytes: 4 for the unit, 8 for the
  // scale and 4 for the count.
  l_ok = l_ok && put(&l_unit, 4) && putDoubles(&p_units.m_custom_unit_scale, 1) && put(&l_n, 4) &&
         put(l_units.data(), l_units.size() * 2);
  if (!l_ok && a_outSize > l_start) a_outSize = l_start;
  return wrote(l_ok);
}

bool ON_BinaryArchive::ReadUnitSystem(ON_UnitSystem& p_units) {
  if (!enter()) return false;
  Rewind l_rewind(a_pos);
  const std::uint64_t l_at = a_pos;
  std::uint32_t l_unit = 0;
  double l_scale = 0.0;
  std::uint32_t l_n = 0;
  if (!l_rewind(get32(l_unit) && getDoubles(&l_scale, 1) && get32(l_n))) return false;
  // A stored number above the range of int turns negative in the cast and is refused as well. The
  // error's offset, like the position restored, is that of the record's start.
  if (!ON::IsUnitSystem(static_cast<int>(l_unit))) {
    a_pos = l_at;
    return fail("invalid unit system " + std::to_string(l_unit), l_at);
  }
  if (std::uint64_t(l_n) * 2 > BytesLeftInChunk()) {
    a_pos = l_at;
    return fail("unit name longer than what is left", l_at);
  }
  std::u16string l_units(l_n, u'\0');
  std::wstring l_name;
  if (!l_rewind(get(&l_units[0], std::size_t(l_n) * 2))) return false;
  if (!pf::utf16ToWide(l_units, l_name)) {
    a_pos = l_at;
    return fail("invalid UTF-16 string", l_at);
  }
  // The three members are set only after every part has been read and checked, so a failure leaves
  // p_units unchanged.
  p_units.m_unit_system = ON::UnitSystem(static_cast<int>(l_unit));
  p_units.m_custom_unit_scale = l_scale;
  p_units.m_custom_unit_name = std::move(l_name);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Chunks

bool ON_BinaryArchive::BeginWrite3dmChunk(unsigned int p_typecode, int p_major_version,
                                          int p_minor_version) {
  if (!enter()) return false;
  const std::uint64_t l_at = CurrentPosition();
  // The 12 header bytes and the 8 of the two versions are stored in one go when there is room for
  // them.
  if (unsigned char* const l_to = room(g_headerSize + 8)) {
    // Stored from registers: a field copied from a small array on the stack would wait for the
    // stores that filled it.
    const std::uint32_t l_type = p_typecode;
    const std::uint64_t l_length = 0;  // until the chunk ends
    // The major number is in the low half, so in little-endian order it comes first, just as in
    // the field-by-field way below.
    const std::uint64_t l_versions = std::uint64_t(static_cast<std::uint32_t>(p_major_version)) |
                                     std::uint64_t(static_cast<std::uint32_t>(p_minor_version))
                                         << 32;
    std::memcpy(l_to, &l_type, 4);
    std::memcpy(l_to + 4, &l_length, 8);
    std::memcpy(l_to + g_headerSize, &l_versions, 8);
    a_outSize += g_headerSize + 8;
  } else {
    // Field by field, each a write that may fail; nothing is kept when one does.
    const std::size_t l_start = a_outSize;
    const std::uint32_t l_type = p_typecode;
    const std::uint64_t l_length = 0;
    const std::int32_t l_version[2] = {p_major_version, p_minor_version};
    // When one of these fails, no record is pushed: the caller has no open chunk to end, and the
    // buffer is back where it was.
    if (!(put(&l_type, 4) && put(&l_length, 8) && put(l_version, 8))) {
      a_outSize = l_start;
      return false;
    }
  }
  // Filled in place: a record built aside and copied in is read back before its stores land.
  WriteChunk& l_chunk = a_writeChunks.push();
  // The running sum begins behind the header, because the length in it is still 0. A header that
  // counts towards the CRC is joined in when the chunk ends.
  l_chunk.typecode = p_typecode;
  l_chunk.start = l_at;
  l_chunk.folded = l_at + g_headerSize;
  l_chunk.crc = 0;
  return wrote(true);
}

bool ON_BinaryArchive::EndWrite3dmChunk() {
  if (!enter()) return false;
  if (!WriteMode() || a_writeChunks.empty()) return failChunkEnd();
  const WriteChunk& l_open = a_writeChunks.back();
  // Copied out, because the record behind l_open is popped before the last use of the start.
  const std::uint64_t l_start = l_open.start;
  // Nothing taken in yet (so nothing handed out), and short or at the top, so that no parent
  // joins it by its check sum: the CRC can wait until the bytes are read.
  if (l_open.folded == l_start + g_headerSize) {
    // A chunk begun at 100 with 8 bytes of contents has its versions at 112, its contents at 120
    // and ends at 128, where the CRC goes. Its length is 132 - 112 = 20.
    const std::uint64_t l_end = CurrentPosition();
    // The length counts the CRC that follows.
    const std::uint64_t l_length = l_end + 4 - (l_start + g_headerSize);
    // A longer chunk inside another takes the other way, which works out the sum now so that the
    // parent can join it.
    if (a_writeChunks.size() == 1 || l_length + g_headerSize <= g_combineAbove) {
      // This may move the buffer, so the address for the length is taken from a_out only
      // afterwards. When refused, closeWrittenChunk tries again and reports the failure.
      if (unsigned char* const l_to = room(4)) {
        // Zeros hold the place of the CRC until addPending's entry is settled, which has to happen
        // before the bytes are read or leave the buffer.
        std::memset(l_to, 0, 4);
        std::memcpy(a_out.get() + (l_start + 4 - a_outBase), &l_length, 8);
        a_outSize += 4;
        a_writeChunks.pop();
        addPending(l_start, l_end);
        return wrote(true);
      }
    }
  }
  return closeWrittenChunk();
}

bool ON_BinaryArchive::failChunkEnd() {
  // The mode is tested first: an archive that is not written has no written chunks either, and the
  // message should name the real cause.
  if (!WriteMode())
    return fail("chunk end written to an archive that is not being written", CurrentPosition());
  return fail("chunk end written with no chunk open", CurrentPosition());
}

bool ON_BinaryArchive::closeWrittenChunk() {
  // Field by field: the record was stored a moment ago, and a copy of it whole would wait for
  // those stores.
  WriteChunk& l_open = a_writeChunks.back();
  // Handles the chunks that EndWrite3dmChunk does not finish itself: long ones inside a parent,
  // ones already partly summed, and ones whose last 4 bytes found no room.
  const std::uint64_t l_start = l_open.start;
  const std::uint64_t l_end = CurrentPosition();
  // The length counts the CRC that follows; a checked header is in the CRC.
  const std::uint64_t l_length = l_end + 4 - (l_start + g_headerSize);
  unsigned char l_header[g_headerSize];
  std::memcpy(l_header, &l_open.typecode, 4);
  std::memcpy(l_header + 4, &l_length, 8);
  // The parent takes in a long chunk, or one whose start was handed out, by its check sum; it
  // reads a shorter one again later.
  const bool l_joins =
      a_writeChunks.size() > 1 && (l_start < a_outBase || l_length + g_headerSize > g_combineAbove);
  std::uint32_t l_crc = 0;
  std::uint32_t l_body = 0;
  // Nothing taken in yet (so nothing handed out): the CRC can wait until the bytes are read.
  const bool l_later = !l_joins && l_open.folded == l_start + g_headerSize;
  if (!l_later) {
    // Adds the bytes since the last fold to what was summed before, so that contents handed out
    // earlier are not needed again.
    l_body = foldHeld(l_open.crc, l_open.folded, l_end);
    l_open.crc = l_body;
    l_open.folded = l_end;
    l_crc =
        a_headerCheck ? crcCombine(crcOn(0, l_header, g_headerSize), l_body, l_length - 4) : l_body;
  }
  // A failed patch is the archive's write error, reported by its first error and its close.
  const auto l_patch = [&] {
    // A header lies wholly on one side of a_outBase, since a hand-out takes everything held. One
    // still held is patched in the buffer, one that has left through patchOut.
    if (l_start >= a_outBase)
      std::memcpy(a_out.get() + (l_start + 4 - a_outBase), &l_length, 8);
    else
      patchOut(l_start + 4, reinterpret_cast<const unsigned char*>(&l_length), 8);
  };
  // A length under the CRC is in place before the CRC is written, even when that fails.
  if (a_headerCheck) l_patch();
  // On failure the chunk stays open, so a file archive closed after this still finds a chunk open
  // and reports it.
  if (!put(&l_crc, 4)) return false;
  a_writeChunks.pop();
  if (!a_headerCheck) l_patch();
  if (l_later) addPending(l_start, l_end);
  if (l_joins) {
    // The bytes before this chunk and its header (patched by now), then the chunk by its check
    // sum; the check sum itself is held and joins with the bytes after it.
    WriteChunk& l_parent = a_writeChunks.back();
    // With the header still held, the parent's span can run straight through it. Otherwise the
    // parent was folded up to l_start at the hand-out, and the header is taken from the local copy
    // with the patched length.
    if (l_start >= a_outBase) {
      l_parent.crc = foldHeld(l_parent.crc, l_parent.folded, l_start + g_headerSize);
    } else {
      l_parent.crc = foldHeld(l_parent.crc, l_parent.folded, l_start);
      l_parent.crc = crcOn(l_parent.crc, l_header, g_headerSize);
    }
    // The child's body joins as one step, however long it is. Without this, a byte nested four
    // deep would be passed over once for each level.
    l_parent.crc = crcCombine(l_parent.crc, l_body, l_length - 4);
    // Stops before the child's 4 CRC bytes, which are part of the parent's contents and still have
    // to be summed there.
    l_parent.folded = l_end;
  }
  return wrote(true);
}

// Reads the header and versions at the position and opens the chunk. With p_check set, too few
// bytes or another typecode gives false with no error and no movement, so a caller can try for an
// optional chunk. Once the type fits, a bad length is an error in either mode.
bool ON_BinaryArchive::readChunkHeader(bool p_check, unsigned int p_expected,
                                       unsigned int* p_typecode, int* p_major, int* p_minor) {
  if (!ReadMode())
    return fail("chunk read from an archive that is not being read", CurrentPosition());
  const std::uint64_t l_start = a_pos;
  const std::uint64_t l_limit = readLimit();
  // The smallest readable start is 20 bytes, the header and the two versions. The copies below
  // rely on this test, having none of their own.
  if (l_limit - a_pos < g_headerSize + 8) {
    if (p_check) return false;
    return fail(a_readChunks.empty() ? "chunk header past the end of the archive"
                                     : "chunk header past the end of its parent chunk",
                l_start);
  }
  std::uint32_t l_type = 0;
  std::uint64_t l_length = 0;
  std::memcpy(&l_type, a_data + a_pos, 4);
  std::memcpy(&l_length, a_data + a_pos + 4, 8);
  if (p_check && l_type != p_expected) return false;
  // Versions and CRC alone take 12 bytes, so a smaller length would put the end of the contents
  // before their start.
  if (l_length < g_minLength)
    return fail("chunk " + hex(l_type) + " has an impossible length " + std::to_string(l_length),
                l_start);
  const std::uint64_t l_room = l_limit - a_pos - g_headerSize;
  // Compared with the room left, not added to the position, so that a huge stored length cannot
  // wrap around and seem to fit.
  if (l_length > l_room) {
    if (a_readChunks.empty())
      return fail("chunk " + hex(l_type) + " longer than the archive (truncated)", l_start);
    return fail("chunk " + hex(l_type) + " larger than its parent chunk", l_start);
  }
  std::int32_t l_version[2];
  // The versions are skipped by the position but belong to the body's sum, which starts right
  // after the header.
  std::memcpy(l_version, a_data + a_pos + g_headerSize, 8);
  a_pos += g_headerSize + 8;
  // A chunk inside one whose bytes were found right needs no check of its own.
  const bool l_trusted = a_readChunks.empty()
                             ? pf::VerifiedBytes::Holds(a_data, a_size)
                             : a_readChunks.back().checked ||
                                   (!a_readChunks.back().tried && trusted(a_readChunks.size() - 1));
  // The contents end where the CRC begins. For a chunk at 100 with length 20 that is 100 + 12 + 20
  // - 4 = 128.
  const std::uint64_t l_payloadEnd = l_start + g_headerSize + l_length - 4;
  // Filled in place, as the records of chunks written.
  ReadChunk& l_chunk = a_readChunks.push();
  l_chunk.typecode = l_type;
  l_chunk.start = l_start;
  l_chunk.payloadEnd = l_payloadEnd;
  // For a chunk inside bytes already checked nothing is left to sum, so its end costs no pass over
  // the contents.
  l_chunk.folded = l_trusted ? l_payloadEnd : l_start + g_headerSize;
  l_chunk.crc = 0;
  l_chunk.checked = l_trusted;
  l_chunk.tried = false;
  // From here on reads are bounded by this chunk's contents; its own CRC lies beyond the limit.
  a_readEnd = l_payloadEnd;
  if (p_typecode) *p_typecode = l_type;
  if (p_major) *p_major = l_version[0];
  if (p_minor) *p_minor = l_version[1];
  return true;
}

bool ON_BinaryArchive::BeginRead3dmChunk(unsigned int* p_typecode, int* p_major_version,
                                         int* p_minor_version) {
  // Accepts whatever typecode comes and hands it back, and records an error when no whole chunk
  // start is left.
  return enter() && readChunkHeader(false, 0, p_typecode, p_major_version, p_minor_version);
}

bool ON_BinaryArchive::BeginRead3dmChunk(unsigned int p_expected_typecode, int* p_major_version,
                                         int* p_minor_version) {
  return enter() &&
         readChunkHeader(true, p_expected_typecode, nullptr, p_major_version, p_minor_version);
}

bool ON_BinaryArchive::EndRead3dmChunk() noexcept {
  try {
    // An injected failure makes this call return false, but the reader still moves past the chunk.
    if (!enter()) {
      // The chunk is still closed, so that the caller's unwinding stays consistent; its parent
      // reads its bytes again for its own check sum.
      if (ReadMode() && !a_readChunks.empty()) {
        a_pos = a_readChunks.back().payloadEnd + 4;
        a_readChunks.pop();
        setReadEnd();
      }
      return false;
    }
    if (!ReadMode())
      return fail("chunk end read from an archive that is not being read", CurrentPosition());
    if (a_readChunks.empty()) return fail("chunk end read with no chunk open", a_pos);
    // Field by field, as in EndWrite3dmChunk.
    const std::size_t l_depth = a_readChunks.size() - 1;
    // The position jumps to the byte after the CRC however much was read, so contents that a
    // caller does not know, such as fields added by a later minor version, are skipped.
    const ReadChunk& l_top = a_readChunks[l_depth];
    const std::uint64_t l_end = l_top.payloadEnd + 4;
    // Worth joining only if there is a parent whose own CRC is still to be checked, and only for a
    // chunk of more than 1024 bytes; the parent sums a shorter one again with its neighbours.
    const bool l_joins =
        l_depth > 0 && !a_readChunks[l_depth - 1].checked && l_end - l_top.start > g_combineAbove;
    if (l_top.checked && !l_joins) {
      a_readChunks.pop();
      setReadEnd();
      a_pos = l_end;
      return true;
    }
    // A copy, because the record is popped next while its numbers are still needed.
    const ReadChunk l_chunk = l_top;
    a_readChunks.pop();
    // The limit has to be the parent's again before anything more is read.
    setReadEnd();
    a_pos = l_end;
    if (!l_joins && a_headerCheck && l_chunk.folded == l_chunk.start + g_headerSize) {
      // Nothing taken in (nor checked before): one pass over the header and the rest.
      if (crcOn(0, a_data + l_chunk.start, l_chunk.payloadEnd - l_chunk.start) ==
          storedCrc(a_data, l_chunk.payloadEnd))
        return true;
      return fail("CRC mismatch in chunk " + hex(l_chunk.typecode), l_chunk.start);
    }
    // Sums what earlier folds left out. For a chunk checked whole this span is empty and the sum
    // kept in its record comes back.
    const std::uint32_t l_crc =
        crcOn(l_chunk.crc, a_data + l_chunk.folded, l_chunk.payloadEnd - l_chunk.folded);
    if (l_joins) {
      ReadChunk& l_parent = a_readChunks.back();
      // The parent's own bytes since its last fold, together with this chunk's 12 header bytes,
      // which count as contents of the parent.
      l_parent.crc = crcOn(l_parent.crc, a_data + l_parent.folded,
                           l_chunk.start + g_headerSize - l_parent.folded);
      l_parent.crc =
          crcCombine(l_parent.crc, l_crc, l_chunk.payloadEnd - l_chunk.start - g_headerSize);
      // Its stored check sum joins with the bytes after it.
      l_parent.folded = l_chunk.payloadEnd;
    }
    // By now the chunk is closed and the position is past it, so after a mismatch a caller can
    // still go on to the next chunk.
    if (!l_chunk.checked && !crcMatches(l_chunk, l_crc))
      return fail("CRC mismatch in chunk " + hex(l_chunk.typecode), l_chunk.start);
    return true;
  } catch (...) {
    // Building an error message can run out of memory. The method is noexcept, so the exception
    // ends here as a plain false.
    return false;
  }
}

bool ON_BinaryArchive::crcMatches(const ReadChunk& p_chunk, std::uint32_t p_body) const {
  // p_body covers the versions and contents; when the header counts too, its 12 bytes are put in
  // front by combining, without a second pass over the body.
  if (a_headerCheck)
    p_body = crcCombine(crcOn(0, a_data + p_chunk.start, g_headerSize), p_body,
                        p_chunk.payloadEnd - p_chunk.start - g_headerSize);
  return p_body == storedCrc(a_data, p_chunk.payloadEnd);
}

// Compares a whole open chunk with its stored CRC, wherever the read position is. It records no
// error: CheckChunkCrc reports a false at once, while after trusted the chunk's own end does.
bool ON_BinaryArchive::checkWhole(ReadChunk& p_chunk, bool p_topLevel) const {
  if (p_chunk.checked) return true;
  if (a_headerCheck && p_topLevel) {
    // No parent takes in its check sum: one pass over the header and the rest.
    if (crcOn(0, a_data + p_chunk.start, p_chunk.payloadEnd - p_chunk.start) !=
        storedCrc(a_data, p_chunk.payloadEnd))
      return false;
  } else {
    const std::uint64_t l_from = p_chunk.start + g_headerSize;
    const std::uint32_t l_body = crcOn(0, a_data + l_from, p_chunk.payloadEnd - l_from);
    if (!crcMatches(p_chunk, l_body)) return false;
    // Kept for the parent, which may join this sum when the chunk ends. The top-level way above
    // skips it, as there is no parent.
    p_chunk.crc = l_body;
  }
  // Its end needs no second check, and the chunks inside it no longer join its check sum.
  p_chunk.folded = p_chunk.payloadEnd;
  p_chunk.checked = true;
  return true;
}

bool ON_BinaryArchive::trusted(std::size_t p_depth) {
  ReadChunk& l_chunk = a_readChunks[p_depth];
  // One attempt per chunk, so a chunk with a wrong CRC and a thousand children is not summed a
  // thousand times. After a failed attempt the children are checked one by one at their own ends.
  if (l_chunk.checked || l_chunk.tried) return l_chunk.checked;
  l_chunk.tried = true;
  return checkWhole(l_chunk, p_depth == 0);
}

// Lets a caller check the open chunk before it acts on the contents. The position does not move,
// and a good result spares the second check when the chunk ends.
bool ON_BinaryArchive::CheckChunkCrc() {
  if (!enter()) return false;
  if (!ReadMode() || a_readChunks.empty())
    return fail("chunk check with no chunk open", CurrentPosition());
  ReadChunk& l_chunk = a_readChunks.back();
  if (!checkWhole(l_chunk, a_readChunks.size() == 1))
    return fail("CRC mismatch in chunk " + hex(l_chunk.typecode), l_chunk.start);
  return true;
}

bool ON_BinaryArchive::PeekAt3dmChunkType(unsigned int* p_typecode, std::uint64_t* p_length) {
  if (!enter()) return false;
  // Only the 12 header bytes are needed here, and too few of them is a plain false without an
  // error. The length is given as stored, not compared with what is left.
  if (!ReadMode() || readLimit() - a_pos < g_headerSize) return false;
  std::uint32_t l_type = 0;
  std::uint64_t l_length = 0;
  std::memcpy(&l_type, a_data + a_pos, 4);
  std::memcpy(&l_length, a_data + a_pos + 4, 8);
  if (p_typecode) *p_typecode = l_type;
  if (p_length) *p_length = l_length;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Memory and file archives

namespace pf {
namespace {
// The innermost object alive on this thread, with the outer ones linked behind it; other threads
// do not see it.
thread_local const VerifiedBytes* t_verified = nullptr;
}  // namespace

VerifiedBytes::VerifiedBytes(const unsigned char* p_first, std::size_t p_size)
    : a_first(p_first), a_size(p_first ? p_size : 0), a_outer(t_verified) {
  // The object registers its own address, so such objects must be destroyed in the reverse order
  // of their making, as locals of nested scopes are.
  t_verified = this;
}

VerifiedBytes::~VerifiedBytes() { t_verified = a_outer; }

bool VerifiedBytes::Holds(const unsigned char* p_first, std::size_t p_size) {
  const VerifiedBytes* const l_verified = t_verified;
  // Subtracted, not added, so no sum can overflow. Within 100 bytes, a span of 20 at offset 80 is
  // held (80 <= 80) and one at 81 is not.
  return l_verified && p_first && p_first >= l_verified->a_first && p_size <= l_verified->a_size &&
         static_cast<std::size_t>(p_first - l_verified->a_first) <= l_verified->a_size - p_size;
}

MemoryArchive::MemoryArchive(const FaultPlan& p_plan) : ON_BinaryArchive(ON::write, p_plan) {}

MemoryArchive::MemoryArchive(WriteRoom& p_room, const FaultPlan& p_plan)
    : ON_BinaryArchive(ON::write, p_plan) {
  // A room serves one archive at a time. When it is lent already, this archive grows a buffer of
  // its own and leaves the room alone.
  if (p_room.a_lent) return;
  p_room.a_lent = true;
  a_room = &p_room;
  adoptRoom(p_room.a_bytes.release(), p_room.a_size);
  p_room.a_size = 0;
}

MemoryArchive::~MemoryArchive() {
  if (!a_room) return;
  std::size_t l_size = 0;
  // The buffer goes back at the size it has grown to, so the next archive using the room starts
  // with it. The room must therefore outlive the archive.
  a_room->a_bytes.reset(releaseRoom(l_size));
  a_room->a_size = l_size;
  a_room->a_lent = false;
}

MemoryArchive::MemoryArchive(std::vector<unsigned char> p_bytes, const FaultPlan& p_plan)
    : ON_BinaryArchive(ON::read, p_plan), a_owned(std::move(p_bytes)) {
  // Taken from the member, not the parameter, whose bytes have been moved away.
  setReadData(a_owned.data(), a_owned.size());
}

MemoryArchive::MemoryArchive(const void* p_bytes, std::size_t p_size, const FaultPlan& p_plan)
    : ON_BinaryArchive(ON::read, p_plan) {
  // These bytes are not copied, so they must stay in place while the archive reads them. A null
  // pointer reads as an empty input.
  setReadData(static_cast<const unsigned char*>(p_bytes), p_bytes ? p_size : 0);
}

std::vector<unsigned char> MemoryArchive::bytes() const {
  std::vector<unsigned char> l_bytes(writtenData(), writtenData() + writtenSize());
  // The faults touch only the copy, so asking twice gives the same bytes and does not flip one
  // back.
  applyOutputFaults(l_bytes, CurrentPosition() - writtenSize());
  return l_bytes;
}

std::vector<unsigned char> MemoryArchive::takeBytes() {
  // The position of the first byte held, taken beforehand because takeWritten moves the start of
  // the buffer on.
  const std::uint64_t l_first = CurrentPosition() - writtenSize();
  std::vector<unsigned char> l_bytes = takeWritten();
  applyOutputFaults(l_bytes, l_first);
  return l_bytes;
}

ByteBlock allocateBytes(std::size_t p_size) {
  // malloc may return null for a size of 0, which would look like a failure, so at least one byte
  // is asked for.
  void* l_bytes = std::malloc(std::max<std::size_t>(p_size, 1));
  if (!l_bytes) throw std::bad_alloc();
  return ByteBlock(static_cast<unsigned char*>(l_bytes));
}

FileArchive::FileArchive(const std::filesystem::path& p_path, ON::archive_mode p_mode,
                         const FaultPlan& p_plan, const std::string& p_name)
    : ON_BinaryArchive(p_mode == ON::read || p_mode == ON::read3dm ? ON::read : ON::write, p_plan),
      a_path(p_path),
      a_name(p_name.empty() ? p_path.string() : p_name) {
  if (ReadMode()) {
    // Only a regular file is opened, so a folder, a device or a pipe is never read.
    struct stat l_stat;
    // When stat itself fails, the open that follows fails in most cases too and gives the system's
    // reason.
    if (::stat(p_path.c_str(), &l_stat) == 0 && !S_ISREG(l_stat.st_mode)) {
      fail("cannot open " + a_name + ": not a regular file");
      return;
    }
    // O_NONBLOCK keeps the open from waiting for a writer if the path has become a pipe since the
    // test above.
    const int l_fd = ::open(p_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (l_fd < 0) {
      fail(systemFailure("cannot open " + a_name, errno));
      return;
    }
    std::string l_failure;
    // Asks about the file actually opened, since the path may lead elsewhere than it did a moment
    // ago. The size used below comes from here as well.
    if (::fstat(l_fd, &l_stat) != 0)
      l_failure = systemFailure("cannot read " + a_name, errno);
    else if (!S_ISREG(l_stat.st_mode) || l_stat.st_size < 0)
      l_failure = "cannot open " + a_name + ": not a regular file";
    const std::size_t l_size = l_failure.empty() ? static_cast<std::size_t>(l_stat.st_size) : 0;
    if (l_size > 0) {
      // Not zero-filled: every byte is read over.
      a_bytes = allocateBytes(l_size);
      std::size_t l_done = 0;
      // One read may return fewer bytes than asked for or be interrupted by a signal, so it is
      // repeated until the size is reached. An early end of file is an error, so the archive never
      // shows bytes that were not read.
      while (l_failure.empty() && l_done < l_size) {
        const ssize_t l_n = ::read(l_fd, a_bytes.get() + l_done, l_size - l_done);
        if (l_n > 0)
          l_done += static_cast<std::size_t>(l_n);
        else if (l_n == 0)
          l_failure = "cannot read " + a_name + ": the file got shorter while it was read";
        else if (errno != EINTR)
          l_failure = systemFailure("cannot read " + a_name, errno);
      }
    }
    ::close(l_fd);
    if (!l_failure.empty()) {
      fail(l_failure);
      a_bytes.reset();
      return;
    }
    // An empty file gets here with a null buffer and size 0: it opens, and the first read from it
    // fails.
    setReadData(a_bytes.get(), l_size);
    a_open = true;
  } else {
    // An existing file is emptied at once, before anything is written.
    a_fd = ::open(p_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    a_open = a_fd >= 0;
    if (!a_open) {
      // Making the message and recording it may change errno, so it is put back for a caller that
      // looks at it.
      const int l_errno = errno;
      fail(systemFailure("cannot open " + a_name + " for writing", l_errno));
      errno = l_errno;
    }
    // Without this the limit stays at its largest value and everything would be held in memory
    // until the close.
    setHandOutSize(g_handOutSize);
  }
}

FileArchive::~FileArchive() {
  try {
    // Done here and not in the base's destructor, because by then the call of streamOut would no
    // longer reach this class. A failure is not seen by anyone at this point, so a caller that
    // needs the result calls Close itself.
    Close();
  } catch (...) {
  }
  // Needed when Close was left by an exception before it reached its own close.
  if (a_fd >= 0) ::close(a_fd);
}

bool FileArchive::writeAt(const unsigned char* p_bytes, std::size_t p_count, std::uint64_t p_at) {
  // After one failed write the archive takes no more, so no later block lands behind a gap.
  if (!a_open) return false;
  std::size_t l_done = 0;
  // pwrite may take only part of the bytes, and is then called again for the rest. It writes at a
  // given offset, so patching an old header does not disturb where the next block goes.
  while (l_done < p_count) {
    const ssize_t l_n =
        ::pwrite(a_fd, p_bytes + l_done, p_count - l_done, static_cast<off_t>(p_at + l_done));
    if (l_n > 0)
      l_done += static_cast<std::size_t>(l_n);
    else if (l_n == 0 || errno != EINTR) {
      a_open = false;
      return fail(l_n == 0 ? "cannot write " + a_name + ": nothing was written"
                           : systemFailure("cannot write " + a_name, errno),
                  p_at + l_done);
    }
  }
  return true;
}

bool FileArchive::streamOut(const unsigned char* p_bytes, std::size_t p_count,
                            std::uint64_t p_first) {
  return writeAt(p_bytes, p_count, p_first);
}

bool FileArchive::patchOut(std::uint64_t p_at, const unsigned char* p_bytes, std::size_t p_count) {
  unsigned char l_bytes[16];
  if (p_count > sizeof l_bytes) return fail("patch too long", p_at);
  // Copied because the fault step changes its bytes in place. It has to run here too, or a patch
  // would undo a flip in the header or write past a cut.
  std::memcpy(l_bytes, p_bytes, p_count);
  return writeAt(l_bytes, applyOutputFaults(l_bytes, p_count, p_at), p_at);
}

bool FileArchive::Close() {
  if (ReadMode()) return true;
  // A second call, such as the destructor's, does no work and returns the same result as the
  // first.
  if (a_closed) return a_open;
  a_closed = true;
  bool l_ok = true;
  // With a chunk open, the bytes still held are not written out, as the chunk has neither its
  // length nor its CRC.
  if (ChunkDepth() != 0)
    l_ok = fail("archive closed with a chunk open", CurrentPosition());
  else
    l_ok = a_open && handOut();
  if (a_fd >= 0) {
    // Some file systems report a failed write only on close, so its result counts, unless an
    // earlier failure already decided the outcome.
    if (::close(a_fd) != 0 && l_ok) l_ok = fail(systemFailure("cannot write " + a_name, errno));
    a_fd = -1;
  }
  a_open = a_open && l_ok;
  return l_ok;
}
}  // namespace pf

// Stored bytes of a deep archive: written to memory and streamed to a file, with and without a
// fault plan, and read back whole or skimmed, damaged at several depths. Every outcome (size
// and CRC-64 of the bytes, first error, result of Close) is compared with the record in
// data/archive-bytes.txt (data/archive-bytes-checked.txt with the chunk headers under the CRC,
// each top-level chunk checked before it is read), made from what this archive wrote and read
// when the record was taken: the format and the meaning of the faults stay as they were.
#include <platform/on/archive.h>
#include <platform/on/plane.h>
#include <platform/on/point.h>

#include <gtest/gtest.h>
#include <boost/crc.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Builds one large tree of typed values and nested chunks from a seeded random generator, writes
// it to a memory archive and a file archive, reads it back, and compares the text of all outcomes
// with a stored record. Builder makes the tree as plain data; Writer and Reader walk it in the
// same order and both compute a value from an item's seed and count, so no expected values are
// kept. compareWithRecord has to make a clean write first, because the chunk positions Writer
// collects there place the faults of the later cases. Reordering the enumerators, the random draws
// or the cases changes the outcome text.
enum class Kind {
  Int,
  Doubles,
  Wide,
  Narrow,
  Uuid,
  Plane,
  Bytes,
  Bool,
  Short,
  Int64,
  Points,
  Units,
  Strings,
  Child
};
// Child is left out: it is enumerator 13, and a seed modulo 13 gives 0 to 12, so a random item is
// never a chunk without a node.
constexpr int g_valueKinds = 13;

struct Node;

// An item holds the inputs of its value, not the value. The count is a length or a number of
// elements for texts, doubles, points and bytes; Units takes it modulo 5, Strings modulo 6, and
// single values such as Int ignore it. The child is in a vector because Node is still incomplete
// here and itself contains items.
struct Item {
  Kind kind;
  std::uint32_t seed;
  std::size_t count;
  std::vector<Node> child;  // one node for Kind::Child
};

// The typecode and the two version numbers go into the chunk header and are compared on reading;
// the items are the chunk's contents in the order they are written.
struct Node {
  unsigned int typecode;
  int major;
  int minor;
  std::vector<Item> items;
};

std::wstring wideText(std::uint32_t p_seed, std::size_t p_count) {
  static const wchar_t* const l_pieces[] = {L"a", L"\u00e9", L"\u20ac", L"\U0001F527", L"Z", L" "};
  std::wstring l_text;
  // Since 7 is 1 modulo 6, each step moves on to the next piece: seed 0 with count 3 gives pieces
  // 0, 1 and 2. The pieces take one to four bytes in UTF-8, so the texts mix all four lengths.
  for (std::size_t l_i = 0; l_i < p_count; ++l_i) l_text += l_pieces[(p_seed + l_i * 7) % 6];
  return l_text;
}

// Characters run from '!' (33) to 'z' (122), so the text is printable ASCII without spaces. Seed
// 85 gives 33 + 85 = 118, 'v', then 98 % 90 = 8 and 33 + 8 = 41, ')'.
std::string narrowText(std::uint32_t p_seed, std::size_t p_count) {
  std::string l_text;
  for (std::size_t l_i = 0; l_i < p_count; ++l_i)
    l_text += static_cast<char>('!' + (p_seed + l_i * 13) % 90);
  return l_text;
}

// Seed 5007 with index 2 gives 7 / 7 + 0.25 = 1.25, and small seeds give negative numbers down to
// about -714.3. Reader calls this again and compares for equality without a tolerance, so a stored
// double has to come back exactly.
double number(std::uint32_t p_seed, std::size_t p_i) {
  return (static_cast<double>(p_seed % 100003) - 5000.0) / 7.0 + static_cast<double>(p_i) * 0.125;
}

// The fields are overlapping shifts of one seed: seed 8 gives Data1 = 8, Data2 = 1, Data3 = 0 and
// Data4 starting 8, 4, 2, 1, 0. Fields stored in the wrong order or width would therefore usually
// show up.
ON_UUID uuidOf(std::uint32_t p_seed) {
  ON_UUID l_u;
  l_u.Data1 = p_seed;
  l_u.Data2 = static_cast<unsigned short>(p_seed >> 3);
  l_u.Data3 = static_cast<unsigned short>(p_seed >> 7);
  for (int l_i = 0; l_i < 8; ++l_i) l_u.Data4[l_i] = static_cast<unsigned char>(p_seed >> l_i);
  return l_u;
}

ON_Plane planeOf(std::uint32_t p_seed) {
  ON_Plane l_p;
  l_p.origin = ON_3dPoint(number(p_seed, 0), number(p_seed, 1), number(p_seed, 2));
  l_p.xaxis = ON_3dVector(1, 0, 0);
  l_p.yaxis = ON_3dVector(0, 1, 0);
  l_p.zaxis = ON_3dVector(0, 0, 1);
  // The equation is z - origin.z = 0, so its last term is the negated third coordinate of the
  // origin and the plane agrees with itself.
  l_p.plane_equation = ON_PlaneEquation(0, 0, 1, -number(p_seed, 2));
  return l_p;
}

// Builds the tree from a fixed seed.
class Builder {
 public:
  // The seed fixes the generator's sequence, and the tree takes its shape and values from it. One
  // more or one less draw anywhere shifts all later items and so the recorded sizes and checksums.
  Builder() : a_random(20240611u) {}

  std::uint32_t next() { return static_cast<std::uint32_t>(a_random()); }

  Item value() {
    const std::uint32_t l_seed = next();
    // The first draw picks just the kind; the item gets a seed of its own from a second draw and a
    // count of 1 to 24 from a third. Braces evaluate their elements left to right, which fixes the
    // order of these two draws.
    return Item{static_cast<Kind>(l_seed % g_valueKinds), next(), 1 + next() % 24, {}};
  }

  // This is where items of Kind::Child come from, with exactly one node each; Writer and Reader
  // take child.front() without testing for an empty vector.
  Item child(Node p_node) {
    Item l_item{Kind::Child, 0, 0, {}};
    l_item.child.push_back(std::move(p_node));
    return l_item;
  }

  // Draws the major version (0 to 3) and the minor version (0 to 8) before the values. Callers
  // append further items, such as children, to the node they get back.
  Node node(unsigned int p_typecode, int p_values) {
    Node l_node{p_typecode, static_cast<int>(next() % 4), static_cast<int>(next() % 9), {}};
    for (int l_i = 0; l_i < p_values; ++l_i) l_node.items.push_back(value());
    return l_node;
  }

  // A chain p_depth deep, values around each level's child.
  Node chain(int p_depth) {
    // The depth is part of the typecode, so each level of the chain has a different one: chain(6)
    // makes seven nested chunks, from 0x40008006 down to 0x40008000. The innermost has three
    // values and no child.
    Node l_node = node(0x40008000u + static_cast<unsigned int>(p_depth), 2);
    if (p_depth > 0) l_node.items.push_back(child(chain(p_depth - 1)));
    l_node.items.push_back(value());
    return l_node;
  }

  Node small() { return node(0x20000010u + next() % 5, 1 + static_cast<int>(next() % 4)); }

  // About 400 KB: 300 children of three grandchildren of a few hundred bytes each.
  Node large() {
    Node l_node = node(0x10000020u, 1);
    for (int l_i = 0; l_i < 300; ++l_i) {
      Node l_mid = node(0x10000021u, 1);
      for (int l_j = 0; l_j < 3; ++l_j) {
        Node l_leaf = node(0x10000022u, 2);
        // The byte block of 300 to 499 bytes comes after the leaf's two random values, so the
        // leaf's payload ends with it.
        l_leaf.items.push_back(Item{Kind::Bytes, next(), 300 + next() % 200, {}});
        l_mid.items.push_back(child(std::move(l_leaf)));
      }
      l_node.items.push_back(child(std::move(l_mid)));
    }
    return l_node;
  }

  Node tree() {
    // The root is a mere holder with no chunk of its own: callers pass its items on, and these
    // become the top level of the archive, depth 0 for Reader.
    Node l_root{0, 0, 0, {}};
    l_root.items.push_back(Item{Kind::Int, 7, 1, {}});
    l_root.items.push_back(child(chain(6)));
    l_root.items.push_back(value());
    Node l_big = node(0x10000001u, 1);
    // The small chunks before and after the large ones put the large ones in the middle of a long
    // parent. The counts 1500, 3 and 1000 are built into the chunk indexes in compareWithRecord,
    // so both places have to change together.
    for (int l_i = 0; l_i < 1500; ++l_i) l_big.items.push_back(child(small()));
    for (int l_i = 0; l_i < 3; ++l_i) l_big.items.push_back(child(large()));
    for (int l_i = 0; l_i < 1000; ++l_i) l_big.items.push_back(child(small()));
    l_root.items.push_back(child(std::move(l_big)));
    // A blob of 1.2 MB three levels down.
    Node l_blob = node(0x10000002u, 1);
    Node l_mid = node(0x10000003u, 1);
    Node l_leaf = node(0x10000004u, 1);
    // 1200 << 10 is 1,228,800 bytes in a single WriteByte call.
    l_leaf.items.push_back(Item{Kind::Bytes, 99, std::size_t(1200) << 10, {}});
    l_mid.items.push_back(child(std::move(l_leaf)));
    l_blob.items.push_back(child(std::move(l_mid)));
    l_root.items.push_back(child(std::move(l_blob)));
    l_root.items.push_back(Item{Kind::Uuid, 5, 1, {}});
    return l_root;
  }

 private:
  std::mt19937 a_random;
};

const Node& tree() {
  // Built on first use and then shared by the tests in the process; it is const, so all writes and
  // reads walk the same tree.
  static const Node l_tree = Builder().tree();
  return l_tree;
}

std::vector<unsigned char> bytesOf(std::uint32_t p_seed, std::size_t p_count) {
  std::vector<unsigned char> l_bytes(p_count);
  // A state of zero would stay zero through the shifts and give nothing but zero bytes, so the
  // lowest bit is set. Seeds 98 and 99 thus give the same bytes. Seed 0 starts from 1, reaches
  // 0x42021 after one round and gives 0x21 as its first byte.
  std::uint32_t l_x = p_seed | 1u;
  for (unsigned char& l_b : l_bytes) {
    l_x ^= l_x << 13;
    l_x ^= l_x >> 17;
    l_x ^= l_x << 5;
    l_b = static_cast<unsigned char>(l_x);
  }
  return l_bytes;
}

// Writes every item, going on after a failed call as a careless writer would. Records the
// position of each chunk start and the call count before each call.
class Writer {
 public:
  explicit Writer(ON_BinaryArchive& p_ar) : a_ar(p_ar) {}

  void items(const std::vector<Item>& p_items) {
    for (const Item& l_item : p_items) item(l_item);
  }

  // Parents come before their children, in the order the chunks are opened. compareWithRecord
  // finds chunks by their index in this list.
  std::vector<std::uint64_t> a_chunkStarts;

 private:
  void item(const Item& p) {
    const std::uint32_t s = p.seed;
    const std::size_t n = p.count;
    switch (p.kind) {
      case Kind::Int:
        a_ar.WriteInt(static_cast<int>(s));
        break;
      case Kind::Doubles: {
        std::vector<double> l_d(n);
        for (std::size_t l_i = 0; l_i < n; ++l_i) l_d[l_i] = number(s, l_i);
        a_ar.WriteDouble(n, l_d.data());
        break;
      }
      case Kind::Wide:
        a_ar.WriteString(ON_wString(wideText(s, n)));
        break;
      case Kind::Narrow:
        a_ar.WriteString(ON_String(narrowText(s, n)));
        break;
      case Kind::Uuid:
        a_ar.WriteUuid(uuidOf(s));
        break;
      case Kind::Plane:
        a_ar.WritePlane(planeOf(s));
        break;
      case Kind::Bytes: {
        const std::vector<unsigned char> l_b = bytesOf(s, n);
        a_ar.WriteByte(l_b.size(), l_b.data());
        break;
      }
      case Kind::Bool:
        a_ar.WriteBool(s % 2 == 1);
        break;
      case Kind::Short:
        a_ar.WriteShort(static_cast<short>(s));
        break;
      case Kind::Int64:
        // The cast comes before the multiplication; in 32 unsigned bits the product would wrap.
        // Seed 1 gives -977, and the largest seeds give values far outside the 32-bit range.
        a_ar.WriteInt64(static_cast<std::int64_t>(s) * -977);
        break;
      case Kind::Points: {
        ON_SimpleArray<ON_3dPoint> l_points;
        for (std::size_t l_i = 0; l_i < n; ++l_i)
          l_points.Append(ON_3dPoint(number(s, l_i), number(s, l_i + 1), 0.5));
        a_ar.WriteArray(l_points);
        break;
      }
      case Kind::Units: {
        ON_UnitSystem l_units;
        // The name has 0 to 4 characters. The scale stays positive for any seed: the smallest
        // number, about -714.3, gives 1 - 0.7143 = 0.2857.
        l_units.SetCustomUnitSystem(wideText(s, n % 5).c_str(), 1.0 + number(s, 0) * 1e-3);
        a_ar.WriteUnitSystem(l_units);
        break;
      }
      case Kind::Strings: {
        ON_ClassArray<ON_wString> l_strings;
        // Zero to five strings, each as long as its index, so a list that is not empty starts with
        // an empty string.
        for (std::size_t l_i = 0; l_i < n % 6; ++l_i)
          l_strings.Append(ON_wString(wideText(s + static_cast<std::uint32_t>(l_i), l_i)));
        a_ar.WriteArray(l_strings);
        break;
      }
      case Kind::Child: {
        const Node& l_node = p.child.front();
        // The position has to be taken before the chunk is begun, so that it points at the first
        // byte of the header and fault offsets can be counted from there.
        a_chunkStarts.push_back(a_ar.CurrentPosition());
        a_ar.BeginWrite3dmChunk(l_node.typecode, l_node.major, l_node.minor);
        items(l_node.items);
        a_ar.EndWrite3dmChunk();
        break;
      }
    }
  }

  ON_BinaryArchive& a_ar;
};

// Reads every item back and compares it; stops at the first refusal or difference. With
// Skim reads only the header of each top-level chunk and skips its contents; the checked modes
// check each top-level chunk's CRC first.
enum class ReadMode { Read, Skim, CheckAndRead, CheckAndSkim };

// Indexed by the value of ReadMode, so both lists keep the same order. The trailing space
// separates the mode from the case name in the record.
const std::string g_modeNames[] = {"read ", "skim ", "check and read ", "check and skim "};

class Reader {
 public:
  Reader(ON_BinaryArchive& p_ar, ReadMode p_mode)
      : a_ar(p_ar),
        a_skim(p_mode == ReadMode::Skim || p_mode == ReadMode::CheckAndSkim),
        a_checkFirst(p_mode == ReadMode::CheckAndRead || p_mode == ReadMode::CheckAndSkim) {}

  // The depth is 0 for the items at the top of the archive and grows by one inside each chunk;
  // skimming and checking first apply at depth 0 alone.
  bool items(const std::vector<Item>& p_items, int p_depth) {
    for (const Item& l_item : p_items)
      if (!item(l_item, p_depth)) return false;
    return true;
  }

  // Stays empty when the archive itself refused a call, and is set when the call succeeded but
  // gave another value. The outcome text tells the two apart by this.
  std::string a_difference;

 private:
  // Returns false so that a case can end in "equal || differs(...)": the text is made on a
  // mismatch alone. The position is the one after the value was read.
  bool differs(const char* p_what) {
    a_difference = std::string(p_what) + " differs at " + std::to_string(a_ar.CurrentPosition());
    return false;
  }

  bool item(const Item& p, int p_depth) {
    const std::uint32_t s = p.seed;
    const std::size_t n = p.count;
    switch (p.kind) {
      case Kind::Int: {
        int l_v = 0;
        if (!a_ar.ReadInt(&l_v)) return false;
        return l_v == static_cast<int>(s) || differs("int");
      }
      case Kind::Doubles: {
        std::vector<double> l_d(n);
        if (!a_ar.ReadDouble(n, l_d.data())) return false;
        for (std::size_t l_i = 0; l_i < n; ++l_i)
          if (l_d[l_i] != number(s, l_i)) return differs("double");
        return true;
      }
      case Kind::Wide: {
        ON_wString l_v;
        if (!a_ar.ReadString(l_v)) return false;
        return l_v == ON_wString(wideText(s, n)) || differs("wide string");
      }
      case Kind::Narrow: {
        ON_String l_v;
        if (!a_ar.ReadString(l_v)) return false;
        return l_v == ON_String(narrowText(s, n)) || differs("narrow string");
      }
      case Kind::Uuid: {
        ON_UUID l_v;
        if (!a_ar.ReadUuid(l_v)) return false;
        return l_v == uuidOf(s) || differs("uuid");
      }
      case Kind::Plane: {
        ON_Plane l_v;
        if (!a_ar.ReadPlane(l_v)) return false;
        // The origin stands for the whole plane here; the axes and the equation are read but not
        // compared.
        return l_v.origin == planeOf(s).origin || differs("plane");
      }
      case Kind::Bytes: {
        std::vector<unsigned char> l_b(n);
        if (!a_ar.ReadByte(n, l_b.data())) return false;
        return l_b == bytesOf(s, n) || differs("bytes");
      }
      case Kind::Bool: {
        bool l_v = false;
        if (!a_ar.ReadBool(&l_v)) return false;
        return l_v == (s % 2 == 1) || differs("bool");
      }
      case Kind::Short: {
        short l_v = 0;
        if (!a_ar.ReadShort(&l_v)) return false;
        return l_v == static_cast<short>(s) || differs("short");
      }
      case Kind::Int64: {
        std::int64_t l_v = 0;
        if (!a_ar.ReadInt64(&l_v)) return false;
        return l_v == static_cast<std::int64_t>(s) * -977 || differs("int64");
      }
      case Kind::Points: {
        ON_SimpleArray<ON_3dPoint> l_points;
        if (!a_ar.ReadArray(l_points)) return false;
        if (static_cast<std::size_t>(l_points.Count()) != n) return differs("point count");
        for (std::size_t l_i = 0; l_i < n; ++l_i)
          if (!(l_points[static_cast<int>(l_i)] ==
                ON_3dPoint(number(s, l_i), number(s, l_i + 1), 0.5)))
            return differs("point");
        return true;
      }
      case Kind::Units: {
        ON_UnitSystem l_units;
        if (!a_ar.ReadUnitSystem(l_units)) return false;
        return l_units.m_custom_unit_name == ON_wString(wideText(s, n % 5)) || differs("units");
      }
      case Kind::Strings: {
        ON_ClassArray<ON_wString> l_strings;
        if (!a_ar.ReadArray(l_strings)) return false;
        // Compares the number of strings, not their text.
        return static_cast<std::size_t>(l_strings.Count()) == n % 6 || differs("strings");
      }
      case Kind::Child: {
        const Node& l_node = p.child.front();
        unsigned int l_type = 0;
        int l_major = 0, l_minor = 0;
        if (!a_ar.BeginRead3dmChunk(&l_type, &l_major, &l_minor)) return false;
        if (l_type != l_node.typecode || l_major != l_node.major || l_minor != l_node.minor) {
          // The chunk was opened, so it is closed before leaving; the same holds for a failed
          // check below.
          a_ar.EndRead3dmChunk();
          return differs("chunk header");
        }
        if (p_depth == 0 && a_checkFirst && !a_ar.CheckChunkCrc()) {
          a_ar.EndRead3dmChunk();
          return false;
        }
        // Skimming counts the contents as good without reading them and leaves it to
        // EndRead3dmChunk to get past them. Plain values at the top level are still read and
        // compared, so a wrong position after a skimmed chunk shows in the next item.
        const bool l_ok = (a_skim && p_depth == 0) || items(l_node.items, p_depth + 1);
        // EndRead3dmChunk stands first so that it runs even when the contents failed. The other
        // way round, a failure deep down would leave all the chunks around it open.
        return a_ar.EndRead3dmChunk() && l_ok;
      }
    }
    return false;
  }

  ON_BinaryArchive& a_ar;
  bool a_skim;
  bool a_checkFirst;
};

std::string digest(const std::vector<unsigned char>& p_bytes) {
  boost::crc_optimal<64, 0x42F0E1EBA9EA3693ull, ~0ull, ~0ull, true, true> l_crc;
  l_crc.process_bytes(p_bytes.data(), p_bytes.size());
  char l_text[64];
  // The checksum is padded to 16 digits, so leading zeros stay. The longest text is 48 characters
  // and fits the buffer.
  std::snprintf(l_text, sizeof l_text, "size %zu crc64 %016llx", p_bytes.size(),
                static_cast<unsigned long long>(l_crc.checksum()));
  return l_text;
}

std::string errorOf(const ON_BinaryArchive& p_ar) {
  return p_ar.FirstError() ? p_ar.FirstError()->text() : std::string("no error");
}

// A file that cannot be opened gives an empty vector, which the caller sees as a digest of size 0.
std::vector<unsigned char> fileBytes(const std::filesystem::path& p_path) {
  std::ifstream l_in(p_path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(l_in)),
                                    std::istreambuf_iterator<char>());
}

class ArchiveStoredBytes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from writing to the same file.
    a_path = std::filesystem::temp_directory_path() /
             ("pf_geom_stored_bytes_" + std::to_string(::getpid()) + ".bin");
  }
  void TearDown() override {
    std::error_code l_error;
    // The overload with an error code does not throw when the file is missing, as after a test
    // that stopped early.
    std::filesystem::remove(a_path, l_error);
  }

  // The outcome of writing the tree with a plan, to memory and to a file. The file must hold
  // the same bytes as memory whenever it could be closed.
  std::string written(const pf::FaultPlan& p_plan, std::vector<std::uint64_t>* p_starts = nullptr) {
    pf::MemoryArchive l_memory(p_plan);
    // Set before the first write, and with the same value on the archives that read, so that both
    // sides treat chunk headers alike.
    l_memory.SetChunkHeaderCheck(a_checked);
    Writer l_toMemory(l_memory);
    l_toMemory.items(tree().items);
    if (p_starts) *p_starts = l_toMemory.a_chunkStarts;
    const std::vector<unsigned char> l_bytes = l_memory.bytes();
    std::string l_outcome = digest(l_bytes) + ", " + errorOf(l_memory);
    bool l_closed = false;
    {
      pf::FileArchive l_file(a_path, ON::write, p_plan);
      l_file.SetChunkHeaderCheck(a_checked);
      Writer l_toFile(l_file);
      l_toFile.items(tree().items);
      // Close is called for its result, which goes into the outcome. The block then ends the
      // archive's life before the file is read back below.
      l_closed = l_file.Close();
      EXPECT_EQ(errorOf(l_file), errorOf(l_memory));
    }
    if (l_closed) {
      EXPECT_EQ(digest(fileBytes(a_path)), digest(l_bytes));
    }
    return l_outcome + (l_closed ? ", file closed" : ", file not closed");
  }

  // The first error of reading the bytes back with a plan, from memory and from a file.
  std::string read(const std::vector<unsigned char>& p_bytes, const pf::FaultPlan& p_plan,
                   ReadMode p_mode) {
    pf::MemoryArchive l_memory(p_bytes, p_plan);
    l_memory.SetChunkHeaderCheck(a_checked);
    Reader l_reader(l_memory, p_mode);
    // Reading all items is not enough: bytes left over after the last one make the outcome
    // "refused".
    const bool l_ok = l_reader.items(tree().items, 0) && l_memory.AtEnd();
    {
      // The stream gets a block of its own so that the bytes are flushed and the file is closed
      // before the archive opens it. The bytes written are undamaged; the damage comes from the
      // plan given to each archive.
      std::ofstream l_out(a_path, std::ios::binary | std::ios::trunc);
      l_out.write(reinterpret_cast<const char*>(p_bytes.data()),
                  static_cast<std::streamsize>(p_bytes.size()));
    }
    pf::FileArchive l_file(a_path, ON::read, p_plan);
    l_file.SetChunkHeaderCheck(a_checked);
    Reader l_fileReader(l_file, p_mode);
    // The file has to give the same verdict and the same first error as memory, so one line in the
    // record serves for both.
    EXPECT_EQ(l_fileReader.items(tree().items, 0) && l_file.AtEnd(), l_ok);
    EXPECT_EQ(errorOf(l_file), errorOf(l_memory));
    return std::string(l_ok ? "read" : "refused") + ", " + errorOf(l_memory) +
           (l_reader.a_difference.empty() ? "" : ", " + l_reader.a_difference);
  }

  // Writes and reads the tree in every case and compares the outcomes with the record.
  void compareWithRecord(const char* p_record);

  std::filesystem::path a_path;
  bool a_checked = false;  // chunk headers under the CRC
};

void ArchiveStoredBytes::compareWithRecord(const char* p_record) {
  std::vector<std::uint64_t> l_starts;
  std::vector<std::string> l_lines;
  const auto l_line = [&](const std::string& p_name, const std::string& p_outcome) {
    l_lines.push_back(p_name + ": " + p_outcome);
  };
  l_line("write clean", written({}, &l_starts));
  // written returns text, so the tree is written once more without faults to get the bytes and the
  // number of calls that the cases need.
  pf::MemoryArchive l_clean;
  l_clean.SetChunkHeaderCheck(a_checked);
  Writer(l_clean).items(tree().items);
  const std::vector<unsigned char> l_bytes = l_clean.bytes();
  const std::uint64_t l_size = l_bytes.size();
  // 7 chunks in the chain, 1 big, 1500 small, 3 large of 1 + 300 + 900 = 1201 each, 1000 small and
  // 3 for the blob make 6114. The indexes below hold only for this shape, so a mismatch stops
  // here.
  ASSERT_EQ(l_starts.size(), 6114u);
  const std::uint64_t l_calls = l_clean.CallCount();
  // Chunks by the order of their start: 0 the deep chain, 7 the big chunk, then its children.
  const std::uint64_t l_big = l_starts[7];
  // Index 1508: the big chunk is 7 and its first 1500 small children are 8 to 1507.
  const std::uint64_t l_firstLarge = l_starts[7 + 1 + 1500];
  // Index 2311. The first large chunk's children start at 1509 and take four entries each,
  // themselves and three leaves; 200 of them lead to 2309, and 2 more to the second leaf of child
  // 201.
  const std::uint64_t l_deepLeaf = l_starts[7 + 1 + 1500 + 1 + 200 * 4 + 2];
  // The last three chunks are the blob's nest, so this is the outermost of them.
  const std::uint64_t l_blob = l_starts[l_starts.size() - 3];

  struct Case {
    std::string name;
    pf::FaultPlan plan;
  };
  // Offsets come from the clean write and are relative to a chunk's first byte, so they follow the
  // chunk when the tree changes.
  const std::vector<Case> l_writes = {
      {"flip deep chain length", pf::FaultPlan::FlipByte(l_starts[3] + 4)},
      {"flip big chunk length", pf::FaultPlan::FlipByte(l_big + 5)},
      {"flip large child length", pf::FaultPlan::FlipByte(l_firstLarge + 4)},
      {"flip deep leaf payload", pf::FaultPlan::FlipByte(l_deepLeaf + 40)},
      {"flip blob length", pf::FaultPlan::FlipByte(l_blob + 4)},
      {"flip last byte", pf::FaultPlan::FlipByte(l_size - 1)},
      {"truncate in big chunk length", pf::FaultPlan::TruncateAt(l_big + 6)},
      {"truncate in large child", pf::FaultPlan::TruncateAt(l_firstLarge + 1000)},
      {"truncate before last byte", pf::FaultPlan::TruncateAt(l_size - 1)},
      {"fail call 3", pf::FaultPlan::FailCall(3)},
      {"fail call in the middle", pf::FaultPlan::FailCall(l_calls / 2)},
      {"fail call before the end", pf::FaultPlan::FailCall(l_calls - 3)},
      {"fail writes after deep leaf", pf::FaultPlan::FailWritesAfter(l_deepLeaf + 30)},
      {"fail writes after blob", pf::FaultPlan::FailWritesAfter(l_blob + 100)},
  };
  for (const Case& l_case : l_writes) {
    SCOPED_TRACE(l_case.name);
    l_line("write " + l_case.name, written(l_case.plan));
  }

  // These plans act on the bytes of the clean write. The CRC case counts back from the start of
  // the second leaf, which lands in the last bytes of the first one. The call in the middle is
  // half the number of write calls.
  const std::vector<Case> l_reads = {
      {"clean", {}},
      {"flip deep chain payload", pf::FaultPlan::FlipByte(l_starts[5] + 22)},
      {"flip big chunk length", pf::FaultPlan::FlipByte(l_big + 5)},
      {"flip large child length", pf::FaultPlan::FlipByte(l_firstLarge + 4)},
      {"flip deep leaf payload", pf::FaultPlan::FlipByte(l_deepLeaf + 40)},
      {"flip deep leaf crc", pf::FaultPlan::FlipByte(l_starts[7 + 1 + 1500 + 3] - 2)},
      {"flip blob payload", pf::FaultPlan::FlipByte(l_blob + 500000)},
      {"flip last byte", pf::FaultPlan::FlipByte(l_size - 1)},
      {"truncate in large child", pf::FaultPlan::TruncateAt(l_firstLarge + 1000)},
      {"truncate before last byte", pf::FaultPlan::TruncateAt(l_size - 1)},
      {"fail call in the middle", pf::FaultPlan::FailCall(l_calls / 2)},
  };
  std::vector<ReadMode> l_modes = {ReadMode::Read, ReadMode::Skim};
  // The checking modes run just with the headers under the CRC. The record has 1 + 14 write lines
  // and 11 read lines per mode: 37 lines with two modes, 59 with four.
  if (a_checked) l_modes.insert(l_modes.end(), {ReadMode::CheckAndRead, ReadMode::CheckAndSkim});
  for (const Case& l_case : l_reads) {
    for (const ReadMode l_mode : l_modes) {
      SCOPED_TRACE(l_case.name);
      l_line(g_modeNames[static_cast<int>(l_mode)] + l_case.name,
             read(l_bytes, l_case.plan, l_mode));
    }
  }

  std::string l_actual;
  for (const std::string& l_text : l_lines) l_actual += l_text + "\n";
  const char* const l_source = std::getenv("TW_SOURCE_DIR");
  // The path below is built from this pointer, so a missing variable ends the test here.
  ASSERT_TRUE(l_source);
  const std::filesystem::path l_record =
      std::filesystem::path(l_source) / "tests/pf_geom_archive/data" / p_record;
  std::ifstream l_in(l_record);
  std::stringstream l_expected;
  l_expected << l_in.rdbuf();
  // The texts are compared whole, line order included. A record that cannot be opened reads as
  // empty, so the test fails and this run's outcomes are still saved.
  if (l_expected.str() != l_actual) {
    // TearDown removes a_path but not this file, so it is there to compare after the run.
    const std::filesystem::path l_got = a_path.string() + ".actual.txt";
    std::ofstream(l_got) << l_actual;
    ADD_FAILURE() << "outcomes differ from " << l_record << "; this run's are in " << l_got;
  }
}

TEST_F(ArchiveStoredBytes, WritesAndReadsWhatTheRecordHolds) {
  compareWithRecord("archive-bytes.txt");
}

TEST_F(ArchiveStoredBytes, WritesAndReadsWhatTheRecordHoldsWithHeadersChecked) {
  // Set before the call because the archives take the flag as they are made. Each test has a
  // fixture of its own, so the other test keeps false.
  a_checked = true;
  compareWithRecord("archive-bytes-checked.txt");
}

}  // namespace

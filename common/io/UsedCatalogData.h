#pragma once
// io::UsedCatalogData<T>: what a model uses of one kind of catalog items (nominal sizes, pipes,
// elbow classes, curved pipes, components). Static members only. The records below are the
// template's own; each kind's library defines the kind's constants and operations and
// instantiates the template once (its header declares the instantiation extern).
//
//   - While a whole model is saved, WrittenData() holds the items already written, so that only
//     the first reference of an item writes its definition.
//   - While a whole model is opened, ReadData_() holds the items read, those the catalog lacked
//     (a_missing, added to the in-memory catalog from the model) and those it defines otherwise
//     (a_different, the model's definition taking the catalog's place in memory).
// Both are empty at any other time. Code that keeps a copy of a shared pointer keeps the record
// alive after the template lets it go.
//
// The kind's types come from UsedCatalogDataTraits<T>:
//   key_type        the key of an item in the records
//   definition_type what a model stores of an item (the value of a_missing)
//   different_type  the value of a_different
//   hash_type       optional: a hash of keys; the kind's written items are then kept in an
//                   open-addressed table and its read items found through one beside a_read

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <platform/on/uuid.h>

#include "common/core/TW_error.h"
#include "common/core/Translation.h"

namespace hostkit {
class Doc;
}

namespace io {

// Whether the catalog of a kind may be updated from a model.
enum CatalogAccessRight {
  AppendOnly = 1,  // items may be added, an item the catalog defines must not change
  ReadWrite = 2    // items may be added and changed
};

// A reference to a null item was written.
class UCDkeyError : public std::exception {
 public:
  char const* what() const noexcept override {
    return "A reference to a missing catalog item cannot be written.";
  }
};

// The update of one item failed; the description of the item.
struct UCDupdateFailure {
  std::wstring a_description;
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<UCDupdateFailure> const g_updateFailureText{
    [](UCDupdateFailure const& p) { return L"The update of " + p.a_description + L" failed."; }};
}  // namespace detail

template <class T>
struct UsedCatalogDataTraits;

// A hash of wide texts for the records' keys: the bytes in four lanes of eight, so that ids
// sharing long prefixes cost a few steps.
struct TextHash {
  std::size_t operator()(std::wstring const& p) const {
    constexpr std::uint64_t l_multiplier = 0x9E3779B97F4A7C15ull;
    unsigned char const* l_at = reinterpret_cast<unsigned char const*>(p.data());
    std::size_t l_left = p.size() * sizeof(wchar_t);
    std::uint64_t l_lanes[4] = {l_left, 1, 2, 3};
    auto const l_mix = [&](std::uint64_t& p_lane, std::uint64_t p_word) {
      p_lane = (p_lane ^ p_word) * l_multiplier;
      p_lane ^= p_lane >> 29;
    };
    for (; l_left >= 32; l_left -= 32, l_at += 32)
      for (int l_i = 0; l_i < 4; ++l_i) {
        std::uint64_t l_word;
        std::memcpy(&l_word, l_at + 8 * l_i, 8);
        l_mix(l_lanes[l_i], l_word);
      }
    int l_lane = 0;
    for (; l_left >= 8; l_left -= 8, l_at += 8) {
      std::uint64_t l_word;
      std::memcpy(&l_word, l_at, 8);
      l_mix(l_lanes[l_lane++], l_word);
    }
    if (l_left > 0) {
      std::uint64_t l_word = 0;
      for (std::size_t l_i = 0; l_i < l_left; ++l_i)
        l_word |= std::uint64_t(l_at[l_i]) << (8 * l_i);
      l_mix(l_lanes[l_lane], l_word);
    }
    std::uint64_t l_hash = l_lanes[0];
    for (int l_i = 1; l_i < 4; ++l_i) l_mix(l_hash, l_lanes[l_i]);
    return static_cast<std::size_t>(l_hash);
  }
};

namespace detail {
// Traits::hash_type, or void when the kind has none.
template <class Traits, class = void>
struct KeyHashOf {
  typedef void type;
};
template <class Traits>
struct KeyHashOf<Traits, std::void_t<typename Traits::hash_type>> {
  typedef typename Traits::hash_type type;
};

// Keys with their hashes and values, by open addressing over a power-of-two table at most half
// full. Keys are added, never removed.
template <class Key, class Value>
class OpenTable {
 public:
  // The value under the key, or null.
  Value* find(std::size_t p_hash, Key const& p_key) {
    if (a_slots.empty()) return nullptr;
    std::size_t const l_mask = a_slots.size() - 1;
    for (std::size_t l_i = start(p_hash, l_mask); a_slots[l_i].a_used; l_i = (l_i + 1) & l_mask)
      if (a_slots[l_i].a_hash == p_hash && a_slots[l_i].a_key == p_key)
        return &a_slots[l_i].a_value;
    return nullptr;
  }
  // Adds a key that is not in the table; its value.
  Value* add(std::size_t p_hash, Key const& p_key, Value const& p_value) {
    if (2 * (a_count + 1) > a_slots.size()) grow();
    return place(Slot{p_key, p_value, p_hash, true});
  }
  std::size_t size() const { return a_count; }
  void clear() {
    a_slots.clear();
    a_count = 0;
  }

 private:
  struct Slot {
    Key a_key;
    Value a_value;
    std::size_t a_hash;
    bool a_used;
  };

  // The high bits of a multiplicative hash, so that aligned pointers spread too.
  static std::size_t start(std::size_t p_hash, std::size_t p_mask) {
    return static_cast<std::size_t>((std::uint64_t(p_hash) * 0x9E3779B97F4A7C15ull) >> 32) & p_mask;
  }

  void grow() {
    std::vector<Slot> l_old(a_slots.empty() ? 16 : 2 * a_slots.size(),
                            Slot{Key(), Value(), 0, false});
    l_old.swap(a_slots);
    a_count = 0;
    for (Slot& l_slot : l_old)
      if (l_slot.a_used) place(std::move(l_slot));
  }
  Value* place(Slot&& p) {
    std::size_t const l_mask = a_slots.size() - 1;
    std::size_t l_i = start(p.a_hash, l_mask);
    while (a_slots[l_i].a_used) l_i = (l_i + 1) & l_mask;
    a_slots[l_i] = std::move(p);
    ++a_count;
    return &a_slots[l_i].a_value;
  }

  std::vector<Slot> a_slots;
  std::size_t a_count = 0;
};

// The values of an ordered map that only grows, by hashed key, filled as keys are found in it;
// each slot points at its value in the map. A copy starts empty (its pointers would lead into the
// source's map).
template <class Key, class T, class Hash>
class HashedIndex {
 public:
  HashedIndex() = default;
  HashedIndex(HashedIndex const&) {}
  HashedIndex& operator=(HashedIndex const&) {
    a_table.clear();
    return *this;
  }

  T const* find(std::map<Key, T> const& p_map, Key const& p_key) const {
    std::size_t const l_hash = Hash()(p_key);
    if (T const* const* const l_found = a_table.find(l_hash, p_key)) return *l_found;
    auto const l_it = p_map.find(p_key);
    if (l_it == p_map.end()) return nullptr;
    a_table.add(l_hash, l_it->first, &l_it->second);
    return &l_it->second;
  }
  // An entry just added to the map and not yet looked for.
  void added(std::pair<Key const, T> const& p_entry) {
    a_table.add(Hash()(p_entry.first), p_entry.first, &p_entry.second);
  }

 private:
  mutable OpenTable<Key, T const*> a_table;
};

// The items written under hashed keys, each key once.
template <class Key, class T, class Hash>
class HashedRecord {
 public:
  // Records the item under the key unless the key is recorded; second: whether it was.
  std::pair<T const*, bool> try_emplace(Key const& p_key, T const& p_item) {
    std::size_t const l_hash = Hash()(p_key);
    if (T const* const l_found = a_table.find(l_hash, p_key)) return {l_found, false};
    return {a_table.add(l_hash, p_key, p_item), true};
  }
  std::size_t size() const { return a_table.size(); }

 private:
  OpenTable<Key, T> a_table;
};

// Without a hash: the map itself.
template <class Key, class T>
class HashedIndex<Key, T, void> {
 public:
  T const* find(std::map<Key, T> const& p_map, Key const& p_key) const {
    auto const l_it = p_map.find(p_key);
    return l_it == p_map.end() ? nullptr : &l_it->second;
  }
  void added(std::pair<Key const, T> const&) {}
};
}  // namespace detail

template <class T>
class UsedCatalogData {
 public:
  typedef UsedCatalogDataTraits<T> Traits;
  typedef typename Traits::key_type key_type;
  typedef typename Traits::definition_type definition_type;
  typedef typename Traits::different_type different_type;
  typedef typename detail::KeyHashOf<Traits>::type hash_type;  // void: none

  // The record of the whole-model open under way.
  class ReadData {
   public:
    virtual ~ReadData() = default;
    // Items are added, never erased.
    std::map<key_type, T> a_read;
    std::map<key_type, definition_type> a_missing;
    std::map<key_type, different_type> a_different;

    // The item read under the key, or null.
    T const* findRead(key_type const& p_key) const { return a_readIndex.find(a_read, p_key); }
    // Records the item read under the key unless a_read has the key (as a_read.emplace), found
    // from then on without a search of the map.
    void addRead(key_type const& p_key, T const& p_item) {
      auto const l_added = a_read.emplace(p_key, p_item);
      if (l_added.second) a_readIndex.added(*l_added.first);
    }

    // A second record of a key raises the assertion "l_status".
    void addMissing(key_type const& p_key, definition_type const& p_definition) {
      bool const l_status = a_missing.emplace(p_key, p_definition).second;
      TW_ASSERT(l_status);
    }
    void addDifferent(key_type const& p_key, different_type const& p_versions) {
      bool const l_status = a_different.emplace(p_key, p_versions).second;
      TW_ASSERT(l_status);
    }

   private:
    detail::HashedIndex<key_type, T, hash_type> a_readIndex;
  };
  typedef std::conditional_t<std::is_void<hash_type>::value, std::map<key_type, T>,
                             detail::HashedRecord<key_type, T, hash_type>>
      WrittenMap;

  // The reading of a kind found an item whose model version differs from the catalog's.
  struct KeyChanged {
    different_type a_versions;
  };

  // The kind's constants, defined by the kind's library.
  static std::wstring const& ClassString();
  static boost::filesystem::path const& CanonicalPath();
  static boost::filesystem::path& Path();
  static CatalogAccessRight const& AccessRight();
  // The records, empty outside a whole-model open or save.
  static boost::shared_ptr<ReadData>& ReadData_() {
    static boost::shared_ptr<ReadData> s_data;
    return s_data;
  }
  static boost::shared_ptr<WrittenMap>& WrittenData() {
    static boost::shared_ptr<WrittenMap> s_data;
    return s_data;
  }

  // While a whole model is saved: true for the first reference of the key, which is then
  // recorded with the item; false for the others and outside a save.
  static bool FirstWrite(key_type const& p_key, T const& p_item) {
    boost::shared_ptr<WrittenMap> const& l_written = WrittenData();
    if (!l_written) return false;
    return l_written->try_emplace(p_key, p_item).second;
  }

  // Removes from the in-memory catalog every item that the current read record lacks.
  static void KeepOnlyRead();
  // A message about the reading of the model, or nothing.
  static boost::optional<std::wstring> OnBeginReleaseRead(hostkit::Doc& p_doc);
  // The model update of one differing item (kinds whose model update takes the two
  // definitions): the model takes the catalog's version again.
  static void UpdateModel(definition_type const& p_catalogVersion,
                          definition_type const& p_modelVersion, hostkit::Doc& p_doc,
                          std::set<ON_UUID>& p_changedObjects);

  // Kinds whose items are found by key (components): the key of an item (UCDkeyError for a
  // null one), the catalog's item of a key (null when none), and the writing of the model's
  // version of every read item back to the catalog.
  static key_type MakeKey(T const& p_item);
  static T Find(key_type const& p_key);
  static void UpdateCatalog();

  UsedCatalogData() = delete;
};

// The message of an update that failed for some items: the header, then per item "\n\t- " and
// its description, separated by ","; shown with "." appended.
class ItemListMessage {
 public:
  explicit ItemListMessage(std::wstring const& p_classString) {
    a_text << L"The update of the following " << p_classString << L" failed:";
  }
  void add(std::wstring const& p_description) {
    if (a_added) a_text << L",";
    a_added = true;
    a_text << L"\n\t- " << p_description;
  }
  bool empty() const { return !a_added; }
  // The text to show.
  std::wstring text() const { return a_text.str() + L"."; }

 private:
  bool a_added = false;
  std::wostringstream a_text;
};

}  // namespace io

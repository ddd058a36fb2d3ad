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

#include <exception>
#include <map>
#include <set>
#include <sstream>
#include <string>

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

template <class T>
class UsedCatalogData {
 public:
  typedef UsedCatalogDataTraits<T> Traits;
  typedef typename Traits::key_type key_type;
  typedef typename Traits::definition_type definition_type;
  typedef typename Traits::different_type different_type;

  // The record of the whole-model open under way.
  class ReadData {
   public:
    virtual ~ReadData() = default;
    std::map<key_type, T> a_read;
    std::map<key_type, definition_type> a_missing;
    std::map<key_type, different_type> a_different;

    // A second record of a key raises the assertion "l_status".
    void addMissing(key_type const& p_key, definition_type const& p_definition) {
      bool const l_status = a_missing.emplace(p_key, p_definition).second;
      TW_ASSERT(l_status);
    }
    void addDifferent(key_type const& p_key, different_type const& p_versions) {
      bool const l_status = a_different.emplace(p_key, p_versions).second;
      TW_ASSERT(l_status);
    }
  };
  typedef std::map<key_type, T> WrittenMap;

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
    auto const l_it = l_written->lower_bound(p_key);
    if (l_it != l_written->end() && !l_written->key_comp()(p_key, l_it->first)) return false;
    l_written->emplace_hint(l_it, p_key, p_item);
    return true;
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

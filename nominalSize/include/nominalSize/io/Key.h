#pragma once
// nominalSize::io::Key: the file and document record of one size (DN, NPS), with
//   - the nominal-sizes catalog file: Init (read), Save, Backup;
//   - the repairs of definitions that come from a model: fix (an implausible NPS), Recreate (a
//     key from its DN alone);
//   - the text forms of a key: display and option texts in the preferred form, the key list of
//     catalog files (DN15-DN20) and the key reference of an XML element (NPS or DN).
//
// The catalog file:
//   <nominal-sizes>
//     <item NPS="1 1/2" DN="40"/>
//   </nominal-sizes>

#include <exception>
#include <functional>
#include <list>
#include <ostream>
#include <set>
#include <string>

#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>
#include <boost/property_tree/ptree_fwd.hpp>

#include "common/io/Chunk.h"
#include "common/io/UsedCatalogData.h"
#include "nominalSize/Key.h"
#include "nominalSize/io/DN.h"
#include "nominalSize/io/NPS.h"

namespace xml {
class AttributeParser;
}

namespace nominalSize {
namespace io {

struct Key {
  // The size form shown to the designer (stored as an integer).
  enum PreferedDisplay : int { DNdisplay = 0, NPSdisplay = 1 };

  // The failure of loading the catalog file; its message is a_message.
  struct Error : std::exception {
    explicit Error(std::string p_message) : a_message(std::move(p_message)) {}
    std::string a_message;
  };

  nominalSize::DN a_DN;
  nominalSize::NPS a_NPS;

  Key() = default;
  Key(nominalSize::DN const& p_dn, nominalSize::NPS const& p_nps) : a_DN(p_dn), a_NPS(p_nps) {}
  bool operator==(Key const& p) const { return a_DN == p.a_DN && a_NPS == p.a_NPS; }

  // The chunk version of a key in model files.
  static ::io::Version const a_Version;
  // The form of display and option texts; DN at load.
  static PreferedDisplay a_PreferedDisplay;
  // The records whose NPS fix replaced, as they were, in the order of repair.
  static std::list<Key> a_FixedKeys;
  // The keys recreated from a DN alone since the last RecreatedKeys.
  static std::set<nominalSize::Key> a_RecreatedKeys;

  // Catalog file. Init adds one key per item to the registry (it does not empty it first);
  // an unreadable or malformed file (its first line, then the XML layer's reason with file and
  // line), a missing root, an unexpected attribute or element (with its rank under the root),
  // a missing or unexpected field of an item (with the item's rank), a refused DN or NPS text
  // and a size listed twice raise Error, naming the file and the text.
  // The keys of the items before a failure stay registered.
  static void Init();  // at io::UsedCatalogData<nominalSize::Key>::Path()
  static void Init(boost::filesystem::path p_path);
  // Writes every registered key (ascending DN, NPS before DN); the file is replaced only once
  // the new one is complete.
  static void Save();  // at io::UsedCatalogData<nominalSize::Key>::Path()
  static void Save(boost::filesystem::path const& p_path);
  // Saves the registry beside the catalog under <stem>_backup<extension>; returns that path.
  static boost::filesystem::path Backup();

  // Returns the recreated keys and forgets them.
  static std::set<nominalSize::Key> RecreatedKeys();
  // An NPS above 10 times the derived NPS of the DN becomes the derived NPS; the record as it
  // was is appended to a_FixedKeys.
  void fix();
  // The NPS assumed for a DN: trunc(DN x 0.001 x inches per metre x 8 - 0.5) + 1.
  static nominalSize::NPS DerivedNPS(nominalSize::DN const& p_dn);
  // Registers the DN with its derived NPS (the NPS duplicate-key error when taken) and notes
  // it among the recreated keys.
  static nominalSize::Key Recreate(nominalSize::DN const& p_dn);

  // Text forms in the preferred form: DN40, or the inch text with the separator.
  static std::wstring DisplayString(nominalSize::Key const& p, wchar_t p_separator);
  // DisplayString with the separator '_'.
  static std::wstring OptionString(nominalSize::Key const& p);
  // The registered key of an option text (UnknownKey when not registered).
  static nominalSize::Key FromOptionString(std::wstring const& p);

  // Property-tree translator of key lists: "DN15-DN20-DN25" (always the DN form).
  struct ListTranslator {
    typedef std::wstring internal_type;
    typedef std::list<nominalSize::Key> external_type;
    boost::optional<std::list<nominalSize::Key>> get_value(std::wstring const& p) const;
    boost::optional<std::wstring> put_value(std::list<nominalSize::Key> const& p) const;
  };
};

// The key named by exactly one of the attributes "NPS" or "DN" of an element.
struct KeyReference {
  boost::optional<nominalSize::NPS> a_NPS;
  boost::optional<std::wstring> a_DN;  // read in create()

  // Registers the two optional attributes; the caller then parses the element.
  explicit KeyReference(xml::AttributeParser& p_parser);
  // The referenced key: UnknownKey when not registered; xml::ParseError when both or neither
  // attribute is given.
  nominalSize::Key create() const;
};

}  // namespace io

// The display text with the separator ' '.
std::wostream& operator<<(std::wostream& p_stream, Key const& p);

}  // namespace nominalSize

namespace io {
template <>
struct UsedCatalogDataTraits<nominalSize::Key> {
  typedef unsigned int key_type;
  typedef nominalSize::io::Key definition_type;
  typedef std::pair<nominalSize::io::Key, nominalSize::io::Key> different_type;  // catalog, model
  typedef std::hash<unsigned int> hash_type;
};
}  // namespace io

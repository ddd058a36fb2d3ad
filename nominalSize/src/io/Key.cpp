/*
 * Loads the nominal sizes from an XML file, writes them back, and converts keys to and from texts,
 * lists and XML references. Init builds one key per 'item' element, and Save writes the current
 * keys with the same element and attribute names. One display preference decides whether the text
 * of a key shows its DN or its NPS. Two static collections remember keys whose NPS was corrected
 * or derived, until another function takes them out.
 */
#include "nominalSize/io/Key.h"

#include <cmath>
#include <sstream>

#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <boost/regex.hpp>

#include "common/core/TW_error.h"
#include "common/core/Translation.h"
#include "common/core/convert.h"
#include "common/instance/exceptions.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/Builder.h"
#include "common/xml/File.h"
#include "common/xml/ParseError.h"
#include "nominalSize/io/UsedKeys.h"

#define _S(x) L##x

namespace nominalSize {
namespace io {

::io::Version const Key::a_Version(2, 0);
// Governs writing and reading alike, so an option text must be read back under the preference it
// was written with.
Key::PreferedDisplay Key::a_PreferedDisplay = Key::DNdisplay;
// Holds the records as they were before fix() changed them. Used::OnBeginReleaseRead reports and
// clears them.
std::list<Key> Key::a_FixedKeys;
std::set<nominalSize::Key> Key::a_RecreatedKeys;

namespace {

TW_error::TextOf<Key::Error> const g_errorText{
    [](Key::Error const& p) { return widen(p.a_message); }};

typedef boost::property_tree::wptree Tree;
typedef ::io::UsedCatalogData<nominalSize::Key> Used;

// The builder parameter of one item: the attributes "DN" and "NPS", both required.
struct ItemParameter {
  explicit ItemParameter(xml::AttributeParser& p_parser) {
    p_parser.add(L"DN", a_record.a_DN);
    p_parser.add(L"NPS", a_record.a_NPS);
  }
  // Init discards the returned key, so loading relies on the construction itself.
  nominalSize::Key create(Tree&) const { return nominalSize::Key(a_record.a_DN, a_record.a_NPS); }
  Key a_record;
};

// The path of the messages: "." and ".." steps resolved, as narrow text.
std::string messagePath(boost::filesystem::path const& p) {
  return narrow(p.lexically_normal().wstring());
}

}  // namespace

// Used::Path() starts out empty and has to be set before this overload, Save() or Backup() is
// called.
void Key::Init() { Init(Used::Path()); }

void Key::Init(boost::filesystem::path p_path) {
  std::string const l_start = "Unable to load nominal size file '" + messagePath(p_path) + "'";
  std::size_t l_element = 0;
  // Where a content error is: the element's rank under the root, the first 1.
  auto const at = [&l_element] {
    return " (element " + std::to_string(l_element) + " of 'nominal-sizes')";
  };
  // Items are built one after the other, so an error in item 3 is raised when items 1 and 2 have
  // already been built. The handlers at the end turn the remaining reading errors into Error with
  // the common beginning l_start.
  try {
    Tree l_root;
    // Only the reading of the file stands in this inner try, so that a bad path raised while an
    // item is built is not reported as a missing root element.
    try {
      l_root = xml::readFile(p_path, L"nominal-sizes");
    } catch (boost::property_tree::ptree_bad_path const&) {
      throw Error(l_start + ": no element 'nominal-sizes'.");
    }
    for (auto& l_sub : l_root) {
      // A property tree stores the attributes of an element as a child named "<xmlattr>", so
      // attributes of the root turn up in this loop beside the items.
      if (l_sub.first == _S("<xmlattr>"))
        throw Error(l_start + ": unexpected attributes of 'nominal-sizes'.");
      ++l_element;
      if (l_sub.first != _S("item"))
        throw Error(l_start + ": unexpected element '" + narrow(l_sub.first) + "'" + at() + ".");
      // An item may hold nothing but its attribute node; nested elements are refused, not ignored.
      for (auto const& l_child : l_sub.second)
        if (l_child.first != _S("<xmlattr>"))
          throw Error(l_start + ": unexpected element '" + narrow(l_child.first) + "' in 'item'" +
                      at() + ".");
      try {
        xml::build<ItemParameter>(l_sub.second);
      } catch (xml::ParseError const& l_error) {
        throw Error(l_start + ": item " + std::to_string(l_element) + ": " +
                    narrow(l_error.message()));
      } catch (DNparseError const&) {
        throw Error(l_start + ": failed to parse DN value from '" +
                    narrow(l_sub.second.get(Tree::path_type(L"<xmlattr>.DN"), std::wstring())) +
                    "'.");
      }
    }
  } catch (boost::property_tree::xml_parser_error const& l_error) {
    throw Error(l_start + ".\n" + l_error.what());
  } catch (NPSparseError const& l_error) {
    throw Error(l_start + ": failed to parse NPS value from '" + narrow(l_error.a_text) + "'.");
  } catch (instance::indexed_duplicate_key_base const& l_error) {
    throw Error(l_start + ": duplicate size '" + narrow(l_error.text()) + "'.");
  }
}

void Key::Save() { Save(Used::Path()); }

void Key::Save(boost::filesystem::path const& p_path) {
  Tree l_tree;
  std::list<nominalSize::Key> const l_keys = nominalSize::Key::Keys();
  for (nominalSize::Key const& l_key : l_keys) {
    Tree l_item;
    l_item.put(Tree::path_type(L"<xmlattr>.NPS"), l_key.get_NPS());
    l_item.put(Tree::path_type(L"<xmlattr>.DN"), l_key.get_DN());
    // Appends instead of using put, because the items all share one name and put would find the
    // first of them again.
    l_tree.push_back(Tree::value_type(L"item", l_item));
  }
  xml::writeFile(L"nominal-sizes", l_tree, p_path);
}

boost::filesystem::path Key::Backup() {
  boost::filesystem::path const& l_path = Used::Path();
  // Inserts "_backup" before the extension: "nominal-sizes.xml" becomes "nominal-sizes_backup.xml"
  // in the same folder. The backup is written from the keys in memory and is not a copy of the
  // file on disk.
  boost::filesystem::path const l_backup =
      l_path.parent_path() / (l_path.stem().wstring() + L"_backup" + l_path.extension().wstring());
  Save(l_backup);
  return l_backup;
}

std::set<nominalSize::Key> Key::RecreatedKeys() {
  std::set<nominalSize::Key> l_keys;
  // The swap empties the static set, so a recreated key is handed out once and a second call
  // returns only what Recreate has added since.
  l_keys.swap(a_RecreatedKeys);
  return l_keys;
}

void Key::fix() {
  nominalSize::NPS const l_derived = DerivedNPS(a_DN);
  // Corrects only an NPS more than ten times too large. DN 50 derives 16 eighths (NPS 2), so 160
  // eighths stay as they are and 400 eighths (NPS 50) are replaced by 16.
  if (a_NPS.get_val() > 10u * l_derived.get_val()) {
    // Must precede the assignment: the message about fixed values shows the old NPS from this
    // copy.
    a_FixedKeys.push_back(*this);
    a_NPS = l_derived;
  }
}

nominalSize::NPS Key::DerivedNPS(nominalSize::DN const& p_dn) {
  // Millimetres become metres, inches and then eighths of an inch, the unit of NPS. Subtracting
  // 0.5, truncating and adding 1 rounds to the nearest eighth, with halves going up: DN 50 gives
  // 15.748, then 15.248, 15 and 16. The result is at least 1, even for DN 0.
  double const l_x = p_dn.get_val() * 0.001 * 39.37007874015748 * 8 - 0.5;
  return nominalSize::NPS(static_cast<unsigned int>(static_cast<long long>(std::trunc(l_x)) + 1));
}

nominalSize::Key Key::Recreate(nominalSize::DN const& p_dn) {
  // The NPS of this key is a guess from the DN, which is why the key is recorded for
  // RecreatedKeys().
  nominalSize::Key const l_key(p_dn, DerivedNPS(p_dn));
  a_RecreatedKeys.insert(l_key);
  return l_key;
}

// Text forms ----------------------------------------------------------------------------------

std::wstring Key::DisplayString(nominalSize::Key const& p, wchar_t p_separator) {
  // The separator matters only for NPS, where it stands between whole inches and fraction. There
  // is no default case; a value outside the two enumerators ends in TW_FAIL.
  switch (a_PreferedDisplay) {
    case DNdisplay:
      return DN::DisplayString(p.get_DN(), p_separator);
    case NPSdisplay:
      return NPS::DisplayString(p.get_NPS(), p_separator);
  }
  TW_FAIL();
}

// The underscore matches the separator NPS::FromOptionString expects: 12 eighths become "1_1/2"
// and are read back as 12.
std::wstring Key::OptionString(nominalSize::Key const& p) { return DisplayString(p, L'_'); }

nominalSize::Key Key::FromOptionString(std::wstring const& p) {
  switch (a_PreferedDisplay) {
    case DNdisplay:
      return nominalSize::Key::Get_Instance(DN::FromOptionString(p));
    case NPSdisplay:
      return nominalSize::Key::Get_Instance(NPS::FromOptionString(p));
  }
  TW_FAIL();
}

boost::optional<std::list<nominalSize::Key>> Key::ListTranslator::get_value(
    std::wstring const& p) const {
  static boost::wregex const l_separator(L"-");
  std::list<nominalSize::Key> l_keys;
  // An empty text is a valid empty list, not a failed conversion, and is also what put_value
  // writes for one.
  if (p.empty()) return l_keys;
  // The -1 selects the pieces between the hyphens: "DN15-DN50" yields "DN15" and "DN50". The
  // prefix is checked and cut off each piece because DN::Translator accepts digits only.
  boost::wsregex_token_iterator l_it(p.begin(), p.end(), l_separator, -1);
  for (; l_it != boost::wsregex_token_iterator(); ++l_it) {
    std::wstring const l_tmp = *l_it;
    // clang-format off
    TW_ASSERT(l_tmp.substr (0, 2) == _S ("DN"));
    // clang-format on
    nominalSize::DN const l_dn = *DN::Translator().get_value(l_tmp.substr(2));
    l_keys.push_back(nominalSize::Key::Get_Instance(l_dn));
  }
  // A trailing hyphen leaves an empty last piece, which the splitter drops.
  if (p.back() == L'-') {
    std::wstring const l_tmp;
    // clang-format off
    TW_ASSERT(l_tmp.substr (0, 2) == _S ("DN"));
    // clang-format on
  }
  return l_keys;
}

boost::optional<std::wstring> Key::ListTranslator::put_value(
    std::list<nominalSize::Key> const& p) const {
  std::wstring l_text;
  bool l_first = true;
  for (nominalSize::Key const& l_key : p) {
    if (!l_first) l_text += L"-";
    l_first = false;
    l_text += L"DN" + *DN::Translator().put_value(l_key.get_DN());
  }
  return l_text;
}

// Key reference -------------------------------------------------------------------------------

KeyReference::KeyReference(xml::AttributeParser& p_parser) {
  p_parser.add(L"NPS", a_NPS);
  p_parser.add(L"DN", a_DN);
}

nominalSize::Key KeyReference::create() const {
  if (a_NPS) {
    // This lookup runs before the test for a second attribute, so if both are given and the lookup
    // throws, its error wins.
    nominalSize::Key const l_key = nominalSize::Key::Get_Instance(*a_NPS);
    if (a_DN) throw xml::ParseError(L"Both NPS and DN are specified. Only one can be used.");
    return l_key;
  }
  if (a_DN) {
    unsigned int l_dn = 0;
    try {
      // The DN is kept as text until here so that a failed conversion can name both the field and
      // its content. The text is wrapped in a tree node because convert takes one.
      xml::AttributeParser::Item_<unsigned int>::convert(boost::property_tree::wptree(*a_DN), l_dn);
    } catch (boost::property_tree::ptree_bad_data const&) {
      throw xml::ParseError(L"Can not convert '" + *a_DN + L"' of field 'DN' into a whole number.");
    }
    return nominalSize::Key::Get_Instance(nominalSize::DN(l_dn));
  }
  throw xml::ParseError(L"At least NPS or DN must be specified.");
}

}  // namespace io

std::wostream& operator<<(std::wostream& p_stream, Key const& p) {
  return p_stream << io::Key::DisplayString(p, L' ');
}

}  // namespace nominalSize

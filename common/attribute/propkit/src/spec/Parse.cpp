/*
 * Loads an attribute specification from XML and creates what it declares. The Parse constructor
 * asks Guard whether loading is allowed, finds the path, reads the tree and hands it to a Loader,
 * which expands "common" elements through Children and dispatches each child by element name.
 * Includes re-enter processFile on the same Loader, so nested files share its stack of open files
 * and its record of duplicates. Content errors gather element names as context on their way out
 * and become a Parse::Error at the top. Guard is marked loaded only after everything has
 * succeeded.
 */
#include "attribute/sdk/spec/Parse.h"

#include <algorithm>
#include <cwctype>
#include <list>
#include <map>
#include <vector>

#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <platform/ui/file_dialog.h>

#include "../KeepAlive.h"
#include "attribute/sdk/Category.h"
#include "attribute/sdk/Enumeration.h"
#include "attribute/sdk/RelocatedAttribute.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "attribute/sdk/io/Attribute.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/instance/exceptions.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/Builder.h"
#include "common/xml/File.h"
#include "common/xml/ParseError.h"

namespace attribute {
namespace sdk {
namespace spec {

namespace fs = boost::filesystem;
typedef boost::property_tree::wptree Tree;

// Shared by all callers: state 1 means a dependency was declared, 2 and 3 that a specification has
// been loaded, after such a declaration or without one.
Parse::Guard Parse::a_Guard;
fs::path Parse::a_FilePath;
const std::wstring Parse::a_AttributeString = L"attribute";

namespace {

std::wstring const l_alreadyLoaded = L"A specification has already been loaded for extra fields.";
std::wstring const l_rootName = L"attribute-specification";
// Key under which Boost's XML reader stores an element's attributes as a child node.
std::wstring const l_attributes = L"<xmlattr>";

// Project declarations read and not yet created, by name.
std::map<std::wstring, io::Attribute> a_ProjectDeclarations;

// A document element other than "attribute-specification".
struct MissingRoot {};

// The path as a stream writes it: double quotes, '&' before '"' and '&'.
std::wstring quotedPath(fs::path const& p) {
  // For example a"b&c becomes "a&"b&&c", which pathToken reads back unchanged.
  std::wstring l_text = L"\"";
  for (wchar_t const l_c : p.wstring()) {
    if (l_c == L'"' || l_c == L'&') l_text += L'&';
    l_text += l_c;
  }
  return l_text + L"\"";
}

// One path token: a quoted text (with '&' escapes) or a text without blanks; blanks may
// surround it. Anything else is the property tree's conversion error. A "\" is a separator.
fs::path pathToken(std::wstring const& p_text) {
  std::wstring l_token;
  std::size_t l_pos = 0;
  auto const l_blank = [&p_text](std::size_t p) { return std::iswspace(p_text[p]) != 0; };
  while (l_pos < p_text.size() && l_blank(l_pos)) ++l_pos;
  bool l_good = true;
  if (l_pos < p_text.size() && p_text[l_pos] == L'"') {
    ++l_pos;
    bool l_closed = false;
    while (l_pos < p_text.size()) {
      wchar_t l_c = p_text[l_pos++];
      // An escape takes the next character literally, so &" does not close the quote. A '&' in
      // last place is kept as it is, but the quote is then unclosed and the token is rejected.
      if (l_c == L'&' && l_pos < p_text.size()) {
        l_c = p_text[l_pos++];
      } else if (l_c == L'"') {
        l_closed = true;
        break;
      }
      l_token += l_c;
    }
    l_good = l_closed;
  } else {
    while (l_pos < p_text.size() && !l_blank(l_pos)) l_token += p_text[l_pos++];
  }
  while (l_pos < p_text.size() && l_blank(l_pos)) ++l_pos;
  // Text left over after the token also fails: a b stops at the blank with b unread, whereas empty
  // text passes and gives an empty path.
  if (!l_good || l_pos != p_text.size())
    throw boost::property_tree::ptree_bad_data("conversion of data to type \"path\" failed",
                                               p_text);
  std::replace(l_token.begin(), l_token.end(), L'\\', L'/');
  return fs::path(l_token);
}

Tree readSpecification(fs::path const& p_file) {
  try {
    return xml::readFile(p_file, l_rootName);
  } catch (boost::property_tree::ptree_bad_path const&) {
    throw MissingRoot();
  }
}

// The children an element stands for, in document order: a "common" child stands for its own
// children (a "common" among them in turn), which take its XML attributes as defaults. An
// "attribute" declaration reads the defaults where they are, beside its own attributes; any
// other child is given a copy of them.
class Children {
 public:
  // Both pointers lead into the tree passed to Children, which must outlive the list and keep
  // these entries in place.
  struct Child {
    Tree::value_type* entry;
    Tree const* defaults;  // null: none
  };

  explicit Children(Tree& p_parent) { add(p_parent, nullptr, nullptr); }

  std::vector<Child> const& list() const { return a_children; }

 private:
  // Recurses through addCommon, so the list stays flat and in document order. p_skipped is
  // compared by address and leaves out the "<xmlattr>" entry of the common element being expanded.
  void add(Tree& p_parent, Tree::value_type const* p_skipped, Tree const* p_defaults) {
    for (auto& l_entry : p_parent) {
      if (&l_entry == p_skipped) continue;
      if (l_entry.first == L"common")
        addCommon(l_entry.second);
      else
        a_children.push_back(
            {&l_entry, l_entry.first == Parse::a_AttributeString ? p_defaults : nullptr});
    }
  }

  void addCommon(Tree& l_commonTree) {
    auto const l_attrIt = l_commonTree.find(l_attributes);
    TW_ASSERT(l_attrIt != l_commonTree.not_found());
    Tree const& l_defaults = l_attrIt->second;
    // find() gives a lookup iterator; to_iterator turns it into the position among the children,
    // whose address add() can compare.
    Tree::value_type const* const l_attrEntry = &*l_commonTree.to_iterator(l_attrIt);
    // Must run before add(): a nested common has then taken over the outer defaults by the time
    // its own are handed on. With a="1" outside and b="2" inside, a declaration in the inner
    // element gets a pointer to both.
    for (auto& l_child : l_commonTree)
      if (&l_child != l_attrEntry && l_child.first != Parse::a_AttributeString)
        xml::addDefaultAttributes(l_child.second, l_defaults);
    add(l_commonTree, l_attrEntry, &l_defaults);
  }

  std::vector<Child> a_children;
};

void addNodeContext(xml::ParseError& p_error, std::wstring const& p_name) {
  xml::ParseError::addContext(p_error, xml::ParseError::Node, p_name);
}

// A name a registry already holds (a type, an enumeration, a population) is a content error
// of the element that declares it.
xml::ParseError takenName(instance::indexed_duplicate_key_base const& p_error,
                          std::wstring const& p_element) {
  xml::ParseError l_error(L"The name '" + p_error.text() + L"' is already taken.");
  addNodeContext(l_error, p_element);
  return l_error;
}

class Loader {
 public:
  explicit Loader(boost::optional<DuplicateAttribute>& p_duplicates) : a_duplicates(p_duplicates) {}

  // The children of a document element (common elements expanded first).
  void processFile(Tree& p_root, fs::path const& p_file) {
    // Pushed before any child is handled, so that a file including itself is caught. An exception
    // skips the pop below, but the Loader, a temporary of the Parse constructor, ends with it.
    a_reading.push_back(canonical(p_file));
    Children const l_children(p_root);
    for (Children::Child const& l_child : l_children.list()) {
      try {
        processChild(*l_child.entry, l_child.defaults, p_file);
      } catch (xml::ParseError& l_error) {
        addNodeContext(l_error, l_child.entry->first);
        // Rethrows the same object, caught by reference, so the context just added travels on.
        throw;
      } catch (instance::indexed_duplicate_key_base const& l_error) {
        throw takenName(l_error, l_child.entry->first);
      }
    }
    a_reading.pop_back();
  }

 private:
  static fs::path canonical(fs::path const& p) {
    // Resolving links and dots makes two spellings of one file compare equal in a_reading; if that
    // fails, the plain absolute path is used.
    boost::system::error_code l_error;
    fs::path l_path = fs::weakly_canonical(fs::absolute(p), l_error);
    return l_error ? fs::absolute(p) : l_path;
  }

  void declare(Population* p_population, Tree& p, Tree const* p_defaults) {
    // A duplicate does not stop the load; it is merged into the caller's record and the next
    // declaration follows.
    try {
      io::declareAttribute(p_population, p, p_defaults);
    } catch (DuplicateAttribute const& l_duplicate) {
      DuplicateAttribute::Merge(a_duplicates, l_duplicate);
    }
  }

  void processChild(Tree::value_type& p_child, Tree const* p_defaults, fs::path const& p_file) {
    std::wstring const& l_name = p_child.first;
    Tree& l_tree = p_child.second;
    // Only attribute declarations use p_defaults; for the other kinds it is null because Children
    // has already copied the defaults into them.
    if (l_name == Parse::a_AttributeString)
      declare(GlobalPopulation::Get_Instance(), l_tree, p_defaults);
    else if (l_name == L"population")
      processPopulation(l_tree);
    else if (l_name == L"enum")
      processEnum(l_tree);
    else if (l_name == L"include")
      processInclude(l_tree, p_file);
    else if (l_name == L"project")
      processProject(l_tree);
    else if (l_name == L"category")
      processCategory(l_tree);
    else
      throw xml::ParseError(L"Unexpected node.");
  }

  void processPopulation(Tree& p) {
    std::wstring l_class;
    xml::AttributeParser l_parser;
    l_parser.add(L"class", l_class);
    // parse() takes the XML attributes out of p, so it has to precede Children, which would
    // otherwise list "<xmlattr>" as a child.
    l_parser.parse(p);
    auto const& l_populations = UdPopulation_Base::UdRegistry::Get_Instances();
    auto const l_it = l_populations.find(l_class);
    if (l_it == l_populations.end()) throw Parse::Error(L"Unknown attribute class : " + l_class);
    Population* const l_population = l_it->second;
    Children const l_children(p);
    for (Children::Child const& l_child : l_children.list()) {
      try {
        // Only attribute declarations may stand in a population. TW_Exception matches none of the
        // handlers on the way, so it leaves Parse without element context.
        if (l_child.entry->first != Parse::a_AttributeString) TW_FAIL();
        declare(l_population, l_child.entry->second, l_child.defaults);
      } catch (xml::ParseError& l_error) {
        addNodeContext(l_error, l_child.entry->first);
        throw;
      } catch (instance::indexed_duplicate_key_base const& l_error) {
        throw takenName(l_error, l_child.entry->first);
      }
    }
  }

  void processEnum(Tree& p) {
    std::wstring l_enumName;
    xml::AttributeParser l_parser;
    l_parser.add(L"name", l_enumName);
    l_parser.parse(p);
    Enumeration::Literals l_literals;
    // Literals are consumed from the front, which keeps document order; l refers to the front
    // entry and must be read before pop_front destroys it. Common elements are not expanded here.
    while (!p.empty()) {
      Tree::value_type& l = p.front();
      // The check as the enumeration reader has always worded it.
      if (l.first != L"literal")
        throw TW_error::TW_Exception(L"l.first == _S (\"literal\")", TW_WIDEN(__FILE__), __LINE__);
      l_literals.push_back(readLiteral(l.second));
      p.pop_front();
    }
    detail::keepAlive(new Enumeration(l_enumName, l_literals));
  }

  static std::wstring readLiteral(Tree& p) {
    std::wstring l_value;
    xml::AttributeParser l_parser;
    l_parser.add(L"value", l_value);
    l_parser.parse(p);
    // Parsing has removed the attributes, so anything left is a nested element, which a literal
    // may not have.
    TW_ASSERT(p.empty());
    return l_value;
  }

  void processInclude(Tree& p, fs::path const& p_file) {
    std::wstring l_text;
    {
      xml::AttributeParser l_parser;
      l_parser.add(L"path", l_text);
      l_parser.parse(p);
      TW_ASSERT(p.empty());
    }
    fs::path l_path = pathToken(l_text);
    fs::path const l_folder = p_file.parent_path();
    absolutePath(l_path, l_folder);
    fs::path const l_canonical = canonical(l_path);
    // Only files still open count. If A includes B and B includes A, a_reading holds A and B and
    // the second A is refused; a file included twice in a row was popped in between and is read
    // again.
    if (std::find(a_reading.begin(), a_reading.end(), l_canonical) != a_reading.end())
      throw xml::ParseError(L"The included file " + quotedPath(l_path) +
                            L" leads back to a file that is being read.");
    Tree l_root = readSpecification(l_path);
    processFile(l_root, l_path);
  }

  void processProject(Tree& p) {
    // Empties the shared map on every exit, also when an exception leaves, so no declaration
    // carries over to the next project element.
    struct Clear {
      ~Clear() { a_ProjectDeclarations.clear(); }
    } l_clear;
    for (auto& l_child : p) {
      try {
        if (l_child.first != Parse::a_AttributeString) TW_FAIL();
        io::Attribute l_declaration = io::readAttribute(l_child.second);
        // The name is copied before the declaration is moved; emplace keeps the first declaration
        // when a name is repeated.
        std::wstring const l_key = l_declaration.get_name();
        a_ProjectDeclarations.emplace(l_key, std::move(l_declaration));
      } catch (xml::ParseError& l_error) {
        addNodeContext(l_error, l_child.first);
        throw;
      }
    }
    // Attributes are created only after the whole element has been read, in name order rather than
    // document order.
    for (auto const& l_entry : a_ProjectDeclarations) {
      io::Attribute const& p_attr = l_entry.second;
      Type const* l_type = nullptr;
      if (p_attr.get_type()) {
        l_type = *p_attr.get_type();
      } else {
        Type::Init();
        l_type = Type::Default();
      }
      try {
        RelocatedAttribute<Project>* const l_attribute =
            new RelocatedAttribute<Project>(p_attr.get_name(), GlobalPopulation::Get_Instance(),
                                            l_type, p_attr.get_default(), p_attr.get_writable());
        detail::keepAlive(l_attribute);
        if (p_attr.get_stereotype()) {
          auto const& l_stereotypes = Stereotype::Registry::Get_Instances();
          auto const l_it = l_stereotypes.find(*p_attr.get_stereotype());
          if (l_it == l_stereotypes.end())
            throw xml::ParseError(L"Unknown stereotype: '" + *p_attr.get_stereotype() + L"'");
          l_attribute->set_stereotype(l_it->second);
        }
        // A project declaration may carry neither a description nor a formula.
        TW_ASSERT(!p_attr.get_description());
        TW_ASSERT(!p_attr.get_formula());
      } catch (DuplicateAttribute const& l_duplicate) {
        DuplicateAttribute::Merge(a_duplicates, l_duplicate);
      }
    }
  }

  void processCategory(Tree& p) {
    io::CategoryDeclaration const l_declaration = io::readCategory(p);
    auto const& l_categories = Category::Registry::Get_Instances();
    auto const l_it = l_categories.find(l_declaration.name);
    // An existing category is reused, so a later element for the same name overrides the
    // visibility set before.
    Category* const l_category =
        l_it == l_categories.end() ? Category::Get(l_declaration.name) : l_it->second;
    l_category->set_visible(l_declaration.visible);
  }

  boost::optional<DuplicateAttribute>& a_duplicates;
  // The canonical paths of the files being read, outermost first.
  std::vector<fs::path> a_reading;
};

}  // namespace

void Parse::Guard::declareDependency() {
  if (a_state >= 2) throw Error(l_alreadyLoaded);
  a_state = 1;
}

void Parse::Guard::canLoad(bool p_interactive) const {
  if (a_state >= 2) throw Error(l_alreadyLoaded);
  // An undeclared load is allowed only when the user picks the file.
  if (a_state == 0 && !p_interactive)
    throw Error(
        L"A plug-in is trying to load a specification for extra fields.\n\n"
        L"The dependency should have been declared.");
}

void Parse::Guard::load(bool p_interactive) {
  canLoad(p_interactive);
  // canLoad has ruled out 2 and 3, so 0 becomes 3 and 1 becomes 2; either value blocks every later
  // load.
  a_state = a_state == 0 ? 3 : 2;
}

void Parse::DeclareDependency() { a_Guard.declareDependency(); }

boost::optional<fs::path> Parse::AskPath() {
  CRhinoUiFileDialog l_dialog(TRUE, L"xml", L"attributes-specification.xml", OFN_FILEMUSTEXIST,
                              L"(*.xml)|*.xml");
  if (l_dialog.DoModal() != IDOK) return boost::none;
  return fs::path(narrow(l_dialog.GetPathName().Std()));
}

Parse::Parse(boost::optional<DuplicateAttribute>& p_duplicates,
             boost::optional<fs::path> const& p_path) {
  bool const l_interactive = !p_path;
  // Checked before the dialog opens, so the user is not asked for a file that would be refused.
  a_Guard.canLoad(l_interactive);
  boost::optional<fs::path> const l_path = l_interactive ? AskPath() : p_path;
  // The dialog was cancelled; the guard is left untouched, so a later attempt is still possible.
  if (!l_path) return;
  std::wstring const l_shown = l_path->wstring();
  try {
    Tree l_root = readSpecification(*l_path);
    Loader(p_duplicates).processFile(l_root, *l_path);
  } catch (boost::property_tree::xml_parser_error const& l_error) {
    throw Error(L"Unable to load attributes specification file '" + l_shown + L"'.\n\n" +
                widen(l_error.what()));
  } catch (MissingRoot const&) {
    throw Error(L"Unable to load attributes specification file '" + l_shown + L"'.\n\n" +
                L"No such node (" + l_rootName + L")");
  } catch (xml::ParseError const& l_error) {
    throw Error(L"Error when loading attributes specification file '" + l_shown + L"'.\n\n" +
                L"In context : " + xml::ParseError::context(l_error) + L"\n" + l_error.message());
  }
  // Reached only when nothing was thrown; after a failed load the state is unchanged and another
  // may be tried.
  a_Guard.load(l_interactive);
}

}  // namespace spec
}  // namespace sdk
}  // namespace attribute

namespace io {
template <>
char const* const Configurable<attribute::sdk::spec::Parse>::a_OptionID =
    "attribute-specification-file";
template <>
char const* const Configurable<attribute::sdk::spec::Parse>::a_OptionDescription =
    "Attribute specification file path";
template <>
boost::filesystem::path& Configurable<attribute::sdk::spec::Parse>::Path() {
  // Returned as a mutable reference, so a caller can set a_FilePath through it.
  return attribute::sdk::spec::Parse::a_FilePath;
}
}  // namespace io

// The pipe-classes file: reading every element kind, and the flat writer.
#include <exception>
#include <map>
#include <string>
#include <vector>

#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "attribute/sdk/Errors.h"
#include "attribute/sdk/RelocatedAttribute.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/instance/exceptions.h"
#include "common/units/Quantity.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/Builder.h"
#include "common/xml/File.h"
#include "common/xml/ParseError.h"
#include "nominalSize/io/Key.h"
#include "nominalSize/io/NPS.h"
#include "pipe/io/Pipe.h"
#include "src/ElementAttributes.h"
#include "tracekit/File.h"

namespace pipingStandard {
namespace pipe {
namespace io {

namespace {

namespace fs = boost::filesystem;

// Name of the root element, used for both reading and writing.
std::wstring const g_root = L"pipe-classes";

// Runs a step of the reader on an element; a content error coming out of it gets the entry on
// its context, and the element's line unless it has one. An assertion failure becomes a content
// error with the assertion's text, so that it too is reported with the file and the elements it
// came from.
template <class F>
void inContext(int p_kind, std::wstring const& p_name, Tree const& p_element, F const& p_step) {
  // Two levels are needed because a handler cannot catch what another handler of the same try
  // block throws. The inner one turns the other error types into ParseError, and the outer one
  // then treats all of them alike. Nested calls add their entries from the inside out: first the
  // item or class, then the file, then the element that included it.
  try {
    try {
      p_step();
    } catch (TW_error::TW_Exception const& l_error) {
      throw xml::ParseError(l_error.message());
    } catch (xml::BadValue const& l_error) {
      xml::ParseError l_content(l_error.message());
      // A bad value may know its own file and line. They are set before placeAt() runs, so the
      // position of the element does not replace them.
      l_content.place(l_error.a_file, l_error.a_line);
      throw l_content;
    }
  } catch (xml::ParseError& l_error) {
    xml::placeAt(l_error, p_element);
    xml::ParseError::addContext(l_error, p_kind, p_name);
    // Rethrows the same object, which was caught by reference, so the added context goes with it.
    throw;
  }
}

// Walks the elements and creates the classes as it goes. category() and include() call element()
// again for their children, so both can be nested to any depth. The base path passed along is the
// folder of the file in which an element stands.
class Reader {
 public:
  explicit Reader(fs::path const& p_top) { a_open.push_back(canonical(p_top)); }

  // One element of the root, of a category or of an included file.
  void element(Tree::value_type& p_element, fs::path const& p_base) {
    std::wstring const& l_name = p_element.first;
    Tree& l_tree = p_element.second;
    if (l_name == L"pipe-class") {
      pipeClass(l_tree, p_base);
    } else if (l_name == L"category") {
      category(l_tree, p_base);
    } else if (l_name == L"include") {
      include(l_tree, p_base);
    } else if (l_name == L"attribute") {
      attribute::sdk::io::Attribute l_declaration = xml::buildAttribute(l_tree);
      tw::detail::checkRelocatable(l_declaration);
      // The name is copied out first, because the declaration is moved in the same call that needs
      // the name as key.
      std::wstring const l_declared = l_declaration.get_name();
      pendingAttributes().emplace(l_declared, std::move(l_declaration));
    } else {
      throw xml::errorAt(l_tree, L"Unexpected node '" + l_name + L"'.");
    }
  }

 private:
  // Resolves links and dots, so that two spellings of one file compare equal. fs::canonical()
  // fails for a file that does not exist; the absolute path then stands in, and the missing file
  // is reported when it is read.
  static fs::path canonical(fs::path const& p) {
    boost::system::error_code l_error;
    fs::path const l_path = fs::canonical(p, l_error);
    return l_error ? fs::absolute(p) : l_path;
  }

  // Passes its name and its other attributes down to its children and then reads them as ordinary
  // elements. Inside a category steel, a class thin becomes steel/thin and a child without a name
  // becomes steel. Nested categories add up, since the inner one has already received the longer
  // name: a, b and c give a/b/c.
  void category(Tree& p_tree, fs::path const& p_base) {
    std::wstring l_name;
    std::map<std::wstring, std::wstring> l_others;
    xml::AttributeParser l_parser;
    l_parser.add(L"name", l_name);
    l_parser.parseWithOthers(p_tree, l_others);
    for (Tree::value_type& l_child : p_tree) {
      // property_tree keeps the attributes of an element in a child of this name, which is not an
      // element of the file.
      if (l_child.first == L"<xmlattr>") continue;
      boost::optional<std::wstring> const l_own = xml::takeAttribute(l_child.second, L"name");
      xml::putAttribute(l_child.second, L"name", l_own ? l_name + L"/" + *l_own : l_name);
      // A child's own attribute wins over that of the category. The separator 0x1F replaces the
      // usual dot of property_tree paths, so an attribute name with a dot in it is taken whole.
      for (auto const& l_other : l_others)
        if (!l_child.second.get_child_optional(Tree::path_type(L"<xmlattr>", L'\x1F') /
                                               Tree::path_type(l_other.first, L'\x1F')))
          xml::putAttribute(l_child.second, l_other.first, l_other.second);
      inContext(xml::ParseError::Node, l_child.first, l_child.second,
                [&] { element(l_child, p_base); });
    }
    // Gives back the memory of the subtree, whose content has been used by now.
    p_tree = Tree();
  }

  // Reads another file in place of the element. Its errors get the file as context and then, on
  // the way out, the elements that led to it.
  void include(Tree& p_tree, fs::path const& p_base) {
    fs::path const l_path = xml::buildPath(p_tree, p_base);
    std::wstring const l_text = l_path.wstring();
    fs::path const l_canonical = canonical(l_path);
    // Compares with the files being read at this moment, not with all files read so far. A file
    // that includes itself through another one is refused, while one included twice in a row
    // passes this test.
    for (fs::path const& l_open : a_open)
      if (l_open == l_canonical) {
        xml::ParseError l_error(L"The included file '" + l_text +
                                L"' leads back to a file that is being read.");
        // Added by hand, since the inContext() call for this file comes further down.
        xml::ParseError::addContext(l_error, xml::ParseError::File, l_text);
        throw l_error;
      }
    traceFile() << L"Trying to load '" << l_text << L"'.\n";
    xml::Lines l_lines(l_text);
    Tree l_document;
    try {
      xml::readFile(l_document, l_path, L"", &l_lines);
    } catch (boost::property_tree::xml_parser_error const& l_cause) {
      // Turned into a content error so that the including elements can add their context. For the
      // top file, loadPipeClassesFile() handles the parser's error directly.
      xml::ParseError l_error(L"Unable to load pipe class file '" + l_text + L"'.\n" +
                              widen(l_cause.what()));
      xml::ParseError::addContext(l_error, xml::ParseError::File, l_text);
      throw l_error;
    }
    traceFile() << L"'" << l_text << L"' successfully read.\n";
    a_open.push_back(l_canonical);
    inContext(xml::ParseError::File, l_text, l_document, [&] {
      // Paths inside the included file count from its own folder, not from that of the file that
      // includes it.
      for (Tree::value_type& l_child : l_document)
        inContext(xml::ParseError::Node, l_child.first, l_child.second,
                  [&] { element(l_child, l_path.parent_path()); });
    });
    // An exception skips this line, but it also ends the whole load, and the Reader with it.
    a_open.pop_back();
    traceFile() << L"'" << l_text << L"' successfully loaded.\n";
  }

  void pipeClass(Tree& p_tree, fs::path const& p_base) {
    std::wstring l_id;
    xml::AttributeParser l_parser;
    l_parser.add(L"name", l_id);
    Units const l_units(l_parser);
    l_parser.parse(p_tree);
    Class* l_class = nullptr;
    try {
      // The class is created before its children are read, because item() and importCsv() add
      // their pipes to it. A duplicate name becomes a content error, so that it is reported with
      // its place in the file.
      l_class = new Class(l_id);
    } catch (instance::indexed_duplicate_key_base const&) {
      throw xml::ParseError(L"The pipe class '" + l_id + L"' is already defined.");
    }
    for (Tree::value_type& l_child : p_tree) {
      if (l_child.first == L"item") {
        // Called without inContext(), as item() places its errors itself. The context of such an
        // error therefore names the class and not the item.
        item(l_class, l_child.second, l_units);
      } else if (l_child.first == L"import-csv") {
        inContext(xml::ParseError::Node, L"import-csv", l_child.second,
                  [&] { importCsv(l_child.second, p_base, l_units, l_class); });
      } else {
        throw xml::errorAt(l_child.second, L"Unexpected node '" + l_child.first + L"'.");
      }
    }
    p_tree = Tree();
  }

  // Adds one size to the class. The inner block turns the failures of keys, lengths and NPS values
  // into content errors that quote the faulty text, and the outer one gives them the line of the
  // item.
  static void item(Class* p_class, Tree& p_tree, Units const& p_units) {
    try {
      try {
        Pipe const l_record(p_class, p_tree, p_units);
        // Tested first because Class::add() answers a duplicate with a failed assertion, which
        // would not name the size.
        if (p_class->has(l_record.a_key))
          throw xml::ParseError(L"The size '" +
                                nominalSize::io::Key::DisplayString(l_record.a_key, L' ') +
                                L"' is given twice.");
        // add() returns the stored pipe, so the attribute values go to the one in the class and
        // not to a copy.
        p_class->add(l_record.a_key, l_record.a_diameter).set_attributeValues(l_record.a_values);
      } catch (nominalSize::Key::UnknownKey const& l_error) {
        throw xml::ParseError(L"Unknown key '" + l_error.a_text + L"'.");
      } catch (units::QuantityParsingFailure const& l_error) {
        throw xml::ParseError(L"Can not convert '" + l_error.a_text + L"' into a length.");
      } catch (nominalSize::io::NPSparseError const& l_error) {
        throw xml::ParseError(L"Can not convert '" + l_error.a_text + L"' into an NPS.");
      }
    } catch (xml::ParseError& l_error) {
      xml::placeAt(l_error, p_tree);
      throw;
    }
  }

  // Files being read, from the top file to the innermost include. include() searches it for
  // circles.
  std::vector<fs::path> a_open;
};

}  // namespace

// Loads a file with all it includes, and reports parser errors, a missing root and content errors
// alike as LoadingError. The classes are registered as they are read, and the default class is
// chosen after that.
void loadPipeClassesFile(fs::path const& p_path) {
  std::wstring const l_text = p_path.wstring();
  traceFile() << L"Trying to load '" << l_text << L"'.\n";
  xml::Lines l_lines(l_text);
  Tree l_root;
  try {
    // If the file has no such root element, this ends in ptree_bad_path, which is handled below.
    xml::readFile(l_root, p_path, g_root, &l_lines);
    traceFile() << L"'" << l_text << L"' successfully read.\n";
    Reader l_reader(p_path);
    // Each child gets two contexts, the root outside and the element itself inside, so an error
    // lists both.
    for (Tree::value_type& l_child : l_root)
      inContext(xml::ParseError::Node, g_root, l_root, [&] {
        inContext(xml::ParseError::Node, l_child.first, l_child.second,
                  [&] { l_reader.element(l_child, p_path.parent_path()); });
      });
  } catch (boost::property_tree::xml_parser_error const& l_cause) {
    throw attribute::sdk::io::LoadingError{L"Unable to load pipe class file '" + l_text + L"'.\n" +
                                           widen(l_cause.what())};
  } catch (boost::property_tree::ptree_bad_path const&) {
    throw attribute::sdk::io::LoadingError{L"Unable to load pipe class file '" + l_text +
                                           L"': it has no element '" + g_root + L"'."};
  } catch (xml::ParseError const& l_error) {
    // The first text is the full report with the context and the file, the second the bare reason.
    throw attribute::sdk::io::LoadingError{xml::ParseError::report(l_error, l_text),
                                           l_error.reason()};
  }
  traceFile() << L"'" << l_text << L"' successfully loaded.\n";
  Class::Registry::Map const& l_classes = Class::Registry::Get_Instances();
  // The first entry of the registry becomes the default, which need not be the first class in the
  // file. Without classes the default is left alone.
  if (!l_classes.empty()) Class::Set_Default(l_classes.begin()->second);
}

// Writes what is registered, not the structure of the files it came from: categories, includes and
// CSV imports are resolved into plain classes. A class from nested categories is written under its
// full name, such as a/b/c, and reads back the same since no category surrounds it.
void writePipeClassesFile(fs::path const& p_path) {
  typedef attribute::sdk::RelocatedAttribute<pipingStandard::pipe::Pipe> PipeAttribute;
  Tree l_root;
  for (auto const& l_entry : PipeAttribute::Registry::Get_Instances())
    l_root.add_child(L"attribute", attribute::sdk::io::Attribute(*l_entry.second).toTree());
  for (auto const& l_entry : Class::Registry::Get_Instances()) {
    Tree& l_class = l_root.add_child(L"pipe-class", Tree());
    xml::putAttribute(l_class, L"name", l_entry.first);
    // Pipe here is the record type of this namespace, which turns a pipe of the class into an item
    // element.
    for (auto const& l_pipe : l_entry.second->pipes())
      l_class.add_child(L"item", Pipe(l_pipe.second).toTree());
  }
  xml::writeFile(g_root, l_root, p_path);
}

}  // namespace io
}  // namespace pipe
}  // namespace pipingStandard

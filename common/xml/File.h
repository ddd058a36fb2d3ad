#pragma once
// Reading and writing whole XML files as wide property trees (an element's attributes are the
// children of its child "<xmlattr>", its text is the node's data). Files are UTF-8.
//
// Failures: an unreadable file gives the XML parser error "read error"; malformed XML the parser
// error with its line; a missing root element the property tree's bad-path error; a file that
// cannot be written the XML error "write error"; a parent folder that cannot be created the
// file-system error. A failed write leaves the previous file as it was.

#include <ios>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "common/io/utf8.h"

namespace xml {

using Tree = boost::property_tree::wptree;

namespace detail {
inline void parseText(Tree& p_out, std::wstring const& p_text, std::wstring const& p_root) {
  std::wstring l_unix;
  l_unix.reserve(p_text.size());
  for (std::size_t l_i = 0; l_i < p_text.size(); ++l_i) {
    if (p_text[l_i] == L'\r' && l_i + 1 < p_text.size() && p_text[l_i + 1] == L'\n') continue;
    l_unix += p_text[l_i];
  }
  std::wistringstream l_in(l_unix);
  Tree l_document;
  boost::property_tree::read_xml(l_in, l_document, boost::property_tree::xml_parser::no_comments);
  p_out = l_document.get_child(Tree::path_type(p_root, L'.'));
}
}  // namespace detail

// Parses the whole stream (comments dropped) and copies into p_out the subtree at the root name
// (a "."-separated path). Windows line ends (CR LF) read as LF.
inline void readStream(Tree& p_out, std::wistream& p_stream, std::wstring const& p_root) {
  if (!p_stream) {
    Tree l_document;
    boost::property_tree::read_xml(p_stream, l_document,
                                   boost::property_tree::xml_parser::no_comments);
  }
  std::wstring const l_text{std::istreambuf_iterator<wchar_t>(p_stream),
                            std::istreambuf_iterator<wchar_t>()};
  if (p_stream.bad()) throw boost::property_tree::xml_parser_error("read error", "", 0);
  detail::parseText(p_out, l_text, p_root);
}

// The file's bytes must be UTF-8 text (a byte-order mark is skipped): otherwise the XML parser
// error "read error: not UTF-8 text at byte N".
inline void readFile(Tree& p_out, boost::filesystem::path const& p_file,
                     std::wstring const& p_root) {
  boost::filesystem::ifstream l_stream(p_file, std::ios_base::in | std::ios_base::binary);
  if (!l_stream.is_open()) throw boost::property_tree::xml_parser_error("read error", "", 0);
  std::string const l_bytes{std::istreambuf_iterator<char>(l_stream),
                            std::istreambuf_iterator<char>()};
  if (l_stream.bad()) throw boost::property_tree::xml_parser_error("read error", "", 0);
  std::wstring l_text;
  std::size_t l_bad = 0;
  if (!io::decodeUtf8(l_bytes, l_text, l_bad))
    throw boost::property_tree::xml_parser_error(
        "read error: not UTF-8 text at byte " + std::to_string(l_bad), p_file.string(), 0);
  detail::parseText(p_out, l_text, p_root);
}

inline Tree readFile(boost::filesystem::path const& p_file, std::wstring const& p_root) {
  Tree l_tree;
  readFile(l_tree, p_file, p_root);
  return l_tree;
}

// Writes the tree as the only element, named p_root, of a document declaring "utf-8", indented
// by two blanks per level.
inline void writeStream(std::wstring const& p_root, Tree const& p_tree, std::wostream& p_stream) {
  Tree l_document;
  l_document.push_back(Tree::value_type(p_root, p_tree));
  boost::property_tree::write_xml(
      p_stream, l_document,
      boost::property_tree::xml_writer_make_settings<std::wstring>(L' ', 2, L"utf-8"));
}

// Creates the file's parent folder (one level) when it is missing, writes a temporary file
// beside the target and renames it over the target once it is complete.
inline void writeFile(std::wstring const& p_root, Tree const& p_tree,
                      boost::filesystem::path const& p_file) {
  namespace fs = boost::filesystem;
  fs::path const l_folder = p_file.parent_path();
  if (!l_folder.empty() && !fs::exists(l_folder)) fs::create_directory(l_folder);

  fs::path const l_temporary =
      l_folder / fs::unique_path(p_file.filename().wstring() + L".%%%%-%%%%.tmp");
  try {
    {
      fs::wofstream l_stream;
      io::imbueUtf8Output(l_stream);
      l_stream.open(l_temporary, std::ios_base::out | std::ios_base::trunc);
      writeStream(p_root, p_tree, l_stream);
      l_stream.close();
      if (l_stream.fail())
        throw boost::property_tree::xml_parser_error("write error", p_file.string(), 0);
    }
    fs::rename(l_temporary, p_file);
  } catch (std::ios_base::failure const&) {
    // A character without UTF-8 form.
    boost::system::error_code l_ignored;
    fs::remove(l_temporary, l_ignored);
    throw boost::property_tree::xml_parser_error("write error", p_file.string(), 0);
  } catch (...) {
    boost::system::error_code l_ignored;
    fs::remove(l_temporary, l_ignored);
    throw;
  }
}

}  // namespace xml

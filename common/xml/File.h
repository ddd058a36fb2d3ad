#pragma once
// Reading and writing whole XML files as wide property trees (an element's attributes are the
// children of its child "<xmlattr>", its text is the node's data). Files are UTF-8.
//
// Failures: an unreadable file gives the XML parser error "read error"; malformed XML the parser
// error with its line; a missing root element the property tree's bad-path error; a file that
// cannot be written the XML error "write error"; a parent folder that cannot be created the
// file-system error. A failed write leaves the previous file as it was.

#include <istream>
#include <ostream>
#include <string>

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "common/io/utf8.h"

namespace xml {

using Tree = boost::property_tree::wptree;

// Parses the whole stream (comments dropped) and copies into p_out the subtree at the root name
// (a "."-separated path).
inline void readStream(Tree& p_out, std::wistream& p_stream, std::wstring const& p_root) {
  Tree l_document;
  boost::property_tree::read_xml(p_stream, l_document,
                                 boost::property_tree::xml_parser::no_comments);
  p_out = l_document.get_child(Tree::path_type(p_root, L'.'));
}

inline void readFile(Tree& p_out, boost::filesystem::path const& p_file,
                     std::wstring const& p_root) {
  boost::filesystem::wifstream l_stream;
  io::imbueUtf8Input(l_stream);
  l_stream.open(p_file);
  readStream(p_out, l_stream, p_root);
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

#pragma once
// Reading and writing whole XML files as wide property trees (an element's attributes are the
// children of its child "<xmlattr>", its text is the node's data). Files are UTF-8.
//
// Only regular files of at most MaxFileBytes are read, and elements nest at most MaxDepth deep
// (checked before the parser, which recurses per level, runs).
//
// Failures: a file that cannot be read gives the XML parser error "read error: " and the reason
// (the system's, "not a regular file" or "larger than 64 MiB"), with the file's name; malformed
// XML the parser error with the file's name and line; a missing root element the property
// tree's bad-path error; a file that cannot be written the XML error "write error" (with the
// system's reason when there is one), naming the file; a parent folder that cannot be created
// the file-system error. A failed write leaves the previous file
// as it was.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <ios>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "common/io/utf8.h"
#include "common/xml/Lines.h"

namespace xml {

using Tree = boost::property_tree::wptree;

// The deepest nesting of elements read.
constexpr int MaxDepth = 256;
// The largest file read.
constexpr std::size_t MaxFileBytes = std::size_t(64) << 20;

namespace detail {

inline std::size_t skipPast(std::wstring const& p_text, std::size_t p_from, wchar_t const* p_end,
                            std::size_t& p_line) {
  std::size_t const l_found = p_text.find(p_end, p_from);
  std::size_t const l_stop = l_found == std::wstring::npos ? p_text.size() : l_found;
  for (std::size_t l_i = p_from; l_i < l_stop; ++l_i)
    if (p_text[l_i] == L'\n') ++p_line;
  return l_found == std::wstring::npos ? p_text.size() : l_found + std::wcslen(p_end);
}

// Refuses text whose elements nest deeper than MaxDepth, naming the line of the first element
// too deep. Comments, CDATA sections, declarations and quoted attribute values are skipped;
// anything malformed is left to the parser. p_starts (when given) gets the line of each start
// tag, in document order.
inline void checkDepth(std::wstring const& p_text, std::string const& p_file,
                       std::vector<std::size_t>* p_starts = nullptr) {
  int l_depth = 0;
  std::size_t l_line = 1;
  std::size_t l_i = 0;
  while (l_i < p_text.size()) {
    wchar_t const l_c = p_text[l_i];
    if (l_c == L'\n') ++l_line;
    if (l_c != L'<') {
      ++l_i;
      continue;
    }
    if (p_text.compare(l_i, 4, L"<!--") == 0) {
      l_i = skipPast(p_text, l_i + 4, L"-->", l_line);
    } else if (p_text.compare(l_i, 9, L"<![CDATA[") == 0) {
      l_i = skipPast(p_text, l_i + 9, L"]]>", l_line);
    } else if (p_text.compare(l_i, 2, L"<?") == 0) {
      l_i = skipPast(p_text, l_i + 2, L"?>", l_line);
    } else {
      // A tag or a declaration: up to its '>', quoted values skipped.
      bool const l_closing = p_text.compare(l_i, 2, L"</") == 0;
      bool const l_declaration = p_text.compare(l_i, 2, L"<!") == 0;
      std::size_t const l_tagLine = l_line;
      wchar_t l_quote = 0;
      wchar_t l_last = 0;
      ++l_i;
      for (; l_i < p_text.size(); ++l_i) {
        wchar_t const l_t = p_text[l_i];
        if (l_t == L'\n') ++l_line;
        if (l_quote) {
          if (l_t == l_quote) l_quote = 0;
        } else if (l_t == L'"' || l_t == L'\'') {
          l_quote = l_t;
        } else if (l_t == L'>') {
          break;
        } else if (l_t != L' ' && l_t != L'\t' && l_t != L'\n' && l_t != L'\r') {
          l_last = l_t;
        }
      }
      ++l_i;
      if (l_declaration) continue;
      if (!l_closing && p_starts) p_starts->push_back(l_tagLine);
      if (l_closing) {
        if (l_depth > 0) --l_depth;
      } else if (l_last != L'/' && ++l_depth > MaxDepth) {
        throw boost::property_tree::xml_parser_error(
            "elements nested deeper than " + std::to_string(MaxDepth) + " levels", p_file,
            l_tagLine);
      }
    }
  }
}

// Reads the characters of a text in place.
class TextBuffer : public std::wstreambuf {
 public:
  explicit TextBuffer(std::wstring& p_text) {
    setg(&p_text[0], &p_text[0], &p_text[0] + p_text.size());
  }
};

// Gives the elements under p_node, in document order, the lines from p_next on.
inline void addLines(Lines& p_lines, Tree const& p_node, std::vector<std::size_t> const& p_starts,
                     std::size_t& p_next) {
  for (Tree::value_type const& l_child : p_node) {
    if (l_child.first == L"<xmlattr>" || l_child.first == L"<xmlcomment>" ||
        l_child.first == L"<xmltext>")
      continue;
    if (p_next == p_starts.size()) return;
    p_lines.add(&l_child.second, p_starts[p_next++]);
    addLines(p_lines, l_child.second, p_starts, p_next);
  }
}

// Parses p_text (its line ends made LF in place) into p_out, moving the subtree at the root
// name out of the document; p_lines (when given) gets the line of each element.
inline void parseText(Tree& p_out, std::wstring& p_text, std::wstring const& p_root,
                      std::string const& p_file, Lines* p_lines = nullptr) {
  std::size_t l_kept = p_text.find(L'\r');
  if (l_kept != std::wstring::npos) {
    for (std::size_t l_i = l_kept; l_i < p_text.size(); ++l_i) {
      if (p_text[l_i] == L'\r' && l_i + 1 < p_text.size() && p_text[l_i + 1] == L'\n') continue;
      p_text[l_kept++] = p_text[l_i];
    }
    p_text.resize(l_kept);
  }
  std::vector<std::size_t> l_starts;
  checkDepth(p_text, p_file, p_lines ? &l_starts : nullptr);
  TextBuffer l_buffer(p_text);
  std::wistream l_in(&l_buffer);
  Tree l_document;
  try {
    boost::property_tree::read_xml(l_in, l_document, boost::property_tree::xml_parser::no_comments);
  } catch (boost::property_tree::xml_parser_error const& l_error) {
    if (p_file.empty()) throw;
    throw boost::property_tree::xml_parser_error(l_error.message(), p_file, l_error.line());
  }
  Tree& l_root = l_document.get_child(Tree::path_type(p_root, L'.'));
  if (p_lines) {
    std::size_t l_next = 0;
    addLines(*p_lines, l_document, l_starts, l_next);
    p_lines->move(&l_root, &p_out);
  }
  p_out.swap(l_root);
}

[[noreturn]] inline void readError(std::string const& p_reason, std::string const& p_file) {
  throw boost::property_tree::xml_parser_error("read error: " + p_reason, p_file, 0);
}

// The bytes of a regular file of at most MaxFileBytes. Nothing else is opened, so a device or
// a pipe is never read.
inline std::string readBytes(boost::filesystem::path const& p_file) {
  std::string const l_name = p_file.string();
  struct stat l_status;
  if (::stat(p_file.c_str(), &l_status) != 0) readError(std::strerror(errno), l_name);
  if (!S_ISREG(l_status.st_mode)) readError("not a regular file", l_name);
  int const l_fd = ::open(p_file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (l_fd < 0) readError(std::strerror(errno), l_name);
  struct Close {
    int a_fd;
    ~Close() { ::close(a_fd); }
  } const l_close{l_fd};
  if (::fstat(l_fd, &l_status) != 0 || !S_ISREG(l_status.st_mode))
    readError("not a regular file", l_name);
  std::string l_bytes;
  char l_buffer[65536];
  for (;;) {
    ssize_t const l_count = ::read(l_fd, l_buffer, sizeof l_buffer);
    if (l_count < 0) {
      if (errno == EINTR) continue;
      readError(std::strerror(errno), l_name);
    }
    if (l_count == 0) break;
    if (l_bytes.size() + std::size_t(l_count) > MaxFileBytes)
      readError("larger than " + std::to_string(MaxFileBytes >> 20) + " MiB", l_name);
    l_bytes.append(l_buffer, std::size_t(l_count));
  }
  return l_bytes;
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
  std::wstring l_text{std::istreambuf_iterator<wchar_t>(p_stream),
                      std::istreambuf_iterator<wchar_t>()};
  if (p_stream.bad()) throw boost::property_tree::xml_parser_error("read error", "", 0);
  detail::parseText(p_out, l_text, p_root, std::string());
}

// The file's bytes must be UTF-8 text (a byte-order mark is skipped): otherwise the XML parser
// error "read error: not UTF-8 text at byte N". p_lines (when given) gets the line of each
// element of p_out.
inline void readFile(Tree& p_out, boost::filesystem::path const& p_file, std::wstring const& p_root,
                     Lines* p_lines = nullptr) {
  std::string const l_bytes = detail::readBytes(p_file);
  std::wstring l_text;
  std::size_t l_bad = 0;
  if (!io::decodeUtf8(l_bytes, l_text, l_bad))
    detail::readError("not UTF-8 text at byte " + std::to_string(l_bad), p_file.string());
  detail::parseText(p_out, l_text, p_root, p_file.string(), p_lines);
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
// beside the target and renames it over the target once it is complete. A failure names the
// target and gives the system's reason: "write error: REASON".
inline void writeFile(std::wstring const& p_root, Tree const& p_tree,
                      boost::filesystem::path const& p_file) {
  namespace fs = boost::filesystem;
  using boost::property_tree::xml_parser_error;
  fs::path const l_folder = p_file.parent_path();
  if (!l_folder.empty() && !fs::exists(l_folder)) fs::create_directory(l_folder);

  auto const failure = [&p_file](int p_errno) {
    return xml_parser_error(p_errno ? "write error: " + std::string(std::strerror(p_errno))
                                    : std::string("write error"),
                            p_file.string(), 0);
  };
  fs::path const l_temporary =
      l_folder / fs::unique_path(p_file.filename().wstring() + L".%%%%-%%%%.tmp");
  bool l_created = false;
  auto const discard = [&] {
    boost::system::error_code l_ignored;
    if (l_created) fs::remove(l_temporary, l_ignored);
  };
  try {
    {
      fs::wofstream l_stream;
      io::imbueUtf8Output(l_stream);
      errno = 0;
      l_stream.open(l_temporary, std::ios_base::out | std::ios_base::trunc);
      if (!l_stream.is_open()) throw failure(errno);
      l_created = true;
      errno = 0;
      try {
        writeStream(p_root, p_tree, l_stream);
      } catch (xml_parser_error const&) {
        throw failure(errno);  // a character without UTF-8 form, or the system's failure
      }
      l_stream.close();
      if (l_stream.fail()) throw failure(errno);
    }
    boost::system::error_code l_error;
    fs::rename(l_temporary, p_file, l_error);
    if (l_error) throw xml_parser_error("write error: " + l_error.message(), p_file.string(), 0);
  } catch (std::ios_base::failure const&) {
    discard();
    throw failure(0);  // a character without UTF-8 form
  } catch (...) {
    discard();
    throw;
  }
}

}  // namespace xml

#pragma once
// Reading the component catalog's XML archive as untrusted input.
//
// ArchiveStructure checks the text before the archive library reads it: no NUL character and
// character references only to ASCII characters (the library reads a reference as one byte and
// its wide strings never end on a NUL), well-formed elements (end tags matching their start
// tags, at most MaxDepth levels, no comments or processing instructions after the root), the
// archive's attributes (class and object ids, versions, tracking levels), every "count" equal
// to the items beside it, class ids introduced once and in order, each class reference naming
// a class introduced earlier at the same place, each object id in order, and object references
// only between circles of one list. A failure throws ArchiveFault with the line (1 for the
// first).
//
// CheckedXmlIArchive reads a checked text: element names are not compared by the library
// (the check matched end tags already), every class, object, version or tracking value the
// library takes must come from an attribute of the element it reads (never one left from an
// earlier element), and no unsigned number of the text is negative or larger than the text's
// count of elements. A breach throws ArchiveFault.

#include <cstddef>
#include <istream>
#include <list>
#include <locale>
#include <string>
#include <vector>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/shared_ptr.hpp>

namespace nominalSize {
class Circle;
}

namespace tw {
namespace component {
namespace io {

class DressedInfo;

struct ArchiveFault {
  std::size_t a_line;  // 0 when unknown
  std::string a_text;
};

class ArchiveStructure {
 public:
  static constexpr std::size_t MaxDepth = 256;

  // The element's attributes that the archive library takes.
  struct Element {
    std::size_t a_tagEnd;  // offset just past the start tag's '>'
    std::size_t a_line;
    bool a_class;   // class_id or class_id_reference
    bool a_object;  // object_id or object_id_reference
    bool a_version;
    bool a_tracking;
  };

  // Throws ArchiveFault.
  explicit ArchiveStructure(std::string const& p_text);

  // The element whose start tag ends at the offset, or null.
  Element const* elementAt(std::streamoff p_tagEnd) const;
  // The largest count the text can hold.
  std::size_t maxCount() const { return a_elements.size(); }

 private:
  std::vector<Element> a_elements;  // in document order
};

class CheckedXmlIArchive : public boost::archive::xml_iarchive {
 public:
  // The stream reads the checked text from its start; it must outlive the archive.
  CheckedXmlIArchive(std::istream& p_in, ArchiveStructure const& p_structure);

 private:
  void vload(boost::archive::version_type& p) override;
  void vload(boost::archive::object_id_type& p) override;
  void vload(boost::archive::class_id_type& p) override;
  void vload(boost::archive::tracking_type& p) override;

  ArchiveStructure::Element const& current(char const* p_what) const;

  std::istream& a_in;
  ArchiveStructure const& a_structure;
};

// Reading a record's pointers so that a failed load leaves no object without an owner (the
// archive library frees none it made): the shared circles of a component (a circle made but
// not yet held by the list is freed), and its dressing.
void loadCircles(boost::archive::xml_iarchive& p_archive,
                 std::list<boost::shared_ptr<nominalSize::Circle>>& p_circles);
void loadDressedInfo(boost::archive::xml_iarchive& p_archive,
                     boost::shared_ptr<DressedInfo>& p_dressedInfo);

// ArchiveFault when a record's class version is newer than the one this program reads.
void checkVersion(char const* p_record, unsigned int p_version, unsigned int p_current);

// The stream's locale, refusing negative unsigned numbers and counts above p_max.
std::locale boundedNumbers(std::locale const& p_base, std::size_t p_max);

}  // namespace io
}  // namespace component
}  // namespace tw

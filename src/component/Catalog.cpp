/*
 * Reads the component catalog from an XML archive into the registered families and components, and
 * writes it back. Load checks the text's encoding and structure before the archive library parses
 * it, and turns the failures it knows into a LoadingError that names the file and, where it can,
 * the line. load accepts the present layout and passes older ones to loadOld. Saving runs through
 * a Transaction: files are staged first and then committed together. The catalog object keeps no
 * families itself; save collects them from the Family registry.
 */
#include "component/Catalog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <list>
#include <map>
#include <sstream>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/info_parser.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include <platform/rhino.h>

#include "CatalogConfiguration.h"
#include "Config.h"
#include "attribute/sdk/Errors.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/io/Utf8Conversions.h"
#include "common/io/utf8.h"
#include "common/xml/File.h"
#include "component/Component.h"
#include "component/io/Component.h"
#include "component/io/ComponentAttributes.h"
#include "component/io/Family.h"
#include "component/io/SideFiles.h"
#include "component/io/Transaction.h"
#include "hostkit/alert.h"
#include "on/serialization/ReadFault.h"
#include "on/serialization/String.h"
#include "src/component/io/ArchiveCheck.h"
#include "tracekit/File.h"

namespace tw {
namespace component {

namespace fs = boost::filesystem;

namespace {

// Family records read from or written to the archive; deleted with the list.
struct Records {
  // Raw pointers owned by this list. Code that takes a record out must delete it, as load does for
  // an empty family.
  std::list<io::Family*> a_families;
  ~Records() {
    for (io::Family* l_family : a_families) delete l_family;
  }
};

// Thrown when a stereotype is looked up by an unknown id; named here so that Load can catch it.
typedef instance::detail::indexed_lookup_failure<::extend::Stereotype<::component::Component>,
                                                 std::wstring>
    UnknownStereotype;

// A family name that cannot name a folder under the components folder.
struct InvalidFamilyName {
  std::wstring a_name;
};

// Called before PostLoad, so one bad name stops the load before any family of the list is handled
// there.
void checkNames(std::list<io::Family*> const& p) {
  for (io::Family const* l_family : p)
    if (!io::validFamilyName(l_family->a_name)) throw InvalidFamilyName{l_family->a_name};
}

// A narrow string in double quotes, with "&" put before a quote or "&" inside the path.
std::string quoted(fs::path const& p) {
  std::ostringstream l_text;
  l_text << p;
  return l_text.str();
}

// The line of a stream position in the text (1 for the first).
std::size_t lineAt(std::string const& p_text, std::streamoff p_offset) {
  std::size_t const l_end =
      p_offset < 0 ? p_text.size() : std::min<std::size_t>(p_offset, p_text.size());
  return 1 + std::count(p_text.begin(), p_text.begin() + l_end, '\n');
}

// p_where: "line N: " or empty.
attribute::sdk::io::LoadingError loadingError(fs::path const& p_path, std::string const& p_where,
                                              std::string const& p_reason) {
  std::wstring const l_at =
      p_where.empty() ? L"" : L" at " + widen(p_where.substr(0, p_where.size() - 2));
  return attribute::sdk::io::LoadingError{
      L"Unable to load component catalog file '" + p_path.wstring() + L"'.\n" + widen(p_where) +
          widen(p_reason),
      L"Error in file '" + p_path.wstring() + L"'" + l_at + L": " + widen(p_reason)};
}

// What the archive library could not read, in words.
std::string archiveFault(boost::archive::archive_exception const& p) {
  // The words follow the file and line in the message that Load builds.
  switch (p.code) {
    case boost::archive::archive_exception::invalid_signature:
      return "not a catalog archive";
    case boost::archive::archive_exception::unsupported_version:
      return "an archive of a version newer than this program reads";
    case boost::archive::archive_exception::unsupported_class_version:
      return "a record of a version newer than this program reads";
    case boost::archive::archive_exception::unregistered_class:
      return "a record of a class this program does not read";
    case boost::archive::archive_exception::array_size_too_short:
      return "more items than the record holds";
    default:
      return "a value that cannot be read";
  }
}

// With the folder present this only tells the user. Otherwise it offers to create the folder, but
// not the file. The calls take an error code so that they do not throw, and success is judged by
// whether the folder is there afterwards.
void missingFile(fs::path const& p_path) {
  std::wstring l_message = L"Component file not found : '" + p_path.wstring() +
                           L"'.\n\nPlease check you have installed the component catalog.";
  fs::path const l_folder = p_path.parent_path();
  boost::system::error_code l_error;
  if (fs::is_directory(l_folder, l_error)) {
    hostkit::alert(l_message.c_str());
    return;
  }
  l_message +=
      L"\nIts parent directory doesn't exist either. If you create catalog items, they won't be "
      L"saved.\n\nDo you want to create parent directory ?";
  if (RhinoYesNoMessageBox(l_message.c_str(), L"Question", 5, MB_ICONQUESTION) != 1) return;
  fs::create_directories(l_folder, l_error);
  if (!fs::is_directory(l_folder, l_error)) hostkit::alert(L"Directory creation failed");
}

// An existing file that may not be written: no write permission bit, or no access.
bool readOnly(fs::path const& p) {
  struct stat l_status;
  // A file that does not exist is not read-only, so a first save can create it.
  if (::stat(p.c_str(), &l_status) != 0) return false;
  // The permission bits are tested as well because access grants the superuser writing even to a
  // file of mode 0444.
  return (l_status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(p.c_str(), W_OK) != 0;
}

void traceLoaded(std::size_t p_count, wchar_t const* p_what) {
  traceFile() << L"Component catalog loaded: " << p_count << p_what;
}

}  // namespace

Catalog::Catalog() {
  // Recover comes before the first read, so that Load sees the folder as Recover leaves it. If
  // Load throws, the stereotypes are not read.
  io::Transaction::Recover(componentsFolder());
  Load(io::componentsFilePath());
  io::loadStereotypes();
}

Catalog::~Catalog() = default;

template <class Archive>
void Catalog::save(Archive& p_archive, unsigned int) const {
  // The records are made for this one writing and deleted on return, also when the archive throws.
  // The registered families are left as they are.
  Records l_records;
  for (auto const& l_entry : ::component::Family::Get_Instances())
    l_records.a_families.push_back(new io::Family(*l_entry.second));
  p_archive << boost::serialization::make_nvp("families", l_records.a_families);
}

template <class Archive>
void Catalog::load(Archive& p_archive, unsigned int const p_version) {
  io::checkVersion("catalog", p_version, boost::serialization::version<Catalog>::value);
  // Versions 0 to 2 have other layouts; from 3 on the archive holds a plain list named "families",
  // as save writes it.
  if (p_version < 3) {
    loadOld(p_archive, p_version);
    return;
  }
  Records l_records;
  p_archive >> boost::serialization::make_nvp("families", l_records.a_families);
  checkNames(l_records.a_families);
  bool l_dropped = false;
  // A family left without items is dropped, whether its items were removed here or it came empty.
  // It is deleted by hand because Records frees only what is still in the list, and erase supplies
  // the next position since the old one is no longer valid.
  for (auto l_it = l_records.a_families.begin(); l_it != l_records.a_families.end();) {
    if ((*l_it)->removeUnknownSizes()) l_dropped = true;
    if ((*l_it)->a_items.empty()) {
      delete *l_it;
      l_it = l_records.a_families.erase(l_it);
    } else {
      ++l_it;
    }
  }
  // One alert for the whole catalog, shown also when the families concerned keep other components.
  if (l_dropped)
    hostkit::alert(L"Some components in the catalog use unknown DN.\n\nThey have not been loaded.");
  io::Family::PostLoad(l_records.a_families);
  traceLoaded(l_records.a_families.size(), L" families.\n");
}

template <class Archive>
void Catalog::loadOld(Archive& p_archive, unsigned int const p_version) {
  TW_ASSERT(p_version <= 2);
  if (p_version == 0) {
    // Version 0 maps a family name to its components by id, with no family records. The guard is
    // declared after the map and so runs before the map is destroyed; it frees the components also
    // when reading or a name check throws.
    std::map<std::wstring, std::map<std::string, io::Component*>> l_items;
    struct Guard {
      decltype(l_items)& a_items;
      ~Guard() {
        for (auto& l_family : a_items)
          for (auto& l_entry : l_family.second) delete l_entry.second;
      }
    } const l_guard{l_items};
    p_archive >> boost::serialization::make_nvp("a_items", l_items);
    for (auto const& l_family : l_items) {
      if (!io::validFamilyName(l_family.first)) throw InvalidFamilyName{l_family.first};
      ::component::Family::Get_Instance(l_family.first);
      for (auto const& l_entry : l_family.second) {
        // In this layout the name stands only in the outer key, so it is handed to the component
        // before makeComponent runs.
        l_entry.second->a_familyName = l_family.first;
        l_entry.second->makeComponent();
      }
    }
    traceLoaded(l_items.size(), L" components.\n");
    return;
  }
  std::map<ON_wString, io::Family*> l_map;
  Records l_records;
  try {
    // Versions 1 and 2 are read alike, except for the name of the element.
    p_archive >> boost::serialization::make_nvp(p_version == 1 ? "a_items" : "a_families", l_map);
  } catch (...) {
    // Until the pointers are passed to l_records nothing else owns them, so a failed read has to
    // free those already in the map.
    for (auto const& l_entry : l_map) delete l_entry.second;
    throw;
  }
  // From here l_records owns the families. The keys of the map are not used; names come from the
  // records themselves.
  for (auto const& l_entry : l_map) l_records.a_families.push_back(l_entry.second);
  checkNames(l_records.a_families);
  io::Family::PostLoad(l_records.a_families);
  traceLoaded(l_records.a_families.size(), L" families.\n");
}

template <class Archive>
void Catalog::serialize(Archive& p_archive, unsigned int const p_version) {
  // Calls save for a writing archive and load for a reading one.
  boost::serialization::split_member(p_archive, *this, p_version);
}

// A missing file is no error: the user is told and the catalog stays as it is. A file whose status
// cannot be read is treated the same way. The failures handled below leave as a LoadingError.
void Catalog::Load(fs::path const& p_path) {
  boost::system::error_code l_status;
  if (!fs::exists(p_path, l_status)) {
    missingFile(p_path);
    return;
  }
  // Only a regular file of bounded size is read: a pipe or a device would block the start-up.
  std::string l_text;
  try {
    l_text = xml::detail::readBytes(p_path);
  } catch (boost::property_tree::xml_parser_error const& l_error) {
    throw loadingError(p_path, "", l_error.message());
  }
  {
    // Receives the byte offset of the first bad sequence, from which the line is counted.
    std::size_t l_bad = 0;
    if (!::io::isUtf8(l_text, l_bad))
      throw loadingError(p_path, "line " + std::to_string(lineAt(l_text, l_bad)) + ": ",
                         "not UTF-8 text at byte " + std::to_string(l_bad));
  }
  // The lambda is called at once, so the structure can be const and its fault is still turned into
  // a LoadingError.
  io::ArchiveStructure const l_structure = [&] {
    try {
      return io::ArchiveStructure(l_text);
    } catch (io::ArchiveFault const& l_fault) {
      throw loadingError(p_path, "line " + std::to_string(l_fault.a_line) + ": ", l_fault.a_text);
    }
  }();
  std::istringstream l_in(l_text);
  // The bound comes from the structure, which therefore has to be built before the stream is read.
  l_in.imbue(io::boundedNumbers(l_in.getloc(), l_structure.maxCount()));
  auto const where = [&l_in, &l_text] {
    // While the stream is in a failed state tellg returns -1, so the state is cleared first. The
    // line is where reading stopped, which may be after the faulty value.
    l_in.clear();
    return "line " + std::to_string(lineAt(l_text, l_in.tellg())) + ": ";
  };
  ::io::Utf8Conversions const l_utf8;  // the file's text is UTF-8
  try {
    io::CheckedXmlIArchive l_archive(l_in, l_structure);
    l_archive >> boost::serialization::make_nvp("Catalog", *this);
  } catch (io::ArchiveFault const& l_fault) {
    throw loadingError(p_path,
                       l_fault.a_line ? "line " + std::to_string(l_fault.a_line) + ": " : where(),
                       l_fault.a_text);
  } catch (on::serialization::ReadFault const& l_fault) {
    throw loadingError(p_path, where(), l_fault.a_text);
  } catch (boost::archive::archive_exception const& l_error) {
    throw loadingError(p_path, where(), archiveFault(l_error));
  } catch (UnknownStereotype const& l_error) {
    throw loadingError(p_path, where(), "Unknown stereotype '" + narrow(l_error.id()) + "'.");
  } catch (InvalidFamilyName const& l_error) {
    throw loadingError(
        p_path, "",
        "the family name '" + narrow(l_error.a_name) + "' cannot name a folder of the catalog.");
  } catch (io::Family::Unmade const& l_error) {
    std::string const l_id = narrow(l_error.a_id);
    // The line is found by searching for the id, not from the stream position. If the id is not in
    // the text in this form, for example because it holds an escaped character, the message goes
    // without a line.
    std::size_t const l_at = l_text.find("<a_id>" + l_id + "</a_id>");
    throw loadingError(
        p_path,
        l_at == std::string::npos ? "" : "line " + std::to_string(lineAt(l_text, l_at)) + ": ",
        "the component '" + l_id + "' cannot be made from the places and directions of its ports.");
  }
}

void Catalog::Stage(fs::path const& p_path) const {
  // The new text goes to the staged path, so opening that would not reveal that the target is
  // write-protected. A protected target is therefore refused before anything is written.
  if (readOnly(p_path)) throw io::FileFailure{p_path, std::strerror(EACCES)};
  io::Transaction::Stage(p_path, [this, &p_path](fs::path const& p_staged) {
    // Cleared so that an older error is not reported as the reason. If the stream fails without
    // setting errno, EIO stands in. The failure names the target, not the staged file.
    errno = 0;
    std::ofstream l_out(p_staged.string(), std::ios_base::out | std::ios_base::trunc);
    if (!l_out.good()) throw io::FileFailure{p_path, std::strerror(errno ? errno : EIO)};
    ::io::Utf8Conversions const l_utf8;
    {
      // The archive writes its closing tags when it is destroyed, so this block must end before
      // the stream is closed.
      boost::archive::xml_oarchive l_archive(l_out, 0);
      l_archive << boost::serialization::make_nvp("Catalog", *this);
    }
    errno = 0;
    // Closing writes out what is still buffered, so a full disk may show only here; the state is
    // tested again afterwards.
    l_out.close();
    if (!l_out.good()) throw io::FileFailure{p_path, std::strerror(errno ? errno : EIO)};
  });
}

// Writes the catalog file alone; stageCatalog adds the stereotypes and attributes. A file failure
// is shown to the user and gives false.
bool Catalog::Save(fs::path const& p_path) const {
  io::Transaction l_transaction;
  try {
    Stage(p_path);
    l_transaction.commit();
  } catch (io::FileFailure const& l_failure) {
    io::showSaveFailure(l_failure);
    return false;
  }
  return true;
}

void Catalog::AlertIfInactive() {
  if (_Instance()) return;
  hostkit::alert((std::wstring(L"There is no active component catalog. ") +
                  L"The change you do won't be saved until you explicitely run '" +
                  commands::names::CC_Save + L"'")
                     .c_str());
}

boost::property_tree::wptree const& Catalog::Get_TreeInfo() {
  static boost::property_tree::wptree s_tree;
  static bool s_read = false;
  if (s_read) return s_tree;
  // Set before reading, so a failed read is not tried again: the user gets one alert, and later
  // calls return the empty tree.
  s_read = true;
  s_tree.clear();
  fs::path const l_path = Config::a_ComponentTreePath / "tree.info";
  try {
    std::wifstream l_in;
    ::io::imbueUtf8Input(l_in);
    // Opened only after the encoding is set, so that it holds from the first byte.
    l_in.open(l_path.string());
    if (!l_in)
      throw boost::property_tree::info_parser_error("cannot open file", l_path.string(), 0);
    boost::property_tree::read_info(l_in, s_tree);
  } catch (boost::property_tree::ptree_error const&) {
    s_tree.clear();
    hostkit::alert(("Failed to load file '" + quoted(l_path) + "'.\n").c_str());
  }
  return s_tree;
}

namespace io {

fs::path componentsFilePath() {
  char const l_name[] = "components.xml";
  // The array has 15 characters with its closing null; the range takes the first 14 and widens
  // them one by one, which suits plain ASCII only.
  return componentsFolder() / std::wstring(l_name, l_name + sizeof l_name - 1);
}

// Without an active catalog nothing is staged. Otherwise the three parts wait for the same commit,
// and the first FileFailure keeps the later ones from being staged.
void stageCatalog(fs::path const& p_path) {
  Catalog const* const l_catalog = Catalog::_Instance();
  if (!l_catalog) return;
  l_catalog->Stage(p_path);
  stageStereotypes();
  stageComponentsAttributes(componentsFolder());
}

// The transaction belongs to the caller and may already hold other staged files, which share this
// commit. After a FileFailure the staged files are abandoned before the message is shown.
bool commitCatalog(Transaction& p_transaction, fs::path const& p_path) {
  try {
    stageCatalog(p_path);
    p_transaction.commit();
  } catch (FileFailure const& l_failure) {
    Transaction::Abandon();
    showSaveFailure(l_failure);
    return false;
  }
  return true;
}

bool saveCatalog(fs::path const& p_path) {
  Transaction l_transaction;
  return commitCatalog(l_transaction, p_path);
}

void showSaveFailure(FileFailure const& p) {
  // The name of the failed file selects the message; anything but these two names gets the general
  // one at the end.
  if (p.a_path.filename() == "stereotypes.xml") {
    hostkit::alert((L"Failed to write stereotypes file.\n" + p.text()).c_str());
    return;
  }
  if (p.a_path.filename() == "attributes.xml") {
    hostkit::alert(
        boost::property_tree::xml_parser_error("write error: " + p.a_reason, p.a_path.string(), 0)
            .what());
    return;
  }
  std::wstring const l_text = L"Failed to write component file.\n" + p.text();
  RhinoMessageBox(l_text.c_str(), L"Catalog save failure", MB_OK);
}

// Returns the reason for the refusal, or an empty string for a usable name. For "A/B" the loop
// checks "A", then "B", and ends there. For "A/" the second level is empty and is refused, as is
// an empty name.
std::wstring familyNameRefusal(std::wstring const& p) {
  auto const refused = [&p](wchar_t const* p_rule) {
    return L"The family name '" + p + L"' is refused: " + p_rule;
  };
  // The loop would refuse this too, as an empty first level; the test here gives the clearer
  // reason.
  if (!p.empty() && p.front() == L'/') return refused(L"it must not begin with '/'.");
  std::size_t l_begin = 0;
  while (true) {
    // With no further '/', find returns npos and the minimum makes the level end at the end of the
    // name.
    std::size_t const l_end = std::min(p.find(L'/', l_begin), p.size());
    std::wstring const l_level = p.substr(l_begin, l_end - l_begin);
    if (l_level.empty()) return refused(L"no level between '/' may be empty.");
    // As folder names these would mean the same folder or the one above, so a family could leave
    // its place under the components folder. "..." is accepted.
    if (l_level == L"." || l_level == L"..") return refused(L"no level may be '.' or '..'.");
    for (wchar_t const l_c : l_level) {
      if (l_c == L'\\' || l_c == L':' || l_c == L'"')
        return refused(L"it must not hold '\\', ':' or '\"'.");
      if (l_c < 0x20 || l_c == 0x7F) return refused(L"it must not hold a control character.");
    }
    // Tested before stepping on, so that l_begin never exceeds the size and substr cannot throw.
    if (l_end == p.size()) return std::wstring();
    l_begin = l_end + 1;
  }
}

bool validFamilyName(std::wstring const& p) { return familyNameRefusal(p).empty(); }

}  // namespace io

}  // namespace component
}  // namespace tw

/*
 * Writes pipes to a binary archive and reads them back against the catalogue. A reference consists
 * of class id and key; the definition follows at the first one. On reading, a definition that
 * differs from the catalogue replaces the values there, and a missing one is added; both are noted
 * in the read data. Definitions with unreadable values or repaired diameters gather in two lists,
 * which OnBeginReleaseRead turns into a message. KeepOnlyRead cuts the catalogue down to what was
 * read or is still bent by a curvature class.
 */
#include "pipe/io/UsedPipes.h"

#include <list>
#include <map>
#include <set>
#include <sstream>

#include "attribute/sdk/io/WithAttributeValues.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"
#include "elbow/CurvatureClass.h"
#include "nominalSize/io/Binary.h"
#include "nominalSize/io/PipeDiameter.h"

namespace io {

namespace {

typedef UsedCatalogData<pipingStandard::pipe::Pipe*> Used;
using pipingStandard::pipe::Class;

// The definitions met while reading whose stored values could not be read, and those whose
// stored section had to be repaired.
std::list<pipingStandard::pipe::io::Pipe>& unreadableValues() {
  // Lives as long as the program, so entries pile up over successive reads until listText empties
  // the list.
  static std::list<pipingStandard::pipe::io::Pipe> s_list;
  return s_list;
}
std::list<pipingStandard::pipe::io::Pipe>& repairedDiameters() {
  static std::list<pipingStandard::pipe::io::Pipe> s_list;
  return s_list;
}

// "\n\t- <class>(DN a, DN b)" per class; the list is emptied.
std::wstring listText(std::list<pipingStandard::pipe::io::Pipe>& p_list) {
  // The map and the sets sort the text and drop repeats: a size noted twice for one class is shown
  // once.
  std::map<std::wstring, std::set<nominalSize::Key>> l_byClass;
  for (pipingStandard::pipe::io::Pipe const& l_pipe : p_list)
    l_byClass[l_pipe.a_class->id()].insert(l_pipe.a_key);
  p_list.clear();
  std::wostringstream l_text;
  for (auto const& l_class : l_byClass) {
    l_text << L"\n\t- " << l_class.first << L"(";
    bool l_first = true;
    for (nominalSize::Key const& l_key : l_class.second) {
      if (!l_first) l_text << L", ";
      l_text << l_key.get_DN();
      l_first = false;
    }
    l_text << L")";
  }
  return l_text.str();
}

}  // namespace

template <>
std::wstring const& Used::ClassString() {
  static std::wstring const s_text = L"pipe classes";
  return s_text;
}
template <>
boost::filesystem::path const& Used::CanonicalPath() {
  static boost::filesystem::path const s_path = "pipe/pipe-classes.xml";
  return s_path;
}
template <>
boost::filesystem::path& Used::Path() {
  static boost::filesystem::path s_path;
  return s_path;
}
template <>
CatalogAccessRight const& Used::AccessRight() {
  static CatalogAccessRight const s_right = ReadWrite;
  return s_right;
}

template <>
void Used::KeepOnlyRead() {
  // Without read data nothing would count as used and the catalogue would be emptied.
  TW_ASSERT(ReadData_());
  std::map<Class const*, std::set<nominalSize::Key>> l_used;
  for (auto const& l_entry : ReadData_()->a_read)
    l_used[l_entry.first.first].insert(l_entry.first.second);
  // Sizes that the surviving curvature classes bend keep their pipe (their curved pipes point
  // to it).
  for (pipingStandard::elbow::CurvatureClass const* l_curvature :
       pipingStandard::elbow::CurvatureClass::Listed::Get_Instances())
    if (Class const* const l_pipeClass = l_curvature->pipeClass())
      for (nominalSize::Key const& l_key : l_curvature->keys()) l_used[l_pipeClass].insert(l_key);

  // A copy of the map, because the loop deletes classes of the catalogue while walking through it.
  Class::Registry::Map const l_classes = *Class::Get_Catalog()->a_items;
  for (auto const& l_entry : l_classes) {
    Class* const l_class = l_entry.second;
    auto const l_it = l_used.find(l_class);
    // A class gets an entry in l_used only together with a size, so no entry means that none of
    // its pipes is needed.
    if (l_it == l_used.end()) {
      delete l_class;
      continue;
    }
    for (nominalSize::Key const& l_key : l_class->keys())
      if (!l_it->second.count(l_key)) l_class->erase(l_key);
  }
}

template <>
boost::optional<std::wstring> Used::OnBeginReleaseRead(hostkit::Doc&) {
  // The lists are tested first, so that no heading appears without items. As listText empties
  // them, a second call without further reading answers none.
  boost::optional<std::wstring> l_first;
  boost::optional<std::wstring> l_second;
  if (!unreadableValues().empty())
    l_first =
        L"The reading of additional attribute values has failed for the following pipe "
        L"class items:" +
        listText(unreadableValues());
  if (!repairedDiameters().empty())
    l_second = L"The reading of diameters has failed for the following pipe class items:" +
               listText(repairedDiameters());
  if (l_first && l_second) return *l_first + L"\n\n" + *l_second;
  return l_first ? l_first : l_second;
}

template <>
void WriteBinaryArchive::write<pipingStandard::pipe::Pipe*>(pipingStandard::pipe::Pipe* const& p) {
  // A null pointer has no class or key to write.
  if (!p) throw UCDkeyError();
  write(p->a_class->id());
  write(p->a_key);
  // A later reference ends here. The reader relies on this and takes such a pipe from its own
  // record.
  if (!Used::FirstWrite(Used::key_type(p->a_class, p->a_key), p)) return;
  // Diameter before attribute values, the order in which the reading constructor of io::Pipe
  // expects them.
  write(p->a_diameter);
  write(static_cast<attribute::sdk::WithAttributeValues const&>(*p));
}

template <>
void Access::Read<pipingStandard::pipe::Class*>(ReadBinaryArchive& p_in,
                                                pipingStandard::pipe::Class*& p) {
  std::wstring const& l_id = p_in.readText();
  Class::Registry::Map const& l_classes = Class::Registry::Get_Instances();
  // An id the registry lacks gets a new class, so that the pipes stored under it have somewhere to
  // go.
  auto const l_it = l_classes.find(l_id);
  p = l_it != l_classes.end() ? l_it->second : new Class(l_id);
}

template <>
void Access::Read<pipingStandard::pipe::Pipe*>(ReadBinaryArchive& p_in,
                                               pipingStandard::pipe::Pipe*& p) {
  // Class, then key, as they were written.
  Class* l_class = nullptr;
  nominalSize::Key l_key;
  Read(p_in, l_class);
  Read(p_in, l_key);
  Used::key_type const l_id(l_class, l_key);
  boost::shared_ptr<Used::ReadData> const l_data = Used::ReadData_();
  // The definition was met before, so this reference has none and nothing more may be read for it.
  if (pipingStandard::pipe::Pipe* const* const l_read = l_data ? l_data->findRead(l_id) : nullptr) {
    p = *l_read;
    return;
  }
  // Without a read record, or a first reference without its definition: the catalogue's.
  if (!l_data || p_in.archive().BytesLeftInChunk() == 0) {
    p = const_cast<pipingStandard::pipe::Pipe*>(&l_class->get(l_key));
    return;
  }
  // This constructor takes the definition from the archive and may add to the two lists above.
  pipingStandard::pipe::io::Pipe const l_stored(p_in, l_id);
  pipingStandard::pipe::Pipe* l_result = nullptr;
  auto const l_catalog = l_class->pipes().find(l_key);
  if (l_catalog != l_class->pipes().end()) {
    // Copied before setDiameter changes the catalogue pipe; the comparison and the record of
    // differences need the old state.
    pipingStandard::pipe::io::Pipe const l_old(l_catalog->second);
    // Still used after setDiameter, which therefore has to change the pipe in place and not move
    // it.
    l_result = const_cast<pipingStandard::pipe::Pipe*>(&l_catalog->second);
    // The stored definition wins over the catalogue, and the pair of old and stored is recorded
    // first.
    if (!(l_stored == l_old)) {
      l_data->addDifferent(l_id, Used::different_type(l_old, l_stored));
      pipingStandard::pipe::io::Pipe const* const p_old = &l_old;
      pipingStandard::pipe::io::Pipe const& l_p = l_stored;
      TW_ASSERT(l_p.a_class == p_old->a_class);
      TW_ASSERT(l_p.a_key == p_old->a_key);
      l_class->setDiameter(l_key, l_stored.a_diameter).set_attributeValues(l_stored.a_values);
    }
  } else {
    pipingStandard::pipe::Pipe& l_new = l_class->add(l_key, l_stored.a_diameter);
    l_new.set_attributeValues(l_stored.a_values);
    l_data->addMissing(l_id, l_stored);
    l_result = &l_new;
  }
  // Lets later references find the pipe through findRead and marks its size as used for
  // KeepOnlyRead. Must happen in both branches.
  l_data->a_read.emplace(l_id, l_result);
  p = l_result;
}

}  // namespace io

namespace pipingStandard {
namespace pipe {
namespace io {

Pipe::Pipe(::io::ReadBinaryArchive& p_in, std::pair<Class*, nominalSize::Key> const& p_key)
    : a_class(p_key.first), a_key(p_key.second), a_pipe(nullptr) {
  ::io::Access::Read(p_in, a_diameter);
  // The copy is noted before the attribute values are read and so lacks them; listText needs just
  // the class and the key.
  if (nominalSize::io::PipeDiameter::Fix(a_diameter, a_key))
    ::io::repairedDiameters().push_back(*this);
  try {
    ::io::Access::Read(p_in, static_cast<attribute::sdk::io::WithAttributeValues&>(*this));
  } catch (::io::ReadChunkError const&) {
    // Drops what was read before the failure, so that no partial set of values remains. The pipe
    // itself is kept with its diameter; exceptions of other types pass through.
    a_values.clear();
    ::io::unreadableValues().push_back(*this);
  }
}

}  // namespace io
}  // namespace pipe
}  // namespace pipingStandard

namespace io {
// Has to follow the member specialisations above: the language does not allow a member to be
// specialised after it has been instantiated.
template class UsedCatalogData<pipingStandard::pipe::Pipe*>;
}  // namespace io

#pragma once
// The pipes that a model uses: the pipe kind of io::UsedCatalogData.
//   ClassString "pipe classes", CanonicalPath "pipe/pipe-classes.xml", AccessRight ReadWrite;
//   Path() is the pipe-classes file in use.
//
// A reference to a pipe in a model: the class id, the size, then, in the first reference of
// each (class, size) written during a whole-model save, the section and the attribute values.
// Reading with a read record resolves each (class, size) once: a pipe the catalogue lacks is
// added to it (a_missing), one it defines otherwise takes the model's definition (a_different
// keeps both); a class the catalogue lacks is created. Without a read record, and for a first
// reference that carries no definition (a model written outside a whole-model save), the
// catalogue's pipe is taken (Class::NotFound when it has none).

#include <cstddef>
#include <functional>
#include <utility>

#include "common/io/BinaryArchive.h"
#include "common/io/UsedCatalogData.h"
#include "pipe/Class.h"
#include "pipe/io/Pipe.h"

namespace io {

template <>
struct UsedCatalogDataTraits<pipingStandard::pipe::Pipe*> {
  typedef std::pair<pipingStandard::pipe::Class*, nominalSize::Key> key_type;
  typedef pipingStandard::pipe::io::Pipe definition_type;
  // The catalogue's definition before the read, the model's.
  typedef std::pair<pipingStandard::pipe::io::Pipe, pipingStandard::pipe::io::Pipe> different_type;
  // Keys are equal by their class and registered size.
  struct hash_type {
    std::size_t operator()(key_type const& p) const {
      std::hash<void const*> const l_hash;
      return l_hash(p.first) * 31 + l_hash(p.second.get_impl());
    }
  };
};

template <>
std::wstring const& UsedCatalogData<pipingStandard::pipe::Pipe*>::ClassString();
template <>
boost::filesystem::path const& UsedCatalogData<pipingStandard::pipe::Pipe*>::CanonicalPath();
template <>
boost::filesystem::path& UsedCatalogData<pipingStandard::pipe::Pipe*>::Path();
template <>
CatalogAccessRight const& UsedCatalogData<pipingStandard::pipe::Pipe*>::AccessRight();
// Destroys the classes the read model did not use and takes out of the others the sizes it did
// not use (a class or size that a surviving curvature class bends stays); assertion
// "ReadData_()" without a read record.
template <>
void UsedCatalogData<pipingStandard::pipe::Pipe*>::KeepOnlyRead();
// The pipes whose stored attribute values could not be read and those whose stored section
// was repaired, since the last call (which forgets them).
template <>
boost::optional<std::wstring> UsedCatalogData<pipingStandard::pipe::Pipe*>::OnBeginReleaseRead(
    hostkit::Doc& p_doc);

// A reference (see above); a null pipe throws io::UCDkeyError before anything is written.
template <>
void WriteBinaryArchive::write<pipingStandard::pipe::Pipe*>(pipingStandard::pipe::Pipe* const& p);
template <>
void Access::Read<pipingStandard::pipe::Pipe*>(ReadBinaryArchive& p_in,
                                               pipingStandard::pipe::Pipe*& p);
// A class id; an id that no class has creates an empty class of that id.
template <>
void Access::Read<pipingStandard::pipe::Class*>(ReadBinaryArchive& p_in,
                                                pipingStandard::pipe::Class*& p);

extern template class UsedCatalogData<pipingStandard::pipe::Pipe*>;

}  // namespace io

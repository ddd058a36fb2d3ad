/*
 * Saves curvature classes to a binary archive and restores them by way of a small definition:
 * name, pipe class and, for a factor class, the factor. Whether the factor is set decides
 * throughout between a factor class and a tabulated one. On reading, a registered class with the
 * same id is compared with the definition and adapted if it differs; otherwise the definition
 * finds or creates one. The bends of a tabulated class are not part of the definition.
 */
#include "elbow/io/UsedCurvatureClasses.h"

#include <list>

#include "common/core/TW_error.h"
#include "common/instance/exceptions.h"
#include "elbow/CurvatureFactorClass.h"
#include "elbow/TabulatedCurvatureClass.h"
#include "nominalSize/io/Binary.h"
#include "pipe/io/UsedPipes.h"

namespace tw {
namespace elbow {
namespace io {

namespace {
using pipingStandard::elbow::CurvatureClass;
typedef std::wstring String;
}  // namespace

// a_cf stays unset unless the class is a CurvatureFactorClass, and the other methods read the kind
// from that.
CurvatureClassDefinition CurvatureClassDefinition::Of(CurvatureClass const& p_class) {
  CurvatureClassDefinition l_definition;
  l_definition.a_name = p_class.id();
  if (CurvatureFactorClass const* const l_factor =
          dynamic_cast<CurvatureFactorClass const*>(&p_class))
    l_definition.a_cf = l_factor->curvatureFactor();
  l_definition.a_pipeClass = p_class.pipeClass();
  return l_definition;
}

// Does not compare the name, as the caller has found the class by it. A class of the other kind
// does not match, and factors must be exactly equal.
bool CurvatureClassDefinition::describes(CurvatureClass const& p_class) const {
  if (p_class.basePipeClass() != a_pipeClass) return false;
  if (a_cf) {
    CurvatureFactorClass const* const l_factor =
        dynamic_cast<CurvatureFactorClass const*>(&p_class);
    return l_factor && l_factor->curvatureFactor() == *a_cf;
  }
  return dynamic_cast<TabulatedCurvatureClass const*>(&p_class) != nullptr;
}

// Returns a registered class with the same key if there is one, so that no second class is made
// for that key. For a factor class the key is factor and pipe class, so the class found can bear a
// name other than a_name.
CurvatureClass* CurvatureClassDefinition::makeClass() const {
  if (a_cf) {
    if (CurvatureFactorClass* const l_found =
            CurvatureFactorClass::Find(CurvatureFactorClass::Key(*a_cf, a_pipeClass)))
      return l_found;
    return new CurvatureFactorClass(a_name, *a_cf, a_pipeClass);
  }
  String const& l_pipeClassId = a_pipeClass->id();
  TW_ASSERT(a_name.length() > l_pipeClassId.length());
  // Takes the colon and the pipe class id off the end: "TabulatedCurvature:S:C:P" with pipe class
  // "P" leaves "TabulatedCurvature:S:C". The constructor adds that ending again, so passing the
  // full name would double it. The assertions check that the name really ends in this id.
  String const l_name = a_name.substr(0, a_name.length() - l_pipeClassId.length() - 1);
  // clang-format off
  TW_ASSERT(String (a_name, l_name.length() + 1) == a_pipeClass->id());
  // clang-format on
  TabulatedCurvatureClass::Key const l_key = TabulatedCurvatureClass::makeKey(l_name, a_pipeClass);
  auto const& l_tabulated = TabulatedCurvatureClass::TabulatedRegistry::Get_Instances();
  auto const l_it = l_tabulated.find(l_key);
  if (l_it != l_tabulated.end()) return l_it->second;
  // The new class has no bends yet; they have to be added separately, as createCurvedPipe does
  // when pipes are read.
  return new TabulatedCurvatureClass(l_name, a_pipeClass);
}

// Brings an existing class to this definition and returns the same pointer, so references to it
// stay valid. p must be of the kind that a_cf tells, or the assertion fails.
CurvatureClass* CurvatureClassDefinition::applyTo(CurvatureClass* p) const {
  if (a_cf) {
    CurvatureFactorClass* const l_cast = dynamic_cast<CurvatureFactorClass*>(p);
    TW_ASSERT(l_cast);
    l_cast->changeKey(CurvatureFactorClass::Key(*a_cf, a_pipeClass));
  } else {
    TabulatedCurvatureClass* const l_cast = dynamic_cast<TabulatedCurvatureClass*>(p);
    TW_ASSERT(l_cast);
    TabulatedCurvatureClass::Key const& l_current = l_cast->TabulatedRegistry::id();
    // The text part of the key is kept and just the pipe class is exchanged. An unchanged key is
    // not registered anew.
    TabulatedCurvatureClass::Key const l_key(l_current.first, a_pipeClass);
    if (l_key != l_current) l_cast->change_id(l_key);
  }
  p->setPipeClass(a_pipeClass);
  return p;
}

// Brings the registered class named a_name to the definition from the catalog. The class must
// exist and be a curvature class; a tabulated one goes through applyTo, a factor class through its
// own setters.
void updateFromCatalog(CurvatureClassDefinition const& p_catalog) {
  CurvatureClass* const l_class = dynamic_cast<CurvatureClass*>(
      pipingStandard::elbow::Class::Registry::Get_Instance(p_catalog.a_name));
  TW_ASSERT(l_class);
  if (!p_catalog.a_cf) {
    p_catalog.applyTo(l_class);
    return;
  }
  CurvatureFactorClass* const l_cfc = dynamic_cast<CurvatureFactorClass*>(l_class);
  TW_ASSERT(l_cfc);
  // The pipe class first: the factor's key is taken with it and the bends get its radii.
  l_cfc->setPipeClass(p_catalog.a_pipeClass);
  l_cfc->setCurvatureFactor(*p_catalog.a_cf);
}

}  // namespace io
}  // namespace elbow
}  // namespace tw

namespace io {

namespace {
typedef UsedCatalogData<pipingStandard::elbow::CurvatureClass*> UsedClassData;
using pipingStandard::elbow::CurvatureClass;
using tw::elbow::io::CurvatureClassDefinition;
}  // namespace

template <>
std::wstring const& UsedClassData::ClassString() {
  // Function-local statics are set up on first use, so they are ready even when called during the
  // start-up of another source file.
  static std::wstring const s_text = L"elbow classes";
  return s_text;
}
template <>
boost::filesystem::path const& UsedClassData::CanonicalPath() {
  static boost::filesystem::path const s_path = "elbow/elbow-classes.xml";
  return s_path;
}
template <>
boost::filesystem::path& UsedClassData::Path() {
  // Starts empty and is handed out as a changeable reference. The curved pipe data returns this
  // same variable.
  static boost::filesystem::path s_path;
  return s_path;
}
template <>
CatalogAccessRight const& UsedClassData::AccessRight() {
  static CatalogAccessRight const s_right = ReadWrite;
  return s_right;
}

// Deletes the listed curvature classes whose id was not read; read data must exist. The loop runs
// over its own copy of the list, so deleting a class cannot disturb the iteration.
template <>
void UsedClassData::KeepOnlyRead() {
  TW_ASSERT(ReadData_());
  std::list<CurvatureClass*> const l_classes = CurvatureClass::Listed::Get_Instances();
  for (CurvatureClass* const l_class : l_classes)
    if (!ReadData_()->a_read.count(l_class->id())) delete l_class;
}

// Writes the id, and on the first write also the flag for a factor, the factor if there is one,
// and the pipe class id. Read takes them in this order.
template <>
void WriteBinaryArchive::write<CurvatureClass*>(CurvatureClass* const& p) {
  if (!p) throw UCDkeyError();
  write(p->id());
  if (!UsedClassData::FirstWrite(p->id(), p)) return;
  CurvatureClassDefinition const l_definition = CurvatureClassDefinition::Of(*p);
  // The flag tells the reader whether a factor follows; without it a tabulated class could not be
  // told from a factor class.
  write(static_cast<bool>(l_definition.a_cf));
  if (l_definition.a_cf) write(*l_definition.a_cf);
  write(l_definition.a_pipeClass->id());
}

template <>
void Access::Read<CurvatureClass*>(ReadBinaryArchive& p_in, CurvatureClass*& p) {
  typedef pipingStandard::elbow::Class::Registry Registry;
  // Most references repeat a class already read: the id is copied only for a class not yet read.
  std::wstring const& l_read = p_in.readText();
  boost::shared_ptr<UsedClassData::ReadData> const& l_data = UsedClassData::ReadData_();
  if (l_data) {
    // A repeated reference consists of the id alone, so reading must stop here and leave the rest
    // of the archive untouched.
    if (CurvatureClass* const* const l_found = l_data->findRead(l_read)) {
      p = *l_found;
      return;
    }
  }
  // Copied before the archive is read further, as l_read is just a reference to text held
  // elsewhere.
  std::wstring const l_id = l_read;
  // Without read data nothing but the id is taken from the archive, and the class must already be
  // registered.
  if (!l_data) {
    // A class of another kind is not found either.
    p = dynamic_cast<CurvatureClass*>(Registry::Get_Instance(l_id));
    if (!p)
      throw instance::detail::indexed_lookup_failure<pipingStandard::elbow::Class, std::wstring>(
          l_id);
    return;
  }
  CurvatureClassDefinition l_model;
  l_model.a_name = l_id;
  bool l_hasFactor = false;
  Read(p_in, l_hasFactor);
  if (l_hasFactor) {
    nominalSize::CurvatureFactor l_factor;
    Read(p_in, l_factor);
    l_model.a_cf = l_factor;
  }
  Read(p_in, l_model.a_pipeClass);
  Registry::Map const& l_classes = Registry::Get_Instances();
  auto const l_it = l_classes.find(l_id);
  CurvatureClass* l_result = nullptr;
  if (l_it != l_classes.end() && dynamic_cast<CurvatureClass*>(l_it->second)) {
    l_result = dynamic_cast<CurvatureClass*>(l_it->second);
    // The difference is recorded before applyTo changes the class, because Of must still see the
    // old factor and pipe class.
    if (!l_model.describes(*l_result)) {
      l_data->addDifferent(
          l_id, UsedClassData::different_type(CurvatureClassDefinition::Of(*l_result), l_model));
      l_model.applyTo(l_result);
    }
  } else {
    // A registered class of another kind under the id cannot take the definition.
    if (l_it != l_classes.end())
      throw instance::detail::indexed_lookup_failure<pipingStandard::elbow::Class, std::wstring>(
          l_id);
    // No class has this id, so one is obtained from the definition and the id is noted as missing
    // beforehand.
    l_result = l_model.makeClass();
    l_data->addMissing(l_id, l_model);
  }
  // Lets later references to this id end at findRead, since the definition is written only the
  // first time.
  l_data->addRead(l_id, l_result);
  p = l_result;
}

}  // namespace io

namespace io {
template <>
boost::optional<std::wstring>
UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::OnBeginReleaseRead(hostkit::Doc&) {
  return boost::none;
}

template class UsedCatalogData<pipingStandard::elbow::CurvatureClass*>;
}  // namespace io

/*
 * Saves curved pipes to a binary archive and restores them, matching what is read with the pipes
 * already present in their curvature class. The model type here is a plain copy of a pipe's class,
 * size, radius and attribute values, used to compare, create or update the real pipe. Class and
 * size together identify a pipe; its definition follows only the first time it is written, and
 * later references stop after these two. During a read with read data, missing and differing pipes
 * are recorded so that the changes can be told afterwards.
 */
#include "elbow/io/CurvatureCurvedPipe.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "common/core/TW_error.h"
#include "common/io/Chunk.h"
#include "common/io/ReadValueError.h"
#include "elbow/io/UsedCurvatureClasses.h"
#include "nominalSize/io/Binary.h"
#include "nominalSize/io/Key.h"

namespace tw {

// Gives the text "(class id, size)" for error messages; p_class must not be null.
std::wstring printClassAndKey(pipingStandard::elbow::CurvatureClass const* p_class,
                              nominalSize::Key const& p_key) {
  std::wostringstream l_text;
  l_text << L"(" << p_class->id() << L", " << p_key << L")";
  return l_text.str();
}

namespace elbow {
namespace io {

CurvatureCurvedPipe::CurvatureCurvedPipe(pipingStandard::elbow::CurvatureClass* p_class,
                                         nominalSize::Key const& p_key,
                                         nominalSize::Length const& p_radius)
    : a_class(p_class), a_DN(p_key), a_radius(p_radius) {}

CurvatureCurvedPipe::CurvatureCurvedPipe(pipingStandard::elbow::CurvatureCurvedPipe const& p)
    : attribute::sdk::io::WithAttributeValues(p),
      a_class(p.class_()),
      a_DN(p.get_nd()),
      a_radius(p.a_radius) {
  a_source = nullptr;
}

// Radii are compared exactly, without a tolerance, so the smallest change counts as a difference.
// p must not be null.
bool CurvatureCurvedPipe::operator==(CurvedPipePtr const& p) const {
  return attribute::sdk::io::WithAttributeValues::operator==(*p) && p->class_() == a_class &&
         p->get_nd() == a_DN && p->a_radius.value() == a_radius.value();
}

// Sets the radius on the pipe of the same size in p_class, which need not be the class stored in
// the model.
void CurvatureCurvedPipe::applyTo(pipingStandard::elbow::CurvatureClass* p_class) const {
  CurvedPipePtr const l_cp = p_class->curvedPipe(a_DN);
  TW_ASSERT(l_cp);
  l_cp->a_radius = a_radius;
}

// Turns the lookup exception into an empty result, so callers can treat a missing size as a normal
// case.
boost::optional<CurvedPipePtr> findCurvedPipe(pipingStandard::elbow::CurvatureClass* p_class,
                                              nominalSize::Key const& p_key) {
  try {
    return p_class->curvedPipe(p_key);
  } catch (pipingStandard::elbow::Class::CPlookupFailure const&) {
    return boost::none;
  }
}

// The attribute values are set before the pipe is handed to the class, so the class receives it
// complete. The pointer returned by addCurvedPipe is the one to keep using.
CurvedPipePtr createCurvedPipe(CurvatureCurvedPipe const& p) {
  pipingStandard::elbow::CurvatureCurvedPipe* const l_new =
      new pipingStandard::elbow::CurvatureCurvedPipe(p.a_class, p.a_DN, p.a_radius);
  l_new->set_attributeValues(p.a_values);
  return p.a_class->addCurvedPipe(p.a_DN, l_new);
}

// Changes the pipe in place, so existing pointers to it see the new radius and values. Class and
// size are its identity and must already agree with the model; p_old serves just to check that.
CurvedPipePtr updateCurvedPipe(CurvatureCurvedPipe const& p, CurvedPipePtr const& p_old) {
  TW_ASSERT(p.a_class == p_old->class_());
  TW_ASSERT(p.a_DN == p_old->get_nd());
  CurvedPipePtr const l_cp = p.a_class->curvedPipe(p.a_DN);
  l_cp->a_radius = p.a_radius;
  l_cp->set_attributeValues(p.a_values);
  return l_cp;
}

}  // namespace io
}  // namespace elbow
}  // namespace tw

namespace io {

namespace {
typedef UsedCatalogData<tw::elbow::io::CurvedPipePtr> Used;
typedef UsedCatalogData<pipingStandard::elbow::CurvatureClass*> UsedClasses;
using pipingStandard::elbow::CurvatureClass;
using tw::elbow::io::CurvedPipePtr;
}  // namespace

// Curved pipes live in the same catalog as their classes, so text, canonical path and access right
// are taken from the class data.
template <>
std::wstring const& Used::ClassString() {
  static std::wstring const s_text = UsedClasses::ClassString();
  return s_text;
}
template <>
boost::filesystem::path const& Used::CanonicalPath() {
  static boost::filesystem::path const s_path = UsedClasses::CanonicalPath();
  return s_path;
}
template <>
boost::filesystem::path& Used::Path() {
  // Returns the class data's own variable rather than a copy: a path set through either type holds
  // for both.
  return UsedClasses::Path();
}
template <>
CatalogAccessRight const& Used::AccessRight() {
  static CatalogAccessRight const s_right = UsedClasses::AccessRight();
  return s_right;
}

// Removes the sizes that were not read from classes of which at least one pipe was read. If a
// class has sizes A, B and C and only A was read, B and C go; a class without a read pipe is not
// in l_used and keeps its sizes.
template <>
void Used::KeepOnlyRead() {
  TW_ASSERT(ReadData_());
  std::map<CurvatureClass*, std::set<nominalSize::Key>> l_used;
  for (auto const& l_entry : ReadData_()->a_read)
    l_used[l_entry.first.first].insert(l_entry.first.second);
  for (auto const& l_entry : l_used)
    for (nominalSize::Key const& l_key : l_entry.first->keys())
      if (!l_entry.second.count(l_key)) l_entry.first->removeCurvedPipe(l_key);
}

// The order is class, size, then radius and attribute values on the first write. Read depends on
// it. A null pointer has no class or size to write and throws.
template <>
void WriteBinaryArchive::write<CurvedPipePtr>(CurvedPipePtr const& p) {
  if (!p) throw UCDkeyError();
  CurvatureClass* const l_class = p->class_();
  nominalSize::Key const& l_key = p->get_nd();
  bool const l_first = Used::FirstWrite(Used::key_type(l_class, l_key), p);
  // Written before in this save: the class's and the size's definitions went with it, their
  // references follow without asking their records.
  bool const l_repeated = !l_first && Used::WrittenData();
  {
    WriteChunk const l_chunk(*this, Version(1, 0));
    if (l_repeated)
      write(l_class->id());
    else
      write(l_class);
  }
  if (l_repeated)
    nominalSize::io::writeRepeatedKey(*this, l_key);
  else
    write(l_key);
  // A repeated reference ends here, just where Read returns once it finds the pipe in its read
  // data.
  if (!l_first) return;
  write(p->a_radius);
  write(static_cast<attribute::sdk::WithAttributeValues const&>(*p));
}

// Restores a pipe from its class and size, and from its definition if this is the first time the
// pair is read.
template <>
void Access::Read<CurvedPipePtr>(ReadBinaryArchive& p_in, CurvedPipePtr& p) {
  ReadChunk const l_outer(p_in);
  // clang-format off
  TW_ASSERT(l_outer.get_version() <= Version (1, 1));
  // clang-format on
  CurvatureClass* l_class = nullptr;
  {
    ReadChunk const l_inner(p_in, Version(1, 0));
    Read(p_in, l_class);
  }
  nominalSize::Key l_key;
  Read(p_in, l_key);
  Used::key_type const l_id(l_class, l_key);
  boost::shared_ptr<Used::ReadData> const& l_data = Used::ReadData_();
  // Without read data no definition is expected: the pipe must already exist in the class,
  // otherwise the read fails.
  if (!l_data) {
    boost::optional<CurvedPipePtr> const l_found = tw::elbow::io::findCurvedPipe(l_class, l_key);
    if (!l_found) throw tw::elbow::io::CurvedPipeNotFound(tw::printClassAndKey(l_class, l_key));
    p = *l_found;
    return;
  }
  // This check must come before the radius is read, because the definition is stored only once and
  // a repeated reference has nothing more to consume.
  if (CurvedPipePtr const* const l_read = l_data->findRead(l_id)) {
    p = *l_read;
    return;
  }
  tw::elbow::io::CurvatureCurvedPipe l_model(l_class, l_key, nominalSize::Length());
  Read(p_in, l_model.a_radius);
  // Written as a negated comparison so that NaN is rejected along with zero and negative radii.
  if (!(l_model.a_radius.value() > 0.0))
    throw ReadValueError(L"The curvature radius " + numberText(l_model.a_radius.value()) +
                         L" m of " + tw::printClassAndKey(l_class, l_key) + L" is not positive.");
  // Attribute values are read only from version 1.1; with an earlier version the model keeps its
  // default ones.
  if (l_outer.get_version() == Version(1, 1))
    Read(p_in, static_cast<attribute::sdk::io::WithAttributeValues&>(l_model));
  CurvedPipePtr l_result;
  boost::optional<CurvedPipePtr> const l_found = tw::elbow::io::findCurvedPipe(l_class, l_key);
  if (l_found) {
    if (l_model == *l_found) {
      l_result = *l_found;
    } else {
      // Recorded before the update, since the copy of the found pipe must hold the old radius and
      // values.
      l_data->addDifferent(
          l_id, Used::different_type(tw::elbow::io::CurvatureCurvedPipe(**l_found), l_model));
      l_result = tw::elbow::io::updateCurvedPipe(l_model, *l_found);
    }
  } else {
    l_result = tw::elbow::io::createCurvedPipe(l_model);
    l_data->addMissing(l_id, l_model);
  }
  // From here on, further references to this class and size are answered by findRead.
  l_data->addRead(l_id, l_result);
  p = l_result;
}

}  // namespace io

namespace io {
template <>
boost::optional<std::wstring> UsedCatalogData<tw::elbow::io::CurvedPipePtr>::OnBeginReleaseRead(
    hostkit::Doc&) {
  return boost::none;
}

// Stands after the specializations because a member must be specialized before its first
// instantiation; the template supplies the remaining members.
template class UsedCatalogData<tw::elbow::io::CurvedPipePtr>;
}  // namespace io

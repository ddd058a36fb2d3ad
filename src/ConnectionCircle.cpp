/*
 * Implements the end of a piping element, a sized circle that can be linked to one other circle.
 * Linking and unlinking go through the base link and register the owner as changed in the
 * document. Since edits replace objects by copies, a circle is found again by its index within its
 * element, which duplicateOwner and lookup both depend on.
 */
#include "ConnectionCircle.h"

#include <settingskit/actualOptions.h>

#include "PipeUD.h"
#include "PipingElementUD.h"
#include "common/core/TW_error.h"
#include "hostkit/Doc.h"
#include "nominalSize/io/Binary.h"

namespace tw {

void ConnectionCircle::writeFields(::io::WriteBinaryArchive& p_out) const {
  p_out.write(circle);
  if (!p_out.archive().WriteBool(a_marked)) throw ::io::WriteError();
}

void ConnectionCircle::readFields(::io::ReadBinaryArchive& p_in, ::io::Version const& p_version) {
  // The fields are read in the order in which writeFields puts them: the circle, then the mark.
  if (p_version == a_Version) {
    ::io::Access::Read(p_in, circle);
    if (!p_in.archive().ReadBool(&a_marked)) throw ::io::ReadError();
    return;
  }
  // clang-format off
  TW_ASSERT(p_version.get_major() == 1);
  TW_ASSERT(p_version.get_minor() == 0);
  // clang-format on
  // The first layout: a host circle without its size, which cannot be joined by size.
  ON_Circle l_circle;
  if (!p_in.archive().ReadCircle(l_circle)) throw ::io::ReadError();
  TW_ASSERT(0);
}

PipingElementUD* ConnectionCircle::get_element() const { return get_assemblable(); }

ConnectionCircle* ConnectionCircle::get_opposite() const {
  if (!isLinked()) return nullptr;
  ConnectionCircle* const l_return = dynamic_cast<ConnectionCircle*>(ObjectLink::get_opposite());
  TW_ASSERT(l_return);
  return l_return;
}

ConnectionCircle* ConnectionCircle::otherCC() const { return get_element()->otherCC(this); }

int ConnectionCircle::layerIndex() const {
  CRhinoObject const* const l_owner = get_element()->get_owner();
  TW_ASSERT(l_owner);
  return l_owner->Attributes().m_layer_index;
}

// Parallel normals alone would also accept two side-by-side pipes; the line between the centres
// must follow the axis too. Circles facing opposite ways still count as coaxial.
bool ConnectionCircle::isCoaxialWith(ConnectionCircle const& p) const {
  double const l_angle = actualOptions::Tolerance::Angle();
  return circle.normal().IsParallelTo(p.circle.normal(), l_angle) != 0 &&
         (p.circle.center() - circle.center()).IsParallelTo(circle.normal(), l_angle) != 0;
}

void ConnectionCircle::connect(ConnectionCircle* p, hostkit::Doc& p_doc) {
  link(p);
  p_doc.add_changedObject(get_element()->get_owner());
  // A new link starts unmarked on both sides, whatever the free ends carried before.
  a_marked = false;
  p->a_marked = false;
}

ConnectionCircle* ConnectionCircle::disconnect(hostkit::Doc& p_doc) {
  p_doc.add_changedObject(get_element()->get_owner());
  return dynamic_cast<ConnectionCircle*>(unlink());
}

ConnectionCircle* ConnectionCircle::duplicateOwner(hostkit::Doc& p_doc, std::set<ON_UUID>* p_done) {
  int const l_index = getIndex();
  UserData* const l_copy = get_element()->duplicateAssembly(p_doc, p_done);
  ConnectionCircle* const l_return = dynamic_cast<ConnectionCircle*>(l_copy->getLink(l_index));
  TW_ASSERT(l_return);
  return l_return;
}

ConnectionCircle* ConnectionCircle::lookup(hostkit::Doc& p_doc) const {
  PipingElementUD* const l_element =
      PipingElementUD::Get(p_doc.lookup(get_element()->get_ownerId()));
  // Null tells the caller that the document has no piping element under this owner's id.
  if (!l_element) return nullptr;
  return dynamic_cast<ConnectionCircle*>(l_element->getLink(getIndex()));
}

bool ConnectionCircle::reservePipeShortening(double p_length,
                                             std::map<PipeUD*, double>& p_reserved) {
  // A negative p_length shortens. For a pipe of 10 with 3 reserved, -4 leaves 10 - 3 - 4 = 3 and
  // raises the reservation to 7; another -4 would leave -1 and is refused if the far end is
  // linked. A refusal leaves p_reserved as it was.
  PipeUD* const l_pipe = dynamic_cast<PipeUD*>(get_element());
  if (!l_pipe) return false;
  auto const l_it = p_reserved.find(l_pipe);
  double const l_already = l_it == p_reserved.end() ? 0.0 : l_it->second;
  double const l_rest = l_pipe->length() - l_already + p_length;
  // Beyond its whole length a pipe can only go when nothing is joined at its far end.
  if (l_rest < -actualOptions::Tolerance::Absolute() && otherCC()->isLinked()) return false;
  p_reserved[l_pipe] = l_already - p_length;
  return true;
}

bool isLinkedUnmarkedCircle(ConnectionCircle const* p) { return p->isLinked() && !p->a_marked; }

}  // namespace tw

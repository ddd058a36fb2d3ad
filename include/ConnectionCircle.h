#pragma once
// tw::ConnectionCircle: one port of a piping element, the circle where it ends and where it can
// be joined to the port of another element. A link end (class id 3) owned by the element's user
// data: joining two ports links their circles. The normal points out of the element; two
// joined ports share their centre and have opposite normals.
//
// Data: chunk 1.1 { the plain link part; the nominal circle; the mark (bool) }. A marked
// linked circle is drawn in its own colour, is not crossed when pipelines are grouped and
// anchors no pipeline label; joining clears the mark.

#include <map>
#include <set>

#include <platform/rhino.h>

#include "PipingElementUD.h"
#include "assembling/LinkWithFields.h"
#include "nominalSize/Circle.h"

namespace hostkit {
class Doc;
}

namespace tw {

class PipeUD;

class ConnectionCircle
    : public assembling::LinkWithFields<ConnectionCircle, PipingElementUD, PipingElementUD, 1, 1> {
 public:
  ConnectionCircle() = default;
  explicit ConnectionCircle(nominalSize::Circle const& p_circle) : circle(p_circle) {}

  void writeFields(::io::WriteBinaryArchive& p_out) const;
  // Version 1.0 (a host circle without size) is read, then refused (assertion "0").
  void readFields(::io::ReadBinaryArchive& p_in, ::io::Version const& p_version);

  PipingElementUD* get_element() const;
  // The circle linked to this one, or null.
  ConnectionCircle* get_opposite() const;
  ConnectionCircle* get_linkedCircle() const { return get_opposite(); }
  // The other circle of a two-circle element.
  ConnectionCircle* otherCC() const;
  // The layer index of the element's object.
  int layerIndex() const;
  // Parallel normals (either way) and the other centre on this axis, within the angle
  // tolerance; false for the same centre.
  bool isCoaxialWith(ConnectionCircle const& p) const;

  // Links the two (LinkError when p is linked), records this object as changed and clears both
  // marks. No geometry is checked: joins go through tw::connectCircles.
  void connect(ConnectionCircle* p, hostkit::Doc& p_doc);
  // Records this object as changed, unlinks the pair and returns the former partner.
  ConnectionCircle* disconnect(hostkit::Doc& p_doc);
  // The circle of the same index on the duplicate of the owner's assembly.
  ConnectionCircle* duplicateOwner(hostkit::Doc& p_doc, std::set<ON_UUID>* p_done = nullptr);
  // The circle of the same index on the object that now bears the owner's id; null when it
  // carries no piping data.
  ConnectionCircle* lookup(hostkit::Doc& p_doc) const;

  // Lengthens (L > tol) or shortens (L < -tol) the network at this free end; the resulting
  // free end, or null.
  ConnectionCircle* extend(hostkit::Doc& p_doc, double p_length);
  // Whether this pipe end can move back by -p_length, given what is already reserved on each
  // pipe; records the reservation when it can.
  bool reservePipeShortening(double p_length, std::map<PipeUD*, double>& p_reserved);

  nominalSize::Circle circle;
  bool a_marked = false;
};

// Linked and not marked.
bool isLinkedUnmarkedCircle(ConnectionCircle const* p);

}  // namespace tw

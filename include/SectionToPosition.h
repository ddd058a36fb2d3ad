#pragma once
// tw::SectionToPosition: the piece of pipeline a position picker places, seen through its
// catalog port circles. For each nominal size it accepts, its candidates (SectionCandidates) give
// one circle to put against a free end and one aligned pair to put into a pipe; the pair's
// distance is the length the section takes on a pipe.
//
// The section keeps one free connection circle of its own per catalog circle asked for (a copy
// of the catalog circle, in the component's coordinates, belonging to no element), so that
// snap tools work on connection circles before any component exists. It owns them; their
// addresses stay valid for its whole life. Catalog circles are matched by identity, never by
// geometry; a placed component's circles are matched by port order.
//
// Abstract: component() tells which catalog component owns a circle.

#include <memory>
#include <set>
#include <utility>

#include <boost/bimap.hpp>
#include <boost/bimap/set_of.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <platform/rhino.h>

#include "PipingElementUD.h"
#include "deducedVariable/DeducedVariable.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"
#include "nominalSize/OppositeCircles.h"

namespace component {
class Component;
}

namespace tw {

class ConnectionCircle;
class SectionCandidates;

class SectionToPosition : boost::noncopyable {
 public:
  typedef boost::shared_ptr<nominalSize::Circle const> CirclePtr;
  typedef std::pair<ConnectionCircle*, ConnectionCircle*> CirclePair;
  typedef boost::bimap<boost::bimaps::set_of<CirclePtr>, boost::bimaps::set_of<ConnectionCircle*>>
      Circles;

  // p_candidates must not be null (assertion "p_candidates").
  explicit SectionToPosition(std::shared_ptr<SectionCandidates> const& p_candidates);
  // Deletes the section's connection circles.
  virtual ~SectionToPosition();

  // The catalog component that owns the circle.
  virtual ::component::Component const* component(CirclePtr const& p_circle) const = 0;
  // The candidates' length for the size, in model units; follows the candidates.
  virtual std::shared_ptr<deducedVariable::v<double>> lengthToInsert(
      nominalSize::Key const& p_nd) const;
  // After the document's objects were duplicated: looks held objects up again; nothing here.
  virtual void relink(hostkit::Doc& p_doc);
  // The element of the list at the circle's port position in its component (assertions
  // "p_otherList.size() == l_circles.size()", "l_it != l_last").
  virtual ConnectionCircle* matchingCircle(CirclePtr const& p_circle,
                                           PipingElementUD::CCs const& p_otherList) const;

  bool contains_nd(nominalSize::Key const& p_nd) const { return a_nds.count(p_nd) != 0; }
  std::set<nominalSize::Key> const& nds() const { return a_nds; }
  // The candidates offer aligned pairs (a position on a pipe needs them).
  bool hasAlignedNcs() const;
  // The candidates have an aligned pair of the size.
  bool fitsPipe(nominalSize::Key const& p_nd) const;
  std::shared_ptr<SectionCandidates> const& candidates() const { return a_candidates; }

  // The current candidate circle, respectively pair, for the size.
  CirclePtr candidateCircle(nominalSize::Key const& p_nd) const;
  deducedVariable::v<nominalSize::OppositeCircles> oppositeCircles(
      nominalSize::Key const& p_nd) const;

  // The section's circle of the catalog circle, made on first request.
  ConnectionCircle* makeCc(CirclePtr const& p_circle);
  // The existing one (assertions "l_it != a_ccs.left.end()", "l_return").
  ConnectionCircle* get_cc(CirclePtr const& p_circle) const;
  // The catalog circle of one of the section's circles (assertion "l_it != a_ccs.right.end()").
  CirclePtr get_circle(ConnectionCircle const* p_cc) const;
  // The circle put against a free end of the size.
  ConnectionCircle* ccForNd(nominalSize::Key const& p_nd);
  // The circles of the current pair of the size, made when needed, respectively existing.
  CirclePair makeOppositeCcs(nominalSize::Key const& p_nd);
  CirclePair oppositeCcs(nominalSize::Key const& p_nd) const;
  // On a placed copy of the component: its circle at the port position of the candidate
  // circle, respectively of the pair's circles (assertions "p_obj", "l_data").
  ConnectionCircle* objectCircle(nominalSize::Key const& p_nd, CRhinoObject const* p_obj) const;
  CirclePair objectCircles(nominalSize::Key const& p_nd, CRhinoObject const* p_obj) const;

 protected:
  std::set<nominalSize::Key> a_nds;

 private:
  std::shared_ptr<SectionCandidates> a_candidates;
  Circles a_ccs;
};

}  // namespace tw

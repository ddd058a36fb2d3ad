#pragma once
// tw::tapping::Class: a tapping class, the rules by which a branch is tapped on a straight
// pipe: which sizes may be tapped with which branch sizes, at which angles between the main
// pipe and the branch (radians), how much room a tapping takes (tw::tapping::Lengths) and
// which catalog component realises it. A class registers itself under its id, which starts
// with its kind ("Automatic:", "Component:"), while it lives; tappings and options point at
// it. The registry keeps a default class (the profile's "TappingDefaultClass" is its pending
// name) and backs the "tapping" catalogue of the command options.

#include <exception>
#include <list>
#include <set>
#include <string>
#include <utility>

#include <boost/shared_ptr.hpp>

#include <platform/on/point.h>

#include "common/instance/indexedWithDefault.h"
#include "nominalSize/Catalog.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"
#include "tapping/Lengths.h"

namespace component {
class Component;
}
namespace hostkit {
class Doc;
}
namespace pipingStandard {
namespace pipe {
class Class;
}
}  // namespace pipingStandard

namespace tw {

class ConnectionCircle;

namespace pipeline {
class Polyline;
}

namespace tapping {

class Tapping;

class Class : public instance::indexedWithDefault<Class, std::wstring> {
 public:
  typedef instance::common_indexed<Class, std::wstring, 1, 0, 1> Registry;
  typedef instance::indexedWithDefault<Class, std::wstring> WithDefault;
  typedef nominalSize::Key Key;
  typedef pipingStandard::pipe::Class PipeClass;
  // Ascending radians.
  typedef std::set<double> Angles;
  // The largest L1 and the largest L2 that keep a tapping on its pipe.
  typedef std::pair<double, double> MaximumLengths;
  typedef nominalSize::Catalog<Registry::Map> Catalogue;
  typedef std::list<boost::shared_ptr<Tapping>> Candidates;
  // Two pipe ends: the side of the caller's pipe end first.
  typedef std::pair<ConnectionCircle*, ConnectionCircle*> PipeEnds;

  // No allowed angle for a request.
  struct NoAngle : std::exception {};

  // Leaves the registry and the default list.
  ~Class() override;

  // The class to use on pipes of that pipe class: this one.
  virtual Class const* asClass(PipeClass const* p_pipeClass) const;
  // Whether pipes of that class can be tapped with this class.
  virtual bool acceptsMainPipeClass(PipeClass const* p_pipeClass) const = 0;
  // The allowed angle nearest to the angle between the two unit directions, among the angles
  // whose lengths fit (NoAngle when none does).
  virtual double allowedAngle(ON_3dVector const& p_mainDirection,
                              ON_3dVector const& p_branchDirection, Key const& p_main,
                              Key const& p_branch, MaximumLengths const& p_maximum) const;
  // newTapping oriented towards the target, which moves onto the nearest allowed direction at
  // the same distance from the point (NoAngle when none fits).
  virtual boost::shared_ptr<Tapping> createTapping(ConnectionCircle* p_pipeEnd,
                                                   ON_3dPoint const& p_point, Key const& p_branch,
                                                   hostkit::Doc& p_doc, ON_3dPoint& p_target) const;
  // A new tapping of the class's kind on the pipe end at the point, not oriented yet; the caller
  // owns it.
  virtual Tapping* newTapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point,
                              Key const& p_branch, hostkit::Doc& p_doc) const = 0;
  virtual Lengths lengths(double p_angle, Key const& p_main, Key const& p_branch) const = 0;
  // The angles of the table whose L1 and L2 do not exceed the maximum lengths.
  virtual Angles angles(Key const& p_main, Key const& p_branch,
                        MaximumLengths const& p_maximum) const;
  // Every angle the class offers for the pair (kept by the class).
  virtual Angles const& angleTable(Key const& p_main, Key const& p_branch) const = 0;
  // Whether a branch of that size can be tapped on a pipe end of that circle.
  virtual bool acceptsOnCircle(nominalSize::Circle const& p_pipeEnd, Key const& p_branch) const = 0;
  // Whether a pipeline of that pipe class may start from a tapping of this class.
  virtual bool acceptsBranchPipeClass(PipeClass const* p_pipeClass) const = 0;
  virtual bool acceptsKeys(Key const& p_main, Key const& p_branch) const = 0;
  virtual bool acceptsBranchKey(Key const& p_branch) const = 0;
  // The sizes a branch may have, ascending.
  virtual std::list<Key> keys() const = 0;
  // Makes the block definitions of the class's components available in the document; nothing
  // here.
  virtual void importModels(hostkit::Doc& p_doc) const;
  // The catalog component that realises a tapping of the sizes at the angle.
  virtual ::component::Component* buildComponent(Key const& p_main, Key const& p_branch,
                                                 double p_angle, hostkit::Doc& p_doc) const = 0;

  // Places the component of a tapping at the point (an angle above a right angle beyond the
  // tolerance is placed from the pipe's other end at its supplement) on the tapped pipe's layer,
  // its branch towards the direction, and replaces the pipe by two pipes joined to the
  // component's main circles and to the former neighbours. The out pair, when given, receives
  // the two new pipes' ends at the former ends, the side of p_pipeEnd first. Returns the
  // component's branch circle.
  ConnectionCircle* createInDocument(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point,
                                     Key const& p_branch, double p_angle,
                                     ON_3dVector const& p_direction, hostkit::Doc& p_doc,
                                     PipeEnds* p_out = nullptr) const;

  // The tappings on the pipe of the end, in ascending angle, on which the pipeline being drawn
  // can end with its next segment: at each angle of the table, the point of the axis from which
  // a branch at that angle points at the polyline's last point ("!p_polyline.empty()"), strictly
  // inside the pipe, where the class accepts the pipe's class ("l_pud": a straight pipe), the
  // tapping keeps that very angle, its footprint stays strictly inside the pipe (measured from
  // its reference end), the last point is at least at the branch end, the polyline takes the
  // branch end as its next vertex unchanged and it does not overlap the start tapping. None
  // when the last point lies on the axis line.
  Candidates candidatesFromPolyline(pipeline::Polyline& p_polyline, Key const& p_branch,
                                    boost::shared_ptr<Tapping> const& p_start,
                                    ConnectionCircle* p_pipeEnd, hostkit::Doc& p_doc) const;

  // The tapping catalogue over the registry (made on the first call: the ids must be option
  // value names, else nominalSize::BadCatalogKeys naming "tapping"), with a preferred list of
  // its own.
  static Catalogue* Catalog();
  // The angle of the set nearest to the candidate: the first not below it when within the
  // angle tolerance, the nearer of it and the one before (a tie to the larger), the largest
  // when the candidate exceeds them all. An empty set throws NoAngle.
  static double NearestAngle(double p_candidate, Angles const& p_angles);

 protected:
  // Registers the class (instance::indexed_duplicate_key for a taken id).
  explicit Class(std::wstring const& p_id);
};

}  // namespace tapping
}  // namespace tw

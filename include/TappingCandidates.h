#pragma once
// The tappings a tapping class allows on pipes, per pipe and branch size, built once and kept:
// tw::TappingCandidates holds, for one class and document, one tw::TappingByND per pipe asked
// for; each holds, per branch size, the tappings at the class's angles that fit on the pipe,
// keyed by the angle of the class's table. The tables only grow: a pipe's table reflects the
// pipe as it was when first asked for.

#include <map>

#include <boost/shared_ptr.hpp>

#include "nominalSize/Key.h"

namespace hostkit {
class Doc;
}
namespace on {
class Line;
}

namespace tw {

class ConnectionCircle;
class PipeUD;

namespace tapping {
class Class;
class Tapping;
}  // namespace tapping

// Angle of the class's table (radians) to the tapping built at it.
typedef std::map<double, boost::shared_ptr<tapping::Tapping>> TappingsByAngle;

class TappingByND {
 public:
  // The pipe's first circle is the reference end of every tapping.
  TappingByND(PipeUD const* p_pipe, tapping::Class const* p_class, hostkit::Doc& p_doc);

  // The branch size's tappings, computed on the first request.
  TappingsByAngle const& get(nominalSize::Key const& p_branch);

  std::map<nominalSize::Key, TappingsByAngle> a_tappings;
  ConnectionCircle* a_pipeEnd;
  nominalSize::Key a_mainND;
  boost::shared_ptr<on::Line> a_axis;
  tapping::Class const* a_class;
  hostkit::Doc& a_doc;
};

class TappingCandidates {
 public:
  TappingCandidates(tapping::Class const* p_class, hostkit::Doc& p_doc);

  // The pipe's table, made on the first request with the class that the tapping class gives
  // for the pipe's pipe class; info::PipeData::NoPipeClass for a pipe without pipe class, at
  // every call.
  TappingByND& byND(PipeUD const* p_pipe);

  std::map<PipeUD const*, TappingByND> a_byPipe;
  tapping::Class const* a_class;
  hostkit::Doc& a_doc;
};

// The smallest of min(L1, L2) over the tappings of the map (assertion "!l_first" for a map
// without tapping).
double minimumTappingLength(TappingsByAngle const& p_map);
// The tapping stored under exactly that angle, or none.
boost::shared_ptr<tapping::Tapping> tappingAtAngle(TappingsByAngle const& p_map, double p_angle);
// The class's tappings of the branch size on the pipe of the end, at every angle of its table
// (an angle above a right angle measured from the other end), kept where the length exceeds
// L1 + L2; none when the class refuses the pipe class or the sizes.
TappingsByAngle tappingsByAngle(ConnectionCircle* p_pipeEnd, nominalSize::Key const& p_branch,
                                double p_length, tapping::Class const* p_class,
                                hostkit::Doc& p_doc);

}  // namespace tw

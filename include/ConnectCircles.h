#pragma once
// Joining piping ends. tw::connectCircles is the one gate through which two free connection
// circles are joined: it checks pipe classes, free state, layers, sizes and facing before it
// changes anything, then links the two ports or, when both belong to straight pipes, replaces
// the two pipes by one (so a straight run between two other elements is always one pipe).
// Refusals the designer can cause show a message box titled "Connect failure" first.

#include <exception>
#include <map>
#include <utility>

#include <boost/optional.hpp>

#include <platform/rhino.h>

namespace hostkit {
class Doc;
}
namespace info {
struct PipeData;
}

namespace tw {

class ConnectionCircle;

// A join was refused; its message box has been shown (or none for circles not facing).
struct ImpossibleConnectionException : std::exception {};

typedef std::pair<ConnectionCircle*, ConnectionCircle*> CirclePair;

// Joins c2 to c1. A c2 on another layer is refused unless allowed, then moved with its whole
// assembly to c1's layer. Two pipes are merged: the result is then the merged pipe's circles at
// the first pipe's far end and at the second pipe's far end; none otherwise.
boost::optional<CirclePair> connectCircles(hostkit::Doc& p_doc, ConnectionCircle* p_c1,
                                           ConnectionCircle* p_c2, bool p_otherLayer);
// Joins two free ends picked by the designer, moving p_out's network rigidly onto p_in first
// when they do not face each other (onto p_in's layer). hostkit::CommandException 3 after a
// message for different sizes, or ends of one network that do not face each other.
void connectFreeEnds(hostkit::Doc& p_doc, ConnectionCircle* p_in, ConnectionCircle* p_out);
// A new pipe from the point to the target circle (class of the data), joined to the target and
// to p_at when given; its circle at the point. A point on the target's centre builds nothing:
// p_at is joined to the target (and the target returned), or null without p_at.
ConnectionCircle* connectPointToCircle(hostkit::Doc& p_doc, ON_3dPoint const& p_point,
                                       ConnectionCircle* p_target, ConnectionCircle* p_at,
                                       info::PipeData const& p_data);
// Replaces the pipe of p_circle by a pipe from p_circle's centre to the first target and one
// from the other end's centre to the second, each joined to the former neighbour of its end.
CirclePair replacePipeByTwo(hostkit::Doc& p_doc, ConnectionCircle* p_circle,
                            CirclePair const& p_targets);

// Joins circles while pipes merge under it: a circle that vanished in a merge is replaced by
// the circle of the merged pipe that took its place.
class CircleReconnector {
 public:
  explicit CircleReconnector(hostkit::Doc& p_doc) : a_doc(p_doc) {}
  void connect(ConnectionCircle* p_c1, ConnectionCircle* p_c2);

 private:
  hostkit::Doc& a_doc;
  std::map<ConnectionCircle*, ConnectionCircle*> a_replaced;
};

}  // namespace tw

// The probe's network commands (see piping_probe.cpp for the naming of objects and circles):
//   PF_Pipe "CLASS" DN X,Y,Z X,Y,Z LAYER     a pipe solid between the points; "pipe #SERIAL"
//   PF_Join S I S I OTHERLAYER               tw::connectCircles; "joined" or "merged #S I #S I"
//   PF_FreeEnds S I S I                      tw::connectFreeEnds
//   PF_Extend S I LENGTH                     ConnectionCircle::extend; "end #S I" or "end none"
//   PF_Rebuild S                             rebuilds a pipe or an elbow ("rebuilt unconnected"
//                                            when an elbow's neighbour could not be joined)
//   PF_Reconnect S I S I S I S I             two joins through one tw::CircleReconnector, the
//                                            four circles taken first; "reconnected"
//   PF_PointTo "CLASS" X,Y,Z S I S I         tw::connectPointToCircle to the first circle, the
//                                            second joined at the point (serial 0: none);
//                                            "end #S I" or "end none"
//   PF_ReplaceByTwo S I S I S I              tw::replacePipeByTwo of the first circle's pipe
//                                            towards the two others; "pieces #S I #S I"
//   PF_Insert S SWAP S I S I                 tw::PipeForInsertion::insert of the pipe, Swap
//                                            0 or 1, at the two placed section circles;
//                                            "inserted"
#include "piping_probe.h"

#include <boost/optional.hpp>

#include "ConnectCircles.h"
#include "ElbowUD.h"
#include "Pipe.h"
#include "PipeForInsertion.h"
#include "PipeUD.h"
#include "info/PipeInfo.h"
#include "pipe/Class.h"

namespace piping_probe {
namespace {

// A pipe between two points: the tube of the class, with its pipe data.
CRhinoObject* pipeBetween(hostkit::Doc& p_doc, ON_3dPoint const& p_from, ON_3dPoint const& p_to,
                          nominalSize::Key const& p_key, int p_layer,
                          pipingStandard::pipe::Class const& p_class) {
  return tw::Pipe::addPipeBetweenPoints(p_doc, p_from, p_to, p_key, p_layer, p_class);
}

struct PipeCommand : PipingCommand {
  PipeCommand() : PipingCommand(L"PF_Pipe", 2) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    pipingStandard::pipe::Class const* const l_class =
        pipingStandard::pipe::Class::Registry::Get_Instance(getString());
    nominalSize::Key const l_key = getKey();
    ON_3dPoint const l_from = getPoint();
    ON_3dPoint const l_to = getPoint();
    int const l_layer = getInt();
    CRhinoObject const* const l_pipe = pipeBetween(p_doc, l_from, l_to, l_key, l_layer, *l_class);
    print("pipe #" + std::to_string(l_pipe->RuntimeSerialNumber()));
  }
} g_pipe;

struct JoinCommand : PipingCommand {
  JoinCommand() : PipingCommand(L"PF_Join", 4) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    ConnectionCircle* const l_first = getCircle(p_host);
    ConnectionCircle* const l_second = getCircle(p_host);
    bool const l_otherLayer = getInt() != 0;
    boost::optional<tw::CirclePair> const l_merged =
        tw::connectCircles(p_doc, l_first, l_second, l_otherLayer);
    print(l_merged ? "merged " + nameOf(l_merged->first) + " " + nameOf(l_merged->second)
                   : std::string("joined"));
  }
} g_join;

struct FreeEndsCommand : PipingCommand {
  FreeEndsCommand() : PipingCommand(L"PF_FreeEnds", 5) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    ConnectionCircle* const l_in = getCircle(p_host);
    ConnectionCircle* const l_out = getCircle(p_host);
    tw::connectFreeEnds(p_doc, l_in, l_out);
    print("joined");
  }
} g_freeEnds;

struct ExtendCommand : PipingCommand {
  ExtendCommand() : PipingCommand(L"PF_Extend", 6) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    ConnectionCircle* const l_end = getCircle(p_host);
    ConnectionCircle const* const l_result = l_end->extend(p_doc, getNumber());
    print("end " + (l_result ? nameOf(l_result) : std::string("none")));
  }
} g_extend;

struct RebuildCommand : PipingCommand {
  RebuildCommand() : PipingCommand(L"PF_Rebuild", 8) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    PipingElementUD* const l_element = getElement(p_host);
    if (auto* const l_pipe = dynamic_cast<tw::PipeUD*>(l_element)) {
      l_pipe->rebuild(p_doc);
      print("rebuilt");
    } else if (auto* const l_elbow = dynamic_cast<tw::ElbowUD*>(l_element)) {
      bool l_unconnected = false;
      l_elbow->rebuild(p_doc, l_unconnected);
      print(l_unconnected ? "rebuilt unconnected" : "rebuilt");
    } else {
      throw std::runtime_error("neither a pipe nor an elbow");
    }
  }
} g_rebuild;

struct ReconnectCommand : PipingCommand {
  ReconnectCommand() : PipingCommand(L"PF_Reconnect", 19) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    ConnectionCircle* l_circles[4];
    for (ConnectionCircle*& l_circle : l_circles) l_circle = getCircle(p_host);
    tw::CircleReconnector l_reconnector(p_doc);
    l_reconnector.connect(l_circles[0], l_circles[1]);
    l_reconnector.connect(l_circles[2], l_circles[3]);
    print("reconnected");
  }
} g_reconnect;

struct PointToCommand : PipingCommand {
  PointToCommand() : PipingCommand(L"PF_PointTo", 20) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    pipingStandard::pipe::Class const* const l_class =
        pipingStandard::pipe::Class::Registry::Get_Instance(getString());
    ON_3dPoint const l_point = getPoint();
    ConnectionCircle* const l_target = getCircle(p_host);
    unsigned const l_serial = static_cast<unsigned>(getNumber());
    int const l_index = getInt();
    ConnectionCircle* const l_at =
        l_serial ? dynamic_cast<ConnectionCircle*>(
                       PipingElementUD::Get(objectOf(p_host, l_serial))->getLink(l_index))
                 : nullptr;
    info::PipeData const l_data(
        const_cast<pipingStandard::pipe::Pipe*>(&l_class->get(l_target->circle.a_nd)));
    ConnectionCircle const* const l_end =
        tw::connectPointToCircle(p_doc, l_point, l_target, l_at, l_data);
    print("end " + (l_end ? nameOf(l_end) : std::string("none")));
  }
} g_pointTo;

struct ReplaceByTwoCommand : PipingCommand {
  ReplaceByTwoCommand() : PipingCommand(L"PF_ReplaceByTwo", 21) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    ConnectionCircle* const l_circle = getCircle(p_host);
    ConnectionCircle* const l_first = getCircle(p_host);
    ConnectionCircle* const l_second = getCircle(p_host);
    tw::CirclePair const l_pieces =
        tw::replacePipeByTwo(p_doc, l_circle, tw::CirclePair(l_first, l_second));
    print("pieces " + nameOf(l_pieces.first) + " " + nameOf(l_pieces.second));
  }
} g_replaceByTwo;

struct InsertCommand : PipingCommand {
  InsertCommand() : PipingCommand(L"PF_Insert", 23) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    PipingElementUD* const l_pipe = getElement(p_host);
    deducedVariable::s<bool> const l_swap(getInt() != 0);
    ConnectionCircle* const l_first = getCircle(p_host);
    ConnectionCircle* const l_second = getCircle(p_host);
    std::pair<ConnectionCircle const*, ConnectionCircle const*> const l_ends(l_pipe->ccs().front(),
                                                                             l_pipe->ccs().back());
    tw::PipeForInsertion l_insertion(l_ends, l_swap, 0.0);
    l_insertion.insert(p_doc, tw::CirclePair(l_first, l_second));
    print("inserted");
  }
} g_insert;

}  // namespace
}  // namespace piping_probe

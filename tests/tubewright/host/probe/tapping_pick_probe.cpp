// The probe's tapping pick commands (strings quoted, points x,y,z, objects by runtime serial,
// circles by index in their element):
//   TWP_StartTapping S I X,Y,Z DN   the start picker of the automatic class of the pipe's
//                                   class on that pipe end at the point, for a branch of the
//                                   size; prints "tapping DEGREES end I direction X,Y,Z"
//   TWP_PlaceTapping S I X,Y,Z DN DEGREES X,Y,Z
//                                   Class::createInDocument of that class on the pipe end at
//                                   the point, the angle and the branch direction; prints
//                                   "pieces #S I #S I branch #S I"
//   TWP_Tap S I X,Y,Z DN X,Y,Z DUPLICATE
//                                   a tapping made towards the target, then created; prints
//                                   "tapping DEGREES end I" and "pieces ... branch ..." as above
//   TWP_TapTwo S I X,Y,Z X,Y,Z S I X,Y,Z X,Y,Z DN
//                                   two tappings on one pipe (end, point, target each), created
//                                   by the first's createWith; prints "branches #S I #S I"
#include <cmath>

#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/ScriptCommand.h"
#include "piping_probe.h"
#include "tapping/AutomaticClass.h"
#include "tapping/StartPicker.h"

namespace {

using namespace piping_probe;

ON_UUID pickCommandId(unsigned char p_n) {
  ON_UUID l_id = {0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x1A, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

class StartTappingCommand : public hostkit::ScriptCommand {
 public:
  StartTappingCommand() : hostkit::ScriptCommand(pickCommandId(1), L"TWP_StartTapping") {}

 protected:
  void run(bool) override {
    CRhinoDoc& l_host = *RhinoApp().ActiveDoc();
    twtest::followDocument(l_host);
    ConnectionCircle* const l_end = getCircle(l_host);
    ON_3dPoint const l_point = getPoint();
    nominalSize::Key const l_branch = getKey();
    tw::tapping::Tapping::StartPicker l_picker(
        tw::tapping::AutomaticClass::instanceFor(l_end->get_element()->pipeClass()));
    l_picker.pick(l_end, l_point, l_branch, get_doc());
    boost::shared_ptr<tw::tapping::Tapping> const l_tapping = l_picker.result();
    print("tapping " + text(std::round(l_tapping->angle() * 180 / ON_PI * 1e6) / 1e6) + " end " +
          std::to_string(l_tapping->pipeEnd()->getIndex()) + " direction " +
          text(l_tapping->direction()));
  }
} g_startTapping;

tw::tapping::AutomaticClass const* classOf(ConnectionCircle const* p_end) {
  return tw::tapping::AutomaticClass::instanceFor(p_end->get_element()->pipeClass());
}

std::string piecesText(tw::tapping::Tapping::PipeEnds const& p_pieces,
                       ConnectionCircle const* p_branch) {
  return "pieces " + nameOf(p_pieces.first) + " " + nameOf(p_pieces.second) + " branch " +
         nameOf(p_branch);
}

// A piping command under this file's command ids.
struct TappingCommand : PipingCommand {
  TappingCommand(wchar_t const* p_name, unsigned char p_id)
      : PipingCommand(p_name, 0), a_id(pickCommandId(p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }
  ON_UUID a_id;
};

struct PlaceTappingCommand : TappingCommand {
  PlaceTappingCommand() : TappingCommand(L"TWP_PlaceTapping", 2) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    ConnectionCircle* const l_end = getCircle(p_host);
    ON_3dPoint const l_point = getPoint();
    nominalSize::Key const l_branch = getKey();
    double const l_angle = getNumber() * ON_PI / 180;
    ON_3dVector const l_direction(getPoint());
    tw::tapping::Tapping::PipeEnds l_pieces;
    ConnectionCircle const* const l_circle = classOf(l_end)->createInDocument(
        l_end, l_point, l_branch, l_angle, l_direction, p_doc, &l_pieces);
    print(piecesText(l_pieces, l_circle));
  }
} g_placeTapping;

struct TapCommand : TappingCommand {
  TapCommand() : TappingCommand(L"TWP_Tap", 3) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    ConnectionCircle* const l_end = getCircle(p_host);
    ON_3dPoint const l_point = getPoint();
    nominalSize::Key const l_branch = getKey();
    ON_3dPoint l_target = getPoint();
    bool const l_duplicate = getInt() != 0;
    boost::shared_ptr<tw::tapping::Tapping> const l_tapping =
        classOf(l_end)->createTapping(l_end, l_point, l_branch, p_doc, l_target);
    print("tapping " + text(std::round(l_tapping->angle() * 180 / ON_PI * 1e6) / 1e6) + " end " +
          std::to_string(l_tapping->pipeEnd()->getIndex()));
    tw::tapping::Tapping::PipeEnds l_pieces;
    ConnectionCircle const* const l_circle = l_tapping->create(p_doc, l_duplicate, &l_pieces);
    print(piecesText(l_pieces, l_circle));
  }
} g_tap;

struct TapTwoCommand : TappingCommand {
  TapTwoCommand() : TappingCommand(L"TWP_TapTwo", 4) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    // The sizes come last: read the four inputs of each tapping first.
    ConnectionCircle* l_ends[2];
    ON_3dPoint l_points[2], l_targets[2];
    for (int l_i = 0; l_i < 2; ++l_i) {
      l_ends[l_i] = getCircle(p_host);
      l_points[l_i] = getPoint();
      l_targets[l_i] = getPoint();
    }
    nominalSize::Key const l_branch = getKey();
    boost::shared_ptr<tw::tapping::Tapping> l_tappings[2];
    for (int l_i = 0; l_i < 2; ++l_i)
      l_tappings[l_i] =
          classOf(l_ends[l_i])
              ->createTapping(l_ends[l_i], l_points[l_i], l_branch, p_doc, l_targets[l_i]);
    std::pair<ConnectionCircle*, ConnectionCircle*> const l_branches =
        l_tappings[0]->createWith(p_doc, *l_tappings[1]);
    print("branches " + nameOf(l_branches.first) + " " + nameOf(l_branches.second));
  }
} g_tapTwo;

}  // namespace

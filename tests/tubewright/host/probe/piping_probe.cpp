// The probe's piping commands, through which scripts build and print networks of piping data.
// Objects are named by their runtime serial number, circles by their index in the element (0
// first); strings quoted, points x,y,z (the network commands are in network_probe.cpp).
//   PF_AddLayer "NAME"                       prints "layer INDEX"
//   PF_PipeData "CLASS" DN X,Y,Z X,Y,Z LAYER the pipe data of the class's pipe (no class for "")
//                                            between the points, on a point; "pipe #SERIAL"
//   PF_Elbow "CLASS" DN X,Y,Z X,Y,Z X,Y,Z LAYER
//                                            the elbow data of a curvature class at the corner,
//                                            from the first direction to the second, on a
//                                            point; prints "elbow #SERIAL"
//   PF_Tee "CLASS" MAIN BRANCH X,Y,Z         pipe data with three circles (main, branch, main)
//                                            around the centre, on a point; "tee #SERIAL"
//   PF_Link S I S I                          links two circles without any check
//   PF_Mark S I                              sets the circle's mark, as a model may hold it
//   PF_Disown S                              the element's data loses its owner, as a broken
//                                            model may leave it
//   PF_Reserve LENGTH S I [S I ...] _Enter   reservePipeShortening in turn; "reserve yes|no"
//   PF_Label S I                             a pipeline label on the linked circle, linked to
//                                            the elements of its network that have none
//   PF_Cut S                                 disconnects the element, takes it out of its
//                                            pipeline label and splits the label
//   PF_Attribute S "NAME"                    "attribute NAME VALUE" or "attribute NAME error TEXT"
//   PF_Digits N                              numbers printed with six significant digits (6) or
//                                            whole (0), for the rest of the process
//   PF_Network                               per piping element in document order: "element
//                                            #S KIND NAME layer L", then "  cc I (x,y,z)[n]
//                                            DN free|#S I [marked]"
//   PF_Labels                                "label TEXT at (x,y,z) elements #S..." (serials
//                                            in order)
//   PF_Solids                                per piping element in document order: "solid #S
//                                            class OD ID" (its pipe class's diameters at the
//                                            first circle's size, "solid #S class none"
//                                            without), then per face of its brep "  face
//                                            cylinder (x,y,z)-(x,y,z) R", "  face torus
//                                            (x,y,z) R r" or "  face plane"
//   PF_Walk KIND FLAGS LAYER                 "walk #S..." as PipingObjectIt visits (KIND
//                                            "piping", "pipe" or "elbow"; LAYER -1 for none)
//   PF_Record "VARIANT"                      a point carrying pipe data whose saved bytes are
//                                            the variant's: "element-1.0", "element-1.1-0",
//                                            "element-1.1-3", "element-1.2", "element-1.3",
//                                            "userdata-1.1", "link-6", "circle-1.0",
//                                            "circle-1.2"
// Failures print "error ..." and fail.
#include "piping_probe.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <settingskit/actualOptions.h>
#include <boost/optional.hpp>

#include "ElbowUD.h"
#include "LabelUD.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"
#include "common/io/Chunk.h"
#include "elbow/CurvatureClass.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "nominalSize/PipeDiameter.h"
#include "nominalSize/io/Binary.h"
#include "pipe/Class.h"

namespace piping_probe {
namespace {

struct AddLayerCommand : PipingCommand {
  AddLayerCommand() : PipingCommand(L"PF_AddLayer", 1) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    print("layer " + std::to_string(p_doc.addLayer(getString().c_str())));
  }
} g_addLayer;

struct ElbowCommand : PipingCommand {
  ElbowCommand() : PipingCommand(L"PF_Elbow", 3) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    auto* const l_class = dynamic_cast<pipingStandard::elbow::CurvatureClass*>(
        pipingStandard::elbow::Class::Registry::Get_Instance(getString()));
    if (!l_class) throw std::runtime_error("not a curvature class");
    nominalSize::Key const l_key = getKey();
    ON_3dPoint const l_corner = getPoint();
    ON_3dVector l_in = getPoint() - ON_3dPoint(0, 0, 0);
    ON_3dVector l_out = getPoint() - ON_3dPoint(0, 0, 0);
    int const l_layer = getInt();
    l_in.Unitize();
    l_out.Unitize();
    boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> const l_curvedPipe =
        l_class->curvedPipe(l_key);
    double const l_cosine = l_in * l_out;
    double const l_leg = l_class->tangentLength(l_key, l_cosine);
    info::ElbowInfo const l_info(info::ElbowData(l_curvedPipe, l_leg));
    CRhinoObject* const l_point = p_doc.addPoint(l_corner);
    new tw::ElbowUD(p_doc, l_info, l_point,
                    {nominalSize::Circle(ON_Plane(l_corner - l_leg * l_in, -l_in), l_key),
                     nominalSize::Circle(ON_Plane(l_corner + l_leg * l_out, l_out), l_key)},
                    l_layer);
    print("elbow #" + std::to_string(l_point->RuntimeSerialNumber()));
  }
} g_elbow;

struct ReserveCommand : PipingCommand {
  ReserveCommand() : PipingCommand(L"PF_Reserve", 7) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    double const l_length = getNumber();
    std::map<tw::PipeUD*, double> l_reserved;
    for (;;) {
      CRhinoGetNumber l_get;
      l_get.SetCommandPrompt(L"Serial");
      l_get.AcceptNothing(true);
      if (l_get.GetNumber() != CRhinoGet::number) break;
      PipingElementUD* const l_element =
          PipingElementUD::Get(objectOf(p_host, static_cast<unsigned>(l_get.Number())));
      if (!l_element) throw std::runtime_error("no piping data");
      auto* const l_cc = dynamic_cast<ConnectionCircle*>(l_element->getLink(getInt()));
      print(std::string("reserve ") +
            (l_cc->reservePipeShortening(l_length, l_reserved) ? "yes" : "no"));
    }
  }
} g_reserve;

struct LabelCommand : PipingCommand {
  LabelCommand() : PipingCommand(L"PF_Label", 9) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    ConnectionCircle* const l_anchor = getCircle(p_host);
    std::set<PipingElementUD*> l_network;
    l_anchor->get_element()->collectNetwork(l_network);
    auto* const l_label = new tw::PipelineLabelUD(p_doc, l_anchor);
    for (PipingElementUD* l_element : l_network)
      if (!l_element->get_pipelineLabel()) l_label->addElement(l_element);
    print("label #" + std::to_string(l_label->get_owner()->RuntimeSerialNumber()));
  }
} g_label;

struct CutCommand : PipingCommand {
  CutCommand() : PipingCommand(L"PF_Cut", 10) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    PipingElementUD* const l_element = getElement(p_host);
    l_element->disconnectAll(p_doc);
    tw::PipelineLabelUD* const l_label = l_element->get_pipelineLabel();
    if (!l_label) return;
    tw::PLlabelLink* const l_link = l_element->unlinkPipelineLabel();
    l_label->removeElement(l_link);
    delete l_link;
    l_label->split(p_doc);
  }
} g_cut;

struct AttributeCommand : PipingCommand {
  AttributeCommand() : PipingCommand(L"PF_Attribute", 11) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    CRhinoObject const* const l_object = objectOf(p_host, static_cast<unsigned>(getNumber()));
    std::wstring const l_name = getString();
    attribute::sdk::Population const* const l_population =
        tw::PipeUD::Get(l_object)    ? tw::PipeUD::Get_Population()
        : tw::ElbowUD::Get(l_object) ? tw::ElbowUD::Get_Population()
                                     : PipingElementUD::Get_Population();
    try {
      print("attribute " + narrowOf(l_name) + " " +
            narrowOf(l_population->get_attribute(l_name, false)->valueString(l_object)));
    } catch (attribute::sdk::Attribute::ValueReadError const& l_error) {
      print("attribute " + narrowOf(l_name) + " error " + narrowOf(l_error.a_message));
    }
  }
} g_attribute;

struct NetworkCommand : PipingCommand {
  NetworkCommand() : PipingCommand(L"PF_Network", 12) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    for (tw::PipingObjectIt<PipingElementUD> l_it; l_it.get_object(); l_it.next()) {
      PipingElementUD const* const l_element = l_it.get_ud();
      char const* const l_kind = l_element->isPipe()    ? "pipe"
                                 : l_element->isElbow() ? "elbow"
                                                        : "component";
      print("element #" + std::to_string(l_it.get_object()->RuntimeSerialNumber()) + " " + l_kind +
            " " + narrowOf(l_element->get_name().Std()) + " layer " +
            std::to_string(l_it.get_object()->Attributes().m_layer_index));
      for (ConnectionCircle const* l_cc : l_element->get_constCcs()) {
        std::string l_line = "  cc " + std::to_string(l_cc->getIndex()) + " (" +
                             text(l_cc->circle.center()) + ")[" + text(l_cc->circle.normal()) +
                             "] " + narrowOf(l_cc->circle.a_nd.toWString()) + " " +
                             (l_cc->isLinked() ? nameOf(l_cc->get_opposite()) : "free");
        if (l_cc->a_marked) l_line += " marked";
        print(l_line);
      }
    }
  }
} g_network;

struct DigitsCommand : PipingCommand {
  DigitsCommand() : PipingCommand(L"PF_Digits", 24) {}
  void run(CRhinoDoc&, hostkit::Doc&) override { wholeNumbers() = getInt() == 0; }
} g_digits;

struct LabelsCommand : PipingCommand {
  LabelsCommand() : PipingCommand(L"PF_Labels", 13) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    CRhinoObjectIterator l_it(p_host);
    for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next()) {
      tw::PipelineLabelUD const* const l_label = tw::PipelineLabelUD::Get(l_object);
      auto const* const l_dot = dynamic_cast<CRhinoTextDot const*>(l_object);
      if (!l_label || !l_dot) continue;
      std::set<unsigned> l_serials;
      for (tw::PLlabelLink const* l_link : l_label->get_elementLinks())
        if (l_link->isLinked())
          l_serials.insert(
              l_link->get_opposite()->get_assemblable()->get_owner()->RuntimeSerialNumber());
      std::string l_line =
          "label " + narrowOf(l_dot->TextString()) + " at (" + text(l_dot->Point()) + ") elements";
      for (unsigned l_serial : l_serials) l_line += " #" + std::to_string(l_serial);
      print(l_line);
    }
  }
} g_labels;

struct SolidsCommand : PipingCommand {
  SolidsCommand() : PipingCommand(L"PF_Solids", 22) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    for (tw::PipingObjectIt<PipingElementUD> l_it; l_it.get_object(); l_it.next()) {
      PipingElementUD const* const l_element = l_it.get_ud();
      std::string l_line = "solid #" + std::to_string(l_it.get_object()->RuntimeSerialNumber());
      pipingStandard::pipe::Class const* const l_class = l_element->pipeClass();
      if (l_class && !l_element->get_constCcs().empty()) {
        nominalSize::GenericPipeDiameter<double> const l_diameter =
            l_class->get(l_element->get_constCcs().front()->circle.a_nd).a_diameter /
            actualOptions::Units::Get_LengthUnit();
        l_line += " class " + text(l_diameter.outsideD()) + " " + text(l_diameter.insideD());
      } else {
        l_line += " class none";
      }
      print(l_line);
      auto const* const l_brep = ON_Brep::Cast(l_it.get_object()->Geometry());
      if (!l_brep) continue;
      for (ON_Brep::Face const& l_face : l_brep->m_faces)
        if (l_face.kind == ON_Brep::FaceKind::cylinder)
          print("  face cylinder (" + text(l_face.axisSegment.from) + ")-(" +
                text(l_face.axisSegment.to) + ") " + text(l_face.radius));
        else if (l_face.kind == ON_Brep::FaceKind::torus)
          print("  face torus (" + text(l_face.centre) + ") " + text(l_face.majorRadius) + " " +
                text(l_face.minorRadius));
        else
          print("  face plane");
    }
  }
} g_solids;

struct PipeDataCommand : PipingCommand {
  PipeDataCommand() : PipingCommand(L"PF_PipeData", 16) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    std::wstring const l_id = getString();
    pipingStandard::pipe::Pipe* l_pipe = nullptr;
    nominalSize::Key const l_key = getKey();
    if (!l_id.empty())
      l_pipe = const_cast<pipingStandard::pipe::Pipe*>(
          &pipingStandard::pipe::Class::Registry::Get_Instance(l_id)->get(l_key));
    ON_3dPoint const l_from = getPoint();
    ON_3dPoint const l_to = getPoint();
    int const l_layer = getInt();
    ON_3dVector l_axis = l_to - l_from;
    l_axis.Unitize();
    CRhinoObject* const l_point = p_doc.addPoint(l_from);
    new tw::PipeUD(p_doc, info::PipeInfo(info::PipeData(l_pipe)), l_point,
                   {nominalSize::Circle(ON_Plane(l_from, -l_axis), l_key),
                    nominalSize::Circle(ON_Plane(l_to, l_axis), l_key)},
                   l_layer);
    print("pipe #" + std::to_string(l_point->RuntimeSerialNumber()));
  }
} g_pipeData;

struct TeeCommand : PipingCommand {
  TeeCommand() : PipingCommand(L"PF_Tee", 18) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    pipingStandard::pipe::Class const* const l_class =
        pipingStandard::pipe::Class::Registry::Get_Instance(getString());
    nominalSize::Key const l_main = getKey();
    nominalSize::Key const l_branch = getKey();
    ON_3dPoint const l_centre = getPoint();
    CRhinoObject* const l_point = p_doc.addPoint(l_centre);
    new tw::PipeUD(
        p_doc,
        info::PipeInfo(
            info::PipeData(const_cast<pipingStandard::pipe::Pipe*>(&l_class->get(l_main)))),
        l_point,
        {nominalSize::Circle(ON_Plane(l_centre - ON_3dVector(100, 0, 0), ON_3dVector(-1, 0, 0)),
                             l_main),
         nominalSize::Circle(ON_Plane(l_centre + ON_3dVector(0, 100, 0), ON_3dVector(0, 1, 0)),
                             l_branch),
         nominalSize::Circle(ON_Plane(l_centre + ON_3dVector(100, 0, 0), ON_3dVector(1, 0, 0)),
                             l_main)},
        0);
    print("tee #" + std::to_string(l_point->RuntimeSerialNumber()));
  }
} g_tee;

struct LinkCommand : PipingCommand {
  LinkCommand() : PipingCommand(L"PF_Link", 17) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    ConnectionCircle* const l_first = getCircle(p_host);
    ConnectionCircle* const l_second = getCircle(p_host);
    l_first->connect(l_second, p_doc);
    print("linked");
  }
} g_link;

struct MarkCommand : PipingCommand {
  MarkCommand() : PipingCommand(L"PF_Mark", 0x30) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    getCircle(p_host)->a_marked = true;
    print("marked");
  }
} g_mark;

struct DisownCommand : PipingCommand {
  DisownCommand() : PipingCommand(L"PF_Disown", 0x3D) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    getElement(p_host)->set_owner(nullptr);
    print("disowned");
  }
} g_disown;

template <class UD>
std::string walk(int p_flags, int p_layer) {
  std::string l_line;
  for (tw::PipingObjectIt<UD> l_it(p_flags,
                                   p_layer < 0 ? boost::none : boost::optional<int>(p_layer));
       l_it.get_object(); l_it.next())
    l_line += " #" + std::to_string(l_it.get_object()->RuntimeSerialNumber());
  return l_line;
}

struct WalkCommand : PipingCommand {
  WalkCommand() : PipingCommand(L"PF_Walk", 14) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    std::wstring const l_kind = getString();
    int const l_flags = getInt();
    int const l_layer = getInt();
    std::string const l_seen = l_kind == L"pipe"    ? walk<tw::PipeUD>(l_flags, l_layer)
                               : l_kind == L"elbow" ? walk<tw::ElbowUD>(l_flags, l_layer)
                                                    : walk<PipingElementUD>(l_flags, l_layer);
    print("walk" + l_seen);
  }
} g_walk;

// Pipe data whose saved bytes are given; a model read takes them for a tw::PipeUD.
class RecordData : public ON_UserData {
 public:
  RecordData() {
    m_userdata_uuid = tw::PipeUD::ClassUuid();
    m_userdata_copycount = 1;
  }
  ON_ClassId const* ClassId() const override { return &tw::PipeUD::m_PipeUD_class_id; }
  ON_Object* DuplicateObject() const override { return new RecordData(*this); }
  bool Archive() const override { return true; }
  bool Write(ON_BinaryArchive& p_archive) const override {
    return p_archive.WriteByte(a_bytes.size(), a_bytes.data());
  }
  std::vector<unsigned char> a_bytes;
};

typedef std::function<void(io::WriteBinaryArchive&)> Writer;

std::vector<unsigned char> bytesOf(Writer const& p) {
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  p(l_out);
  return l_archive.bytes();
}

// The records of a pipe of DN 50 from 0,0,0 to 1000,0,0: the user-data chunk with the given
// version and circle records, then its type information.
struct PipeRecords {
  io::Version a_userData{1, 0};
  io::Version a_circle{1, 1};
  int a_extraLinkClass = 0;

  void write(io::WriteBinaryArchive& p_out, pipingStandard::pipe::Pipe* p_pipe) const {
    nominalSize::Key const& l_key = p_pipe->a_key;
    {
      io::WriteChunk const l_chunk(p_out, a_userData);
      p_out.archive().WriteUuid(ON_nil_uuid);
      p_out.write(static_cast<std::size_t>(a_extraLinkClass ? 5 : 4));
      for (int l_i = 0; l_i < 2; ++l_i) {
        nominalSize::Circle const l_circle(
            ON_Plane(ON_3dPoint(1000.0 * l_i, 0, 0), ON_3dVector(l_i ? 1 : -1, 0, 0)), l_key);
        link(p_out, 3, [&](io::WriteBinaryArchive& p_data) {
          io::WriteChunk const l_data(p_data, a_circle);
          plain(p_data);
          if (a_circle == io::Version(1, 0)) {
            p_data.archive().WriteCircle(l_circle.onCircle());
          } else {
            p_data.write(l_circle);
            p_data.write(false);
          }
        });
      }
      link(p_out, 2, &plain);
      link(p_out, 4, &plain);
      if (a_extraLinkClass) link(p_out, a_extraLinkClass, &plain);
    }
    info::PipeInfo(info::PipeData(p_pipe)).Write(p_out);
  }
  static void plain(io::WriteBinaryArchive& p_out) {
    io::WriteChunk const l_link(p_out, io::Version(1, 0));
    io::WriteChunk const l_base(p_out, io::Version(1, 0));
  }
  static void link(io::WriteBinaryArchive& p_out, int p_class, Writer const& p_data) {
    io::WriteChunk const l_record(p_out, io::Version(1, 0));
    {
      io::WriteChunk const l_id(p_out, io::Version(1, 0));
      p_out.write(p_class);
    }
    p_data(p_out);
  }
};

struct RecordCommand : PipingCommand {
  RecordCommand() : PipingCommand(L"PF_Record", 15) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    std::wstring const l_variant = getString();
    pipingStandard::pipe::Pipe* const l_pipe = const_cast<pipingStandard::pipe::Pipe*>(
        &pipingStandard::pipe::Class::Registry::Get_Instance(L"ASME/Sch40")
             ->get(nominalSize::Key::Get_Instance(nominalSize::DN(50))));
    PipeRecords l_records;
    io::Version l_element(1, 2);
    int l_pairs = -1;
    if (l_variant == L"element-1.0") {
      l_element = io::Version(1, 0);
    } else if (l_variant == L"element-1.1-0" || l_variant == L"element-1.1-3") {
      l_element = io::Version(1, 1);
      l_pairs = l_variant == L"element-1.1-0" ? 0 : 3;
    } else if (l_variant == L"element-1.3") {
      l_element = io::Version(1, 3);
    } else if (l_variant == L"userdata-1.1") {
      l_records.a_userData = io::Version(1, 1);
    } else if (l_variant == L"link-6") {
      l_records.a_extraLinkClass = 6;
    } else if (l_variant == L"circle-1.0") {
      l_records.a_circle = io::Version(1, 0);
    } else if (l_variant == L"circle-1.2") {
      l_records.a_circle = io::Version(1, 2);
    } else if (l_variant != L"element-1.2") {
      throw std::runtime_error("unknown variant");
    }
    auto* const l_data = new RecordData;
    l_data->a_bytes = bytesOf([&](io::WriteBinaryArchive& p_out) {
      io::WriteChunk const l_chunk(p_out, l_element);
      l_records.write(p_out, l_pipe);
      if (l_pairs < 0) return;
      p_out.write(l_pairs);
      for (int l_i = 0; l_i < 2 * l_pairs; ++l_i) p_out.write(std::wstring(L"dropped"));
    });
    CRhinoObject* const l_point = p_doc.addPoint(ON_3dPoint(0, 0, 0));
    l_point->AttachGeometryUserData(l_data);
    print("record #" + std::to_string(l_point->RuntimeSerialNumber()));
  }
} g_record;

}  // namespace
}  // namespace piping_probe

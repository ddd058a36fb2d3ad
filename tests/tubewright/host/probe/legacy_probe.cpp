// The probe's commands around models saved by old versions, whose pipes name no pipe class:
//   PF_Legacy D      every pipe becomes a pipe of such a model: its object an open cylinder
//                    between its circles of diameter D (model units; 0: the outside diameter
//                    of its pipe; below 0 its solid is kept), its pipe data saved as the old
//                    record of a pipe without pipe (pipe info 1.0); joined to its neighbours
//                    as before; "legacy N" (the pipes made)
//   PF_Posted        "posted yes|no classless yes|no": whether commands are posted, whether
//                    the pipes-without-class flag is raised
#include <settingskit/actualOptions.h>

#include <string>
#include <vector>

#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "common/io/Chunk.h"
#include "hostkit/ScriptCommand.h"
#include "info/PipeInfo.h"
#include "pipe/Class.h"
#include "piping_probe.h"

namespace piping_probe {
namespace {

// Pipe data written as an old model holds it: a pipe info of version 1.0, which has no pipe.
class LegacyPipeUD : public tw::PipeUD {
 public:
  using tw::PipeUD::PipeUD;
  void writeInfo(io::WriteBinaryArchive& p_out) const override {
    io::WriteChunk const l_info(p_out, io::Version(1, 0));
    p_out.write(1);
    io::WriteChunk const l_typed(p_out, io::Version(1, 0));
    io::WriteChunk const l_base(p_out, io::Version(1, 0));
  }
};

class LegacyCommand : public PipingCommand {
 public:
  LegacyCommand(const wchar_t* p_name, unsigned char p_id)
      : PipingCommand(p_name, 0), a_id(commandId(0x54, p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }

 private:
  ON_UUID a_id;
};

struct LegacyPipesCommand : LegacyCommand {
  LegacyPipesCommand() : LegacyCommand(L"PF_Legacy", 1) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    double const l_diameter = getNumber();
    std::vector<tw::PipeUD*> l_pipes;
    for (tw::PipingObjectIt<tw::PipeUD> l_it; l_it.get_object(); l_it.next())
      l_pipes.push_back(l_it.get_ud());
    double const l_unit = actualOptions::Units::Get_LengthUnit().value();
    for (tw::PipeUD* const l_pipe : l_pipes) {
      CRhinoObject* const l_old = l_pipe->get_owner();
      tw::PipingElementUD::CCs const l_ccs = l_pipe->get_ccs();
      tw::PipingElementUD::Circles l_circles;
      for (ConnectionCircle* const l_cc : l_ccs) l_circles.push_back(l_cc->circle);
      ON_Line const l_axis(l_circles.front().center(), l_circles.back().center());
      ON_Brep const* const l_solid = ON_Brep::Cast(l_old->Geometry());
      if (!l_solid) throw std::runtime_error("a pipe without solid");
      // The faces only: a copy of the solid would carry its user data along.
      ON_Brep l_brep;
      l_brep.m_faces = l_solid->m_faces;
      if (l_diameter >= 0) {
        double const l_outside =
            l_diameter > 0 ? l_diameter
                           : l_pipe->get_data().a_pipe->a_diameter.outsideD().value() / l_unit;
        l_brep = ON_Brep::OpenCylinder(l_axis, l_outside / 2);
      }
      std::vector<ConnectionCircle*> l_partners;
      for (ConnectionCircle* const l_cc : l_ccs)
        l_partners.push_back(l_cc->get_linkedCircle() ? l_cc->disconnect(p_doc) : nullptr);
      int const l_layer = l_old->Attributes().m_layer_index;
      ON_3dmObjectAttributes l_attributes = l_old->Attributes();
      l_attributes.m_uuid = ON_nil_uuid;
      p_doc.deleteObject(l_old);
      CRhinoObject* const l_object = p_host.AddBrepObject(l_brep, &l_attributes);
      auto* const l_legacy =
          new LegacyPipeUD(p_doc, info::PipeInfo(info::PipeData()), l_object, l_circles, l_layer);
      std::size_t l_i = 0;
      for (ConnectionCircle* const l_cc : l_legacy->get_ccs()) {
        if (l_i < l_partners.size() && l_partners[l_i]) l_cc->connect(l_partners[l_i], p_doc);
        ++l_i;
      }
    }
    print("legacy " + std::to_string(l_pipes.size()));
  }
} g_legacy;

struct PostedCommand : LegacyCommand {
  PostedCommand() : LegacyCommand(L"PF_Posted", 2) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    print(std::string("posted ") + (hostkit::ScriptCommand::Has_RequiredCommand() ? "yes" : "no") +
          " classless " + (tw::PipeUD::a_PipesWithoutClass ? "yes" : "no"));
  }
} g_posted;

}  // namespace
}  // namespace piping_probe

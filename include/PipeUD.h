#pragma once
// tw::PipeUD: the user data of a straight pipe, a solid between its two circles (the first is
// the start of the pipe, the last its end). Its data names the catalogue pipe (a pipe class's
// pipe of one size) the object was built from; null for a pipe without pipe class.

#include <boost/shared_ptr.hpp>

#include "TypedPipingElementUD.h"
#include "info/PipeInfo.h"

namespace on {
class Line;
}

namespace tw {

class PipeUD : public TypedPipingElementUD<PipeUD, info::PipeInfo> {
  ON_OBJECT_DECLARE(PipeUD);

 public:
  // Set when a pipe without pipe class is read; cleared by the document close and by the
  // pipe rebuild command.
  static bool a_PipesWithoutClass;

  static ON_UUID ClassUuid() { return m_PipeUD_class_id.Uuid(); }
  // The pipe data of the object, or null.
  static PipeUD* Get(CRhinoObject const* p_object);

  PipeUD();
  PipeUD(hostkit::Doc& p_doc, info::PipeInfo const& p_info, CRhinoObject* p_owner,
         Circles const& p_circles, int p_layer);

  bool Read(ON_BinaryArchive& p_archive) override;
  // Assertion "a_pipe" without pipe.
  pipingStandard::pipe::Class* get_pipeClass() const override;
  // info::PipeData::NoPipeClass without pipe.
  pipingStandard::pipe::Class* pipeClass() const override;
  bool isPipe() const override { return true; }
  void set_info(info::PipingTypeInfo const& p_info) override;
  ON_UUID classUuid() const override { return ClassUuid(); }

  // From the first circle's centre to the last one's (model units).
  boost::shared_ptr<on::Line> axis() const;
  double length() const;
  // Replaces the object by a new pipe between the same centres, linked to the same
  // neighbours; a pipe of no length links its two neighbours instead.
  void rebuild(hostkit::Doc& p_doc);

  static attribute::sdk::Population* Get_Population();
  static void DeclareAttributes(boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates);
};

}  // namespace tw

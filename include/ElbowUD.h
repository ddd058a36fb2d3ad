#pragma once
// tw::ElbowUD: the user data of an elbow, a solid bent along an arc between two circles whose
// axes meet at its vertex. Its data is the curved pipe it was built from (an elbow class's
// bend of one size), and for elbows of older models the old part from which the curved pipe
// is found after the read (upgrade).

#include "TypedPipingElementUD.h"
#include "info/ElbowInfo.h"

namespace tw {

class ElbowUD : public TypedPipingElementUD<ElbowUD, info::ElbowInfo> {
  ON_OBJECT_DECLARE(ElbowUD);

 public:
  static ON_UUID ClassUuid() { return m_ElbowUD_class_id.Uuid(); }
  static ElbowUD* Get(CRhinoObject const* p_object);

  ElbowUD();
  ElbowUD(hostkit::Doc& p_doc, info::ElbowInfo const& p_info, CRhinoObject* p_owner,
          Circles const& p_circles, int p_layer);

  void upgrade() override;
  // The class of the curved pipe's pipe; null without curved pipe.
  pipingStandard::pipe::Class* get_pipeClass() const override;
  pipingStandard::pipe::Class* pipeClass() const override { return get_pipeClass(); }
  bool isElbow() const override { return true; }
  ON_UUID classUuid() const override { return ClassUuid(); }

  // The bend angle in radians: acos(-u.v) of the two normals.
  double angle() const;
  // Replaces the object by one built again from the curved pipe at the same vertex; a
  // neighbour that cannot be joined again stays free and sets p_unconnected.
  void rebuild(hostkit::Doc& p_doc, bool& p_unconnected);

  static attribute::sdk::Population* Get_Population();
  static void DeclareAttributes(boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates);
};

}  // namespace tw

#pragma once
// tw::ComponentUD: the user data of a placed catalogue component, a block instance of the
// component's shape with its ports (usually two or three circles). Its data names the catalogue
// component; when the model named one that the catalogue lacks, the component is null and the
// two texts that named it are kept, to be written back unchanged.
//
// Reading a component while a whole model opens records it in the component kind's read
// record (first one of a key kept). The component data alive in the process are counted, so
// that a walk for them is skipped when there are none.

#include <cstddef>
#include <string>

#include <platform/on/point.h>

#include "TypedPipingElementUD.h"
#include "info/ComponentInfo.h"

namespace component {
class Component;
}

namespace tw {

class ComponentUD : public TypedPipingElementUD<ComponentUD, info::ComponentInfo> {
  ON_OBJECT_DECLARE(ComponentUD);

 public:
  static ON_UUID ClassUuid() { return m_ComponentUD_class_id.Uuid(); }
  // The component data of the object, or null.
  static ComponentUD* Get(CRhinoObject const* p_object);

  ComponentUD();
  ComponentUD(hostkit::Doc& p_doc, info::ComponentInfo const& p_info, CRhinoObject* p_owner,
              Circles const& p_circles, int p_layer);

  bool Read(ON_BinaryArchive& p_archive) override;
  // The pipe class of the tapping builder that made the component; null for any other.
  pipingStandard::pipe::Class* get_pipeClass() const override;
  pipingStandard::pipe::Class* pipeClass() const override { return get_pipeClass(); }
  bool isComponent() const override { return true; }
  ON_UUID classUuid() const override { return ClassUuid(); }

  // The component data alive (made and not yet deleted), in any document or none.
  static std::size_t Get_LiveCount() { return Live::a_Count; }

  ::component::Component* get_component() const { return a_data.a_component; }
  // The component's identifier, empty without one.
  std::wstring get_componentId() const;
  // Where the axes meet, for a component of exactly three circles: those of the first two
  // circles, or of the first and the third when the first two are parallel (a tee's run)
  // (assertions "a_ccs.size() == 3" and "l_delta.IsTiny (on::Tolerance::Absolute())").
  ON_3dPoint centerPoint() const;

  // The population "Component" (parent "Piping").
  static attribute::sdk::Population* Get_Population();
  // "tubewright:family_path" and "tubewright:component_type"; duplicates are collected.
  static void DeclareAttributes(boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates);

 private:
  // One more while a data lives, whichever constructor made it.
  struct Live {
    Live() { ++a_Count; }
    Live(Live const&) { ++a_Count; }
    Live& operator=(Live const&) { return *this; }
    ~Live() { --a_Count; }
    static inline std::size_t a_Count = 0;
  };
  Live a_live;
};

}  // namespace tw

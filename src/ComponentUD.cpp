/*
 * Gives a component's object its element data: reading it from an archive, deriving attributes
 * from its component and finding its geometric centre. While an archive is read, the component met
 * there is passed to the read record shared by the whole open. Identifier, pipe class and
 * attributes are looked up through the component, and an element without one answers with an empty
 * string or null instead of failing.
 */
#include "ComponentUD.h"

#include "TubewrightPlugIn.h"

#include <utility>
#include <vector>

#include <boost/filesystem/path.hpp>

#include "ConnectionCircle.h"
#include "ElementAttributes.h"
#include "TappingBuilder.h"
#include "common/io/UsedCatalogData.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/io/Component.h"
#include "component/io/UsedComponents.h"
#include "hostkit/alert.h"
#include "on/CommonPerpendicular.h"
#include "on/Tolerance.h"

namespace tw {

const ON_ClassId ComponentUD::m_ComponentUD_class_id(
    "ComponentUD", "PipingElementUD", &TubewrightPlugIn::CreateWhenLoaded<ComponentUD>, &CopyTo,
    "640E433F-CABD-47D1-AE84-16EC029DCEFB");
PF_OBJECT_IMPLEMENT_COMMON(ComponentUD)

namespace {

typedef ::io::UsedCatalogData<::component::Component*> UsedComponents;

// The component joins the read record of the open under way, unless its key is there already.
void recordRead(::component::Component* p) {
  // A null record means there is nothing to collect into, and the component is left alone.
  boost::shared_ptr<UsedComponents::ReadData> const& l_record = UsedComponents::ReadData_();
  if (!l_record || tw::component::io::resolvedInRead(p)) return;
  l_record->a_read.emplace(UsedComponents::MakeKey(p), p);
}

}  // namespace

ComponentUD::ComponentUD() = default;

ComponentUD::ComponentUD(hostkit::Doc& p_doc, info::ComponentInfo const& p_info,
                         CRhinoObject* p_owner, Circles const& p_circles, int p_layer)
    : TypedPipingElementUD(p_doc, p_info, p_owner, p_circles, p_layer) {}

ON_Object* ComponentUD::DuplicateObject() const { return duplicate(); }

ComponentUD* ComponentUD::Get(CRhinoObject const* p_object) { return Find(p_object); }

bool ComponentUD::Read(ON_BinaryArchive& p_archive) {
  bool const l_result = PipingElementUD::Read(p_archive);
  try {
    // The component is looked at only after a successful base read, since a failed one may leave
    // a_data half filled.
    if (l_result && a_data.a_component) recordRead(a_data.a_component);
  } catch (...) {
    // An exception raised while recording is shown to the user and turned into a failed read, so
    // it does not travel on to the caller.
    hostkit::alert(unknownExceptionText("src\\ComponentUD", __LINE__).c_str());
    return false;
  }
  return l_result;
}

std::wstring ComponentUD::get_componentId() const {
  return a_data.a_component ? a_data.a_component->get_id() : std::wstring();
}

pipingStandard::pipe::Class* ComponentUD::get_pipeClass() const {
  if (!a_data.a_component) return nullptr;
  // Only an automatic builder that is a TappingBuilder supplies a pipe class. For another builder,
  // or none, the cast gives null, and connectCircles then makes no class comparison for this
  // element.
  TappingBuilder const* const l_builder =
      dynamic_cast<TappingBuilder const*>(a_data.a_component->get_automaticBuilder());
  return l_builder ? l_builder->pipeClass() : nullptr;
}

ON_3dPoint ComponentUD::centerPoint() const {
  // clang-format off
  TW_ASSERT(a_ccs.size() == 3);
  // clang-format on
  // The first two axes that are not parallel: those of a tee's run ends are one line.
  std::vector<nominalSize::Circle const*> l_circles;
  for (ConnectionCircle const* l_cc : a_ccs) l_circles.push_back(&l_cc->circle);
  std::size_t l_first = 0, l_second = 1;
  // For a tee whose run ends are circles 0 and 1, pair (0, 1) is passed over and (0, 2) ends the
  // search. IsParallelTo is also non-zero for opposite directions, so run ends facing away from
  // each other count as parallel.
  for (auto const& l_pair : {std::make_pair(0, 1), std::make_pair(0, 2), std::make_pair(1, 2)}) {
    l_first = l_pair.first;
    l_second = l_pair.second;
    if (!l_circles[l_first]->normal().IsParallelTo(l_circles[l_second]->normal(),
                                                   on::Tolerance::Angle()))
      break;
  }
  nominalSize::Circle const& l_a = *l_circles[l_first];
  nominalSize::Circle const& l_b = *l_circles[l_second];
  on::CommonPerpendicular const l_perpendicular(l_a.center(), l_a.normal(), l_b.center(),
                                                l_b.normal());
  // Axes that meet give two coinciding points. A gap within the absolute tolerance is accepted,
  // and the midpoint splits it between both axes.
  ON_3dVector const l_delta = l_perpendicular.H2() - l_perpendicular.H1();
  // clang-format off
  TW_ASSERT(l_delta.IsTiny (on::Tolerance::Absolute()));
  // clang-format on
  return 0.5 * (l_perpendicular.H1() + l_perpendicular.H2());
}

attribute::sdk::Population* ComponentUD::Get_Population() {
  // Built on the first call and returned by later ones, so the attributes are declared on the same
  // object.
  static attribute::sdk::Population* const s_population =
      new detail::ElementPopulation<ComponentUD>(L"Component", PipingElementUD::Get_Population());
  return s_population;
}

void ComponentUD::DeclareAttributes(
    boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates) {
  attribute::sdk::Type::Init();
  attribute::sdk::Population* const l_population = Get_Population();
  detail::declareInner<std::wstring, ComponentUD>(
      L"tubewright:family_path", l_population,
      [](ComponentUD const& p) {
        return p.get_component() ? p.get_component()->get_name() : std::wstring();
      },
      p_duplicates);
  attribute::sdk::Attribute* const l_type = detail::declareInner<std::wstring, ComponentUD>(
      L"tubewright:component_type", l_population,
      [](ComponentUD const& p) {
        if (!p.get_component()) return std::wstring();
        // Both slash and backslash separate the elements of the name.
        std::wstring l_name = p.get_component()->get_name();
        // For example "valve\gate\G1" becomes "valve/gate/G1", whose parent path is "valve/gate";
        // a name without a separator gives an empty type.
        for (wchar_t& l_c : l_name)
          if (l_c == L'\\') l_c = L'/';
        return boost::filesystem::path(l_name).parent_path().wstring();
      },
      p_duplicates);
  if (l_type) l_type->set_description(L"type de composant");
}

}  // namespace tw

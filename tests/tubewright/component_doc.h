#pragma once
// A fixture for placed catalog components: the sample catalog in a components folder of its own,
// the link classes registered and a document of its own made the active one; block definitions
// of a point each, in millimetres.
#include <cstddef>
#include <iterator>
#include <string>

#include <platform/rhino.h>

#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "ObjectLinks.h"
#include "catalog_support.h"
#include "component/Model.h"
#include "hostkit/Doc.h"

namespace tubewright_test {

class ComponentDocTest : public CatalogFolderTest {
 protected:
  void SetUp() override {
    CatalogFolderTest::SetUp();
    makeSampleCatalog();
    tw::registerLinkClassIds();
    pf::setActiveDocument(&a_host);
  }
  void TearDown() override {
    tw::component::Model::Clear();
    pf::setActiveDocument(nullptr);
    tw::releaseLinkClassIds();
    CatalogFolderTest::TearDown();
  }
  // The placed component's port of that index.
  static tw::ConnectionCircle* port(tw::ComponentUD const* p, std::size_t p_index) {
    return *std::next(p->get_ccs().begin(), static_cast<long>(p_index));
  }
  static ::component::Component* component(std::wstring const& p_id) {
    return ::component::Component::Get_Instances().at(p_id);
  }
  // A definition of the name holding a point, registered as the component's shape; its index.
  int definePoint(::component::Component const& p, std::wstring const& p_name) {
    ON_InstanceDefinition l_settings;
    l_settings.SetName(p_name.c_str());
    l_settings.SetUnitSystem(ON_UnitSystem(ON::millimeters));
    ON_SimpleArray<CRhinoObject const*> l_objects;
    CRhinoObject const* const l_point = a_doc.addPoint(ON_3dPoint(0, 0, 0));
    l_objects.Append(l_point);
    int const l_index =
        a_doc.instanceDefinitionTable().AddInstanceDefinition(l_settings, l_objects);
    a_doc.deleteObject(l_point);
    tw::component::Model::Register(p, l_index);
    return l_index;
  }

  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};
};

}  // namespace tubewright_test

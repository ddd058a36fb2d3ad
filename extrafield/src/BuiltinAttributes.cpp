/*
 * Defines two attributes computed from the object itself, each pairing a full name with the
 * function that reads it.
 */
#include "extrafield/src/BuiltinAttributes.h"

#include <platform/host/layer.h>
#include <platform/host/object.h>
#include <platform/on/uuid.h>

#include <string>

#include "attribute/sdk/InnerAttribute.h"
#include "attribute/sdk/Population.h"

namespace extrafields {

namespace {

std::wstring objectId(CRhinoObject const* p_object) {
  // The text form of a UUID has 32 digits and 4 hyphens; the 37th place is for the terminating
  // null.
  wchar_t l_text[37];
  ON_UuidToString(p_object->Attributes().m_uuid, l_text);
  return l_text;
}

std::wstring layerName(CRhinoObject const* p_object) {
  return p_object->ObjectLayer().LayerName().Array();
}

}  // namespace

void createBuiltinAttributes() {
  using attribute::sdk::GlobalPopulation;
  using attribute::sdk::InnerAttribute;
  new InnerAttribute<std::wstring>(L"rhino:object_ID", GlobalPopulation::Get_Instance(), objectId);
  new InnerAttribute<std::wstring>(L"rhino:layer", GlobalPopulation::Get_Instance(), layerName);
}

}  // namespace extrafields

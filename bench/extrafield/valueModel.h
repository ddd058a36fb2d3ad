/*
 * Builds one shared set of objects and attributes on the first call of model() and hands out the
 * same one afterwards. A caller that wants the build left out of its timing calls model() before
 * its timed loop. bareReads() walks the set attribute by attribute and returns the summed text
 * lengths, so that the reads have a result to be kept.
 */
#pragma once
// 100 stored attributes of the global population on 10k point objects (values "0", "1", "2"),
// made once per program, and the bare valueString reads of every attribute-object pair.
#include <platform/host/object.h>
#include <platform/on.h>

#include <memory>
#include <string>
#include <vector>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "extrafield/src/AttributeView.h"

namespace valueModel {

constexpr int kAttributes = 100;
constexpr int kObjects = 10000;

struct Model {
  std::vector<attribute::sdk::Attribute*> attributes;
  std::vector<std::unique_ptr<CRhinoPointObject>> objects;
  extrafields::AttributeView::Objects list;

  Model() {
    using namespace attribute::sdk;
    Type::Init();
    GlobalPopulation* const l_global = GlobalPopulation::Get_Instance();
    for (int l_a = 0; l_a < kAttributes; ++l_a)
      attributes.push_back(
          new StoredAttribute(L"Bench:a" + std::to_wstring(l_a), boost::none, l_global));
    for (int l_o = 0; l_o < kObjects; ++l_o) {
      auto l_object = std::make_unique<CRhinoPointObject>();
      l_object->SetPoint(ON_3dPoint(l_o, 0., 0.));
      // Object 4 gets "1", as 4 % 3 is 1.
      for (Attribute* l_attribute : attributes)
        l_attribute->setValue(l_object.get(), std::to_wstring(l_o % 3));
      // Taken before the move below empties l_object; list only borrows what objects owns, in the
      // same order.
      list.push_back(l_object.get());
      objects.push_back(std::move(l_object));
    }
  }
};

inline Model& model() {
  static Model l_model;
  return l_model;
}

inline double bareReads() {
  double l_sum = 0.;
  for (attribute::sdk::Attribute const* l_attribute : model().attributes)
    for (CRhinoObject const* l_object : model().list)
      l_sum += static_cast<double>(l_attribute->valueString(l_object).size());
  return l_sum;
}

}  // namespace valueModel

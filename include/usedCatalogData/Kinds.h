#pragma once
// The five kinds of used catalog data, in the order in which they are always handled: nominal
// sizes, pipe classes, elbow curvature classes, curved pipes, components.
#include <string>

#include "component/io/UsedComponents.h"
#include "elbow/io/CurvatureCurvedPipe.h"
#include "elbow/io/UsedCurvatureClasses.h"
#include "nominalSize/io/UsedKeys.h"
#include "pipe/io/UsedPipes.h"

namespace tw {
namespace usedCatalogData {

typedef io::UsedCatalogData<nominalSize::Key> UsedSizes;
typedef io::UsedCatalogData<pipingStandard::pipe::Pipe*> UsedPipes;
typedef io::UsedCatalogData<pipingStandard::elbow::CurvatureClass*> UsedCurvatureClasses;
typedef io::UsedCatalogData<tw::elbow::io::CurvedPipePtr> UsedCurvedPipes;
typedef io::UsedCatalogData<::component::Component*> UsedComponents;

template <class Used>
struct Kind {
  typedef Used type;
};

// p(Kind<Used>()) for every kind in kind order.
template <class F>
void forEachKind(F&& p) {
  p(Kind<UsedSizes>());
  p(Kind<UsedPipes>());
  p(Kind<UsedCurvatureClasses>());
  p(Kind<UsedCurvedPipes>());
  p(Kind<UsedComponents>());
}

// Whether the kind's read record notes items that the catalog lacks or defines otherwise.
template <class Used>
bool hasDifferences() {
  auto const& l_record = Used::ReadData_();
  return l_record && (!l_record->a_missing.empty() || !l_record->a_different.empty());
}

// The text of an item's key in the difference details.
std::wstring itemText(UsedSizes::key_type const& p);
std::wstring itemText(UsedPipes::key_type const& p);
std::wstring itemText(UsedCurvatureClasses::key_type const& p);
std::wstring itemText(UsedCurvedPipes::key_type const& p);
std::wstring itemText(UsedComponents::key_type const& p);

}  // namespace usedCatalogData
}  // namespace tw

#pragma once
// Objects, files and helpers of the attribute tests.

#include <functional>
#include <memory>
#include <string>

#include <boost/filesystem/path.hpp>

#include <platform/host/object.h>
#include <platform/on.h>

#include "attribute/sdk/Population.h"
#include "attribute/sdk/Predicate.h"
#include "attribute/sdk/Type.h"
#include "tests/support/Assertion.h"
#include "tests/support/TempFolder.h"

// User data that marks the objects of a test population.
class Propkit2MarkUD : public ON_UserData {
  ON_OBJECT_DECLARE(Propkit2MarkUD);

 public:
  Propkit2MarkUD() {
    m_userdata_uuid = Propkit2MarkUD::m_Propkit2MarkUD_class_id.Uuid();
    m_userdata_copycount = 1;
  }
};

typedef instance::detail::indexed_lookup_failure<attribute::sdk::Type, std::wstring>
    TypeLookupFailure;
typedef instance::detail::indexed_lookup_failure<attribute::sdk::Predicate::Functor, std::wstring>
    FunctorLookupFailure;

namespace propkit2_test {

// A point object whose bounding box is the given one.
class BoxObject : public CRhinoPointObject {
 public:
  explicit BoxObject(ON_BoundingBox p_box) : a_box(p_box) {}
  ON_BoundingBox BoundingBox() const override { return a_box; }
  ON_BoundingBox a_box;
};

// A fresh name: the prefix and a counter.
std::wstring uniqueName(std::wstring const& p_prefix);

using twtest::assertionOf;

// A folder of its own under the temporary folder, removed with the object.
class TempFolder : public twtest::TempFolder {
 public:
  // Writes the text (UTF-8) to the file under the folder; returns its path.
  boost::filesystem::path write(std::wstring const& p_name, std::wstring const& p_text) const;
};

// The user-data population "Propkit2Marked" under the global population.
attribute::sdk::Population* markedPopulation();

}  // namespace propkit2_test

/*
 * Cuts full attribute names into pieces, and reads and writes one attribute name across several
 * populations. value() settles on one population per object and folds the readings into a single
 * AttributeValue, while setValue() goes through each population that holds the object. The library
 * errors caught on the way become a result kind or false.
 */
#include "extrafield/src/AttributeView.h"

#include <vector>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Errors.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "common/core/TW_error.h"

namespace extrafields {

using attribute::sdk::Attribute;
using attribute::sdk::Population;

Path splitPath(std::wstring const& p_name) {
  Path l_path;
  std::wstring::size_type l_begin = 0;
  // For "a::b" the cuts fall at 1 and 2: "a" is kept, the empty piece at 2 is dropped, "b" runs to
  // the end, and l_begin becomes 5, past the size 4, which ends the loop.
  while (l_begin <= p_name.size()) {
    std::wstring::size_type l_end = p_name.find(L':', l_begin);
    if (l_end == std::wstring::npos) l_end = p_name.size();
    if (l_end > l_begin) l_path.push_back(p_name.substr(l_begin, l_end - l_begin));
    l_begin = l_end + 1;
  }
  return l_path;
}

TreeNode::TreeNode(std::wstring const& p_name) : a_name(p_name) {
  // clang-format off
  TW_ASSERT(a_name.find (L':') == std::wstring::npos);
  // clang-format on
}

TreeNode::~TreeNode() = default;

namespace {
// The last piece, so "rhino:layer" gives "layer"; it holds no ':' and therefore meets TreeNode's
// assertion. A name without pieces, such as ":", gives an empty text.
std::wstring shortName(std::wstring const& p_name) {
  Path const l_path = splitPath(p_name);
  return l_path.empty() ? std::wstring() : l_path.back();
}
}  // namespace

AttributeView::AttributeView(Attribute const* p_attribute)
    : TreeNode(shortName(p_attribute->get_name())),
      a_type(p_attribute->get_type()),
      a_attributeName(p_attribute->get_name()),
      a_populations{p_attribute->get_population()} {}

AttributeView::Result AttributeView::value(Objects const& p_objects) const {
  Result l_result;
  for (CRhinoObject const* l_object : p_objects) {
    std::vector<Population const*> l_candidates;
    for (Population const* l_population : a_populations)
      if (l_population->contains<1>(l_object) && l_population->get_attribute(a_attributeName, true))
        l_candidates.push_back(l_population);
    // The most specific population: a population below another wins.
    while (l_candidates.size() >= 2) {
      // Each pass compares the first two candidates and erases the wider one, so three nested
      // populations take two passes.
      if (l_candidates[0]->isIncludedBy(l_candidates[1]))
        l_candidates.erase(l_candidates.begin() + 1);
      else if (l_candidates[1]->isIncludedBy(l_candidates[0]))
        l_candidates.erase(l_candidates.begin());
      else
        TW_ASSERT(0);
    }
    if (l_candidates.empty()) continue;
    Population const* const l_pop = l_candidates.front();
    TW_ASSERT(l_pop);
    Attribute const* const l_attribute = l_pop->get_attribute(a_attributeName, false);
    l_result.a_readOnly = !l_attribute->is_writable();

    boost::optional<AttributeValue> l_value;
    try {
      l_value = AttributeValue(AttributeValue::value, l_attribute->valueString(l_object));
    } catch (attribute::sdk::NoValue const&) {
      l_value = AttributeValue(AttributeValue::noValue);
    } catch (Attribute::ValueReadError const&) {
      l_value = AttributeValue(AttributeValue::error);
    } catch (attribute::sdk::MissingHolder const&) {
      l_value = AttributeValue(AttributeValue::error);
    }
    // Readings "A" and "A" keep the value "A"; a following "B", or an object without a value,
    // gives varies. That result then stays, because a single object is never read as varies.
    if (!l_result.a_value)
      l_result.a_value = l_value;
    else if (*l_result.a_value != *l_value)
      l_result.a_value = AttributeValue(AttributeValue::varies);
  }
  return l_result;
}

// An object that no population of the view holds gives true with nothing written.
bool AttributeView::setValue(CRhinoObject* p_object, std::wstring const& p_text) const {
  bool l_result = true;
  for (Population const* l_population : a_populations) {
    if (!l_population->contains<1>(p_object)) continue;
    Attribute const* const l_attribute = l_population->get_attribute(a_attributeName, false);
    try {
      // Checked against this population's own attribute, since a_type comes only from the
      // attribute that created the view.
      l_attribute->get_type()->check(p_text);
      if (!l_attribute->setValue(p_object, p_text)) l_result = false;
    } catch (attribute::sdk::Error const&) {
      l_result = false;
    }
  }
  return l_result;
}

}  // namespace extrafields

/*
 * Implements the fixed-text item of a record line, and the translation of value failures into
 * RecordErrors that attribute items and sort keys share.
 */
#include "extrafield/src/report/Repeated.h"

#include <new>

#include <platform/host/object.h>
#include <platform/on/uuid.h>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Errors.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"

namespace extrafields {
namespace report {

void RepeatedString::evaluate(CRhinoObject const*, std::wstring& p_text) const { p_text += a_text; }

void RepeatedString::print(std::wostream& p_out) const { p_out << a_text; }

void RepeatedString::bind(attribute::sdk::Population const*) {}

void RepeatedString::write(std::wostream& p_out,
                           std::vector<std::wstring>::const_iterator& p_position) const {
  p_out << *p_position++;
}

void rethrowForRecord(CRhinoObject const* p_object, Position const& p_position) {
  auto const l_fail = [&](std::wstring const& p_cause) {
    // Room for the 36 characters of a UUID's text and the terminating null.
    wchar_t l_id[37];
    ON_UuidToString(p_object->Attributes().m_uuid, l_id);
    throw RecordError{l_id, p_position.a_line, p_cause};
  };
  try {
    // Throws the exception being handled once more to sort it by type; outside a catch block this
    // would end the process through std::terminate.
    throw;
  } catch (attribute::sdk::NoValue const&) {
    throw;
  } catch (RecordError const&) {
    // Already names its object and line, so it must not be wrapped again.
    throw;
  } catch (std::bad_alloc const&) {
    throw;
  } catch (attribute::sdk::Attribute::ValueReadError const& l_error) {
    l_fail(l_error.a_message);
  } catch (attribute::sdk::Error const& l_error) {
    l_fail(l_error.a_message);
  } catch (attribute::sdk::MissingHolder const&) {
    l_fail(L"the object has no record holding the value.");
  } catch (boost::io::format_error const& l_error) {
    l_fail(L"the value does not fit the format (" + widen(l_error.what()) + L").");
  }
  // Each path above leaves by an exception; this keeps the function from returning, as
  // [[noreturn]] demands.
  throw;
}

}  // namespace report
}  // namespace extrafields

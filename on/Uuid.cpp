/*
 * Asks the host for a new identifier and returns it as text.
 */
#include "on/Uuid.h"

#include <platform/on/uuid.h>

#include "common/core/TW_error.h"

namespace on {

std::wstring Uuid::Create() {
  ON_UUID l_uuid;
  bool const l_status = ON_CreateUuid(l_uuid);
  TW_ASSERT(l_status);
  // Room for the 36 characters and the terminating null.
  wchar_t l_text[40] = {};
  ON_UuidToString(l_uuid, l_text);
  return std::wstring(l_text);
}

}  // namespace on

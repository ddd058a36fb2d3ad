/*
 * Tracks one file read, which may be nested, in static state: a depth count, the objects read so
 * far and the file's name. Between the outermost BeginRead and its EndRead, objects are added,
 * dropped or tested for piping data, and the name serves the alert about missing data.
 */
#include "DataIO.h"

#include <algorithm>

#include <platform/rhino.h>

#include "UserData.h"
#include "common/core/TW_error.h"
#include "hostkit/alert.h"

namespace tw {

std::int16_t DataIO::a_IsReading = 0;
std::vector<CRhinoObject*> DataIO::a_ReadObjects;
std::wstring DataIO::a_File;
bool DataIO::a_BlockRead = false;

void DataIO::BeginRead(std::wstring const& p_file) {
  // Nested reads keep the outermost name and flag; a second BeginRead only raises the depth from 1
  // to 2.
  if (a_IsReading == 0) {
    // clang-format off
    TW_ASSERT(a_ReadObjects.empty());
    // clang-format on
    a_File = p_file;
    a_BlockRead = false;
  }
  ++a_IsReading;
}

void DataIO::EndRead() {
  // An EndRead without a matching BeginRead leaves the depth at 0.
  if (a_IsReading > 0) --a_IsReading;
  if (a_IsReading == 0) a_ReadObjects.clear();
}

void DataIO::AddReadObject(CRhinoObject* p_object) {
  // clang-format off
  TW_ASSERT(p_object);
  TW_ASSERT(a_IsReading);
  // clang-format on
  a_ReadObjects.push_back(p_object);
}

void DataIO::DropReadObject(CRhinoObject const* p_object) {
  a_ReadObjects.erase(std::remove(a_ReadObjects.begin(), a_ReadObjects.end(), p_object),
                      a_ReadObjects.end());
}

bool DataIO::HasNoPipingReadObjects() {
  return std::none_of(a_ReadObjects.begin(), a_ReadObjects.end(), [](CRhinoObject* p) {
    return !p->IsDeleted() && UserData::Get(p) != nullptr;
  });
}

void DataIO::AlertBlockNotFound() {
  a_BlockRead = true;
  hostkit::alert((L"An error happened when trying to open file.\nPiping data have not been "
                  L"found.\nThe connections of the piping objects" +
                  (a_File.empty() ? std::wstring() : L" of '" + a_File + L"'") + L" are lost.")
                     .c_str());
}

}  // namespace tw

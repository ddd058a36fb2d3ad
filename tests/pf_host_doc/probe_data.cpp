/*
 * Keeps one number as user data and logs the transforms it is given, so a test can check what an
 * edit did to attached data; with the throw flag set, Transform throws before it logs or applies
 * anything.
 */
#include "probe_data.h"

#include <stdexcept>

ON_OBJECT_IMPLEMENT(DocProbeData, ON_UserData, "5B0E2A7C-9D41-4C8B-B1F2-7E6A3D905C11");

DocProbeData::DocProbeData(int p_value, int p_copyCount, const ON_UUID& p_id) : a_value(p_value) {
  m_userdata_uuid = p_id;
  m_userdata_copycount = p_copyCount;
}

bool DocProbeData::Write(ON_BinaryArchive& p_archive) const { return p_archive.WriteInt(a_value); }

bool DocProbeData::Transform(const ON_Xform& p_xform) {
  if (a_throwOnTransform) throw std::runtime_error("transform refused by probe");
  a_transforms.push_back(p_xform);
  return ON_UserData::Transform(p_xform);
}

ON_UUID probeId(int p_n) {
  ON_UUID l_id = {
      0x6C1D0000u + static_cast<unsigned>(p_n), 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
  return l_id;
}

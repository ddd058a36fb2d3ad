/*
 * Feeds the file tests with a payload of one int followed by one point, where -2 makes Write fail
 * and a stored -1 makes Read fail. Transform appends to the log that probeLog owns for the whole
 * process, so a test clears it before it compares.
 */
#include "file_probe.h"

#include <platform/testing/snapshot.h>

ON_OBJECT_IMPLEMENT(FileProbeData, ON_UserData, "7D2C4E10-3B5A-4F61-8C9E-0A1B2C3D4E51");
ON_OBJECT_IMPLEMENT(TransientProbeData, ON_UserData, "7D2C4E10-3B5A-4F61-8C9E-0A1B2C3D4E52");

FileProbeData::FileProbeData(int p_value, int p_copyCount, const ON_UUID& p_id) : a_value(p_value) {
  m_userdata_uuid = p_id;
  m_userdata_copycount = p_copyCount;
}

bool FileProbeData::Write(ON_BinaryArchive& p_archive) const {
  if (a_value == -2) return false;
  return p_archive.WriteInt(a_value) && p_archive.WritePoint(a_point);
}

bool FileProbeData::Read(ON_BinaryArchive& p_archive) {
  // The int is read into a local, so a refused record leaves a_value unchanged.
  int l_value = 0;
  if (!p_archive.ReadInt(&l_value) || l_value == -1) return false;
  a_value = l_value;
  return p_archive.ReadPoint(a_point);
}

bool FileProbeData::Transform(const ON_Xform& p_xform) {
  probeLog().push_back("transform " + pf::testing::DocumentSnapshot::number(p_xform.m_xform[0][0]));
  return ON_UserData::Transform(p_xform);
}

std::vector<std::string>& probeLog() {
  static std::vector<std::string> s_log;
  return s_log;
}

ON_UUID fileProbeId(int p_n) {
  ON_UUID l_id = {
      0x7E2D0000u + static_cast<unsigned>(p_n), 0x3333, 0x4444, {8, 7, 6, 5, 4, 3, 2, 1}};
  return l_id;
}

#pragma once
// User data for the file tests: a number and a point it writes and reads back, a switch that
// makes its Read fail, and a log of the transforms it is given, shared with a watcher that logs
// the properties events (so their order can be checked).
#include <platform/on.h>

#include <string>
#include <vector>

class FileProbeData : public ON_UserData {
  ON_OBJECT_DECLARE(FileProbeData);

 public:
  FileProbeData() = default;
  FileProbeData(int p_value, int p_copyCount, const ON_UUID& p_id);

  bool Archive() const override { return true; }
  // Fails for a value of -2.
  bool Write(ON_BinaryArchive& p_archive) const override;
  // Fails for a stored value of -1.
  bool Read(ON_BinaryArchive& p_archive) override;
  bool Transform(const ON_Xform& p_xform) override;

  int a_value = 0;
  ON_3dPoint a_point = ON_3dPoint(1, 2, 3);
};

// User data that is never written into files.
class TransientProbeData : public ON_UserData {
  ON_OBJECT_DECLARE(TransientProbeData);

 public:
  TransientProbeData() = default;
  bool Archive() const override { return false; }
};

// "transform S" per FileProbeData::Transform (S the x scale), "properties" per
// OnDocumentPropertiesChanged of the file-test watcher.
std::vector<std::string>& probeLog();

// Distinct user-data ids.
ON_UUID fileProbeId(int p_n);

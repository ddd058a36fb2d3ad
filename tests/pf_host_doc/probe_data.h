#pragma once
// A user data for the document tests: a number it writes, and the transforms it was given.
#include <platform/on.h>

#include <vector>

class DocProbeData : public ON_UserData {
  ON_OBJECT_DECLARE(DocProbeData);

 public:
  DocProbeData() = default;
  DocProbeData(int p_value, int p_copyCount, const ON_UUID& p_id);

  bool Archive() const override { return true; }
  bool Write(ON_BinaryArchive& p_archive) const override;
  bool Transform(const ON_Xform& p_xform) override;

  int a_value = 0;
  bool a_throwOnTransform = false;
  std::vector<ON_Xform> a_transforms;
};

// Distinct user-data ids.
ON_UUID probeId(int p_n);

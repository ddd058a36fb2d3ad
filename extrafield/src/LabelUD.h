#pragma once
// The user data on a label text dot that names the labelled object. It is copied with its dot
// (copy count 1) and saved with it; moving or transforming the dot leaves the name unchanged.
#include <platform/on/object.h>

class CRhinoObject;

namespace extrafields {

class LabelUD : public ON_UserData {
  ON_OBJECT_DECLARE(LabelUD);

 public:
  // Names no object (the nil UUID).
  LabelUD();
  // Names the object (the UUID of its attributes).
  explicit LabelUD(CRhinoObject const* p_labelled);
  LabelUD(LabelUD const& p_other) = default;
  LabelUD& operator=(LabelUD const& p_other) = default;
  ~LabelUD() override;

  // One chunk of version 1.0 holding the labelled UUID. False when the archive refuses a step
  // (the chunk begun is ended all the same); an exception shows "Unknown exception thrown.".
  bool Write(ON_BinaryArchive& p_archive) const override;
  // False, the labelled UUID unchanged, for a chunk that cannot be begun or read or has another
  // version than 1.0.
  bool Read(ON_BinaryArchive& p_archive) override;
  bool Archive() const override { return true; }

  ON_UUID a_labelled;
};

}  // namespace extrafields

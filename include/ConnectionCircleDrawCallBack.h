#pragma once
// tw::ConnectionCircleDrawCallBack: draws the ports of every visible piping element of the
// redrawn document in each viewport that is not on a layout page: free circles, and each
// linked pair once, marked pairs in their own colour.

#include <platform/rhino.h>

namespace tw {

class ConnectionCircleDrawCallBack : public CRhinoDrawCallback {
 public:
  void DrawMiddleground(CRhinoViewport& p_viewport, CRhinoDoc& p_doc) override;

  ON_Color a_freeColor{0, 127, 0};
  ON_Color a_linkedColor{0, 0, 255};
  ON_Color a_markedColor{255, 0, 0};
};

}  // namespace tw

/*
 * Holds one shared pipeline draw mode, handed out as a modifiable reference that starts at Axes,
 * and gives the names and the list of the modes.
 */
#include "PipelineDrawMode.h"

namespace tw {

namespace pipeline {
int& drawMode() {
  static int s_mode = Axes;
  return s_mode;
}
}  // namespace pipeline

std::wstring toText(PipelineDrawMode p_mode) {
  switch (p_mode) {
    case Axes:
      return L"Axes";
    case PipesAndBents:
      return L"PipesAndBents";
  }
  // A value outside the listed modes gives an empty text.
  return std::wstring();
}

std::list<PipelineDrawMode> const& EnumValues<PipelineDrawMode>::Get_List() {
  static std::list<PipelineDrawMode> const s_values = {Axes, PipesAndBents};
  return s_values;
}

}  // namespace tw

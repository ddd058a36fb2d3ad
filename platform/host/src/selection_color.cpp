/*
 * Keeps one selected-object colour for the whole process, yellow until the setter replaces it.
 */
#include <platform/host/selection_color.h>

namespace {

ON_Color& selectedColor() {
  static ON_Color s_color(255, 255, 0);
  return s_color;
}

}  // namespace

ON_Color RhinoSelectedObjectColor() { return selectedColor(); }

void RhinoSetSelectedObjectColor(ON_Color p_color) { selectedColor() = p_color; }

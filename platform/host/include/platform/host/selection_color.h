#pragma once
// The colour in which the host draws selected objects (plain names): yellow until
// `@setting selected-color 0xBBGGRR` sets it.
#include <platform/on.h>

ON_Color RhinoSelectedObjectColor();
void RhinoSetSelectedObjectColor(ON_Color p_color);

#pragma once
// The headless stand-in of the host geometry library: value types, strings, UUIDs, units,
// the object and user-data class system, geometry objects and the binary archive.
#include <platform/on/annotation.h>
#include <platform/on/arc.h>
#include <platform/on/archive.h>
#include <platform/on/array.h>
#include <platform/on/attributes.h>
#include <platform/on/base.h>
#include <platform/on/bbox.h>
#include <platform/on/brep.h>
#include <platform/on/circle.h>
#include <platform/on/curve.h>
#include <platform/on/definition.h>
#include <platform/on/geometry.h>
#include <platform/on/interval.h>
#include <platform/on/layer.h>
#include <platform/on/line.h>
#include <platform/on/mesh.h>
#include <platform/on/object.h>
#include <platform/on/plane.h>
#include <platform/on/point.h>
#include <platform/on/string.h>
#include <platform/on/surface.h>
#include <platform/on/units.h>
#include <platform/on/uuid.h>
#include <platform/on/viewport.h>
#include <platform/on/xform.h>

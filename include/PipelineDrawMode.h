#pragma once
// How the pipeline picker draws the pipeline being drawn: its axes, or pipes and bents. The
// values are offered in that order.

#include <list>
#include <string>

namespace tw {

enum PipelineDrawMode {
  Axes = 0,
  PipesAndBents = 1,
};

namespace pipeline {
// The process-wide draw mode of pipelines, a PipelineDrawMode value kept as an int (Axes at
// load); the creating command keeps it among its settings ("draw mode"). Another value draws
// nothing.
int& drawMode();
}  // namespace pipeline

// "Axes", "PipesAndBents"; an empty text for any other value.
std::wstring toText(PipelineDrawMode p_mode);

// The values an enumeration option offers, in order.
template <class T>
struct EnumValues;

template <>
struct EnumValues<PipelineDrawMode> {
  static std::list<PipelineDrawMode> const& Get_List();
};

}  // namespace tw

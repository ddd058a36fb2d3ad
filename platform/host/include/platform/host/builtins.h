#pragma once
// The host's own commands for files, editing and units. They are ordinary commands, registered
// when the host library loads and credited to the host, so they run through the command loop
// and watchers see them by name:
//
//   -_New                       an empty document
//   -_Open "PATH"               opens PATH; a refused file fails and changes nothing
//   _Open                       the same, the path answered as a file dialog (`file "PATH"`)
//   -_Save "PATH" | -_Save _Enter   to PATH (then the document's path) or to the current path
//   -_Import "PATH" _Enter      merges PATH
//   -_Export [_GeometryOnly=_No|_Yes] "PATH" _Enter   the selection as a model file (export
//                               mode); geometry only: no user data, no plug-in records
//   -_Delete                    deletes the selection
//   _Move FROM TO, _Rotate CENTRE DEG, _Scale ORIGIN F   transform the selection in place
//   _Copy FROM TO [TO...] _Enter                          transformed copies, selected
//   _CopyToClipboard, _Paste    the selection to the clipboard / back as a merge, selected
//   _Undo, _Redo
//   -_Tube [_DirectionConstraint=_None] START [_Diameter|_Radius] D1 [_Diameter|_Radius] D2
//          [_BothSides=_No] END   a hollow tube (radii: the smaller and larger size); equal
//                               sizes or a zero length fail, a zero size gives a full cylinder
//   -_Pipe [_Thick=_Yes] [_Diameter|_Radius] D1 [[_Diameter|_Radius] D2] _Enter _Enter _Enter
//                               a capped pipe along each selected line or arc (builtins_bends)
//   -_Options _Units [_ModelUnits=_Meters] [_ScaleObjects=_Yes|_No]
//             [_AbsoluteTolerance=T] [_AngleTolerance=DEG] _Enter
//   [!]-_Insert [_File=_No|_Yes] [_LinkMode=_Embed] "PATH|NAME" [_Block=_Yes] POINT SCALE ANGLE
//                               a file as a new definition (or a definition by name), one
//                               instance placed and selected (builtins_blocks.cpp)
//   -_Explode                   selected instances into their selected pieces, one level
//   -_Layout "NAME"             a new page view (builtins_views.cpp)
//   _Hide                       hides the selection (builtins_visibility.cpp)
//
// "@fault save-write N" makes the Nth archive call of the next save fail.
#include <platform/on.h>

#include <string>

class CRhinoDoc;

namespace pf {

// Opens a model file into a new active document, as Open does (no command needed, for the
// first document of a run). Records `read FILE ok|refused "REASON"`; false when refused, and
// then nothing changed, or when some of its objects could not be added. *p_reason (when
// given) says why.
bool openModel(const std::string& p_path, std::string* p_reason = nullptr);

// The fault armed for the next save (0: none); taking it disarms it.
unsigned long long takeSaveFault();

}  // namespace pf

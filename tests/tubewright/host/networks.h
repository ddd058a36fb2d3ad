#pragma once
// Networks the probe builds in host runs of the plug-in, as script text.
#include <string>

namespace twtest {

// Pipe #1 along x, elbow #2, pipe #3 along y, elbow #4, pipe #5 back along -x, joined in turn,
// and their label #6.
inline std::string const g_pipeline =
    "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 0\n"
    "-PF_PipeData \"ASME/Sch40\" 50 1075,75,0 1075,1075,0 0\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,1150,0 0,1,0 -1,0,0 0\n"
    "-PF_PipeData \"ASME/Sch40\" 50 1000,1150,0 0,1150,0 0\n"
    "-PF_Link 1 1 2 0\n-PF_Link 2 1 3 0\n-PF_Link 3 1 4 0\n-PF_Link 4 1 5 0\n-PF_Label 1 1\n";

}  // namespace twtest

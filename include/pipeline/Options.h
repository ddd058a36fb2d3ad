#pragma once
// The option items through which the pipeline picker offers its parameters: the tapping, elbow
// and pipe classes over their catalogues and the nominal diameter over every registered size,
// each with the default one selected, the picker's handler and its scripted flag.

#include "NdOption.h"
#include "pipeline/Parameters.h"

namespace tw {
namespace pipeline {

// None (null) when the registry has no default class. A class name that is not an option value
// is alerted with the bad-keys message and ends the command (hostkit::CommandException 3).
Parameters::TappingOption* newTappingOption(Parameters::TappingOption::SelectionCallback p_handler,
                                            bool p_scripted);
Parameters::ElbowOption* newElbowOption(Parameters::ElbowOption::SelectionCallback p_handler,
                                        bool p_scripted);
Parameters::PipeOption* newPipeOption(Parameters::PipeOption::SelectionCallback p_handler,
                                      bool p_scripted);
// Every key of the nominal sizes, the default key selected.
NdOption* newNdOption(NdOption::SelectionCallback p_handler, bool p_scripted);

}  // namespace pipeline
}  // namespace tw

#pragma once
// The tapping steps of the plug-in's start-up: one automatic tapping class per pipe class,
// then one tapping builder per pipe class, each in the order of the pipe-class registry. Both
// go with their pipe class when it is destroyed (catalogue reconciliation, unload).

namespace tw {
namespace tapping {

void loadAutomaticClasses();
void loadTappingBuilders();
// Destroys the families of generated components, every tapping builder and tapping class.
void releaseTappings();

}  // namespace tapping
}  // namespace tw

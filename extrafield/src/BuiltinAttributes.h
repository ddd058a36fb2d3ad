#pragma once
// The attributes every object has while the plug-in is loaded, read-only and computed at each
// read: "rhino:object_ID" (the object's UUID as text) and "rhino:layer" (its layer's name). They
// live in the global population until the process ends.
namespace extrafields {

// Once, at load, after the attribute types were started. A name already taken in the global
// population raises the attribute library's duplicate-attribute error.
void createBuiltinAttributes();

}  // namespace extrafields

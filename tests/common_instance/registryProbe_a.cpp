// A probe library that registers "a" while it is loaded.
#include "tests/common_instance/registryProbe.h"

namespace {
probe::Named g_named(L"a");
}

// The number of objects in the registry, as this library sees it.
extern "C" int probe_a_count() { return static_cast<int>(probe::Named::Get_Instances().size()); }

// Registers an object for the time of the call: the count seen meanwhile, or -1 when the id
// was taken.
extern "C" int probe_a_register(wchar_t const* p_id) {
  try {
    probe::Named l_named(p_id);
    return probe_a_count();
  } catch (instance::indexed_duplicate_key_base const&) {
    return -1;
  }
}

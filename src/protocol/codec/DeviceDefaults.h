#pragma once
// What a KVA-410BRX has when it leaves the factory, as far as the wizard
// and the simulated device need to agree on it.
#include <string_view>

inline constexpr std::string_view FactoryPassword = "qemtu";

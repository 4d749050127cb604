/*
 * Turns the compiler's type name into a bare class name, or keeps the raw name where demangling
 * fails.
 */
#include "platform/core/ComponentType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform::core {

std::string DemangledName(const std::type_info& info) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && name ? name.get() : info.name();
  // "game::Car" becomes "Car".
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace platform::core

/*
 * Names what a parameter holds by its place in Value, for TryGet's mismatch messages.
 */
#include "framework/windows/ParameterContainer.h"

namespace Framework {

std::string ParameterContainer::TypeName(size_t variantIndex) {
  // Keep the order of Value's alternatives; the assert compares only the counts.
  static const char* const kNames[] = {"bool", "int", "float", "string", "callback", "bool callback"};
  static_assert(std::size(kNames) == std::variant_size_v<Value>);
  return variantIndex < std::size(kNames) ? kNames[variantIndex] : "unknown";
}

}  // namespace Framework

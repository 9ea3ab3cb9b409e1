// The one saturating conversion: a value held to the range of a narrower integer type
// instead of wrapping (or, from floating point, instead of undefined behaviour).
#pragma once

#include <limits>
#include <type_traits>
#include <utility>

// Floating values truncate toward zero; NaN gives 0.
template <typename T, typename V> constexpr T Saturate(V v) {
  static_assert(std::is_integral_v<T> && std::is_arithmetic_v<V>);
  constexpr T Lo = std::numeric_limits<T>::min(), Hi = std::numeric_limits<T>::max();
  if constexpr (std::is_floating_point_v<V>) {
    if (v != v) return 0;
    if (v <= static_cast<V>(Lo)) return Lo;
    if (v >= static_cast<V>(Hi)) return Hi;
    return static_cast<T>(v);
  } else {
    if (std::cmp_less(v, Lo)) return Lo;
    if (std::cmp_greater(v, Hi)) return Hi;
    return static_cast<T>(v);
  }
}

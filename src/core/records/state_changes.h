#pragma once

#include <optional>

namespace vesk {

// The copyWith of the screens' immutable states: a change names only the members it gives, each
// as an optional; a member that may be absent also has a clear flag, which wins over a value
// given in the same change.

// A given value replaces the held one.
template <typename T> void applyChange(T &held, const std::optional<T> &given)
{
    if (given)
        held = *given;
}

// A given value replaces the held one; `clear` then makes the member absent.
template <typename T>
void applyChange(std::optional<T> &held, const std::optional<T> &given, bool clear = false)
{
    if (given)
        held = given;
    if (clear)
        held.reset();
}

} // namespace vesk

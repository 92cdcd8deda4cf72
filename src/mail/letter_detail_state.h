#pragma once

#include "mail/data/letter_detail.h"

#include <QString>

#include <optional>

namespace vesk {

// One opened letter: the letter with its thread once loaded (or stored), the last failure and
// what is running.
struct LetterDetailState
{
    std::optional<LetterDetail> letter{};
    // The text form of the last failure, or a validation key.
    std::optional<QString> error{};
    // A load is running and there is no letter to show.
    bool isLoading = false;
    // An action on the letter (or a reply) is being sent.
    bool isUpdating = false;
    // A load is running while a letter is shown.
    bool isRefreshing = false;

    friend bool operator==(const LetterDetailState &, const LetterDetailState &) = default;
};

} // namespace vesk

#pragma once
// Every text the paint effects library shows a user, in one place, and its exception class.

#include "platform/exceptions.h"

// A parameter no effect can work with (a factor that is not a finite number). Raised before the
// bitmap is touched, so the picture is left as it was.
class EEffectError : public Exception {
public:
    explicit EEffectError(const std::string& message) : Exception(message) {}
};

inline constexpr const char* kFactorNotFinite = "Effect factor is not a finite number";
inline constexpr const char* kSourceTooSmall = "Source bitmap too small";

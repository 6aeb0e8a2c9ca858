#pragma once
// The texts the Draw window's small controls show to the user, in one place.

inline constexpr const char* kGradTextDefaultLine = "GradText";
inline constexpr const char* kGammaNoColor = "None";
inline constexpr const char* kGammaNoRed = "R - - -";
inline constexpr const char* kGammaNoGreen = "G - - -";
inline constexpr const char* kGammaNoBlue = "B - - -";
inline constexpr const char* kGammaToggle = "X";

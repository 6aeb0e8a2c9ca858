#pragma once
// Where the main window opens and how large it is when no settings say otherwise: the window's
// constructor places it there and LoadSettings falls back to these values.

// Design position and client size of the main window (the client height counts from under the
// menu bar).
inline constexpr int kDesignLeft = 127;
inline constexpr int kDesignTop = 79;
inline constexpr int kDesignClientWidth = 618;
inline constexpr int kDesignClientHeight = 462;

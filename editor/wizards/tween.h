#pragma once
// Tween: a weighted mean of two pictures, the step of the Transition wizard.

class Bitmap;

// Each of the three channels of each pixel of out becomes
// (a × weightA + b × weightB) div (weightA + weightB). a and b must be 24-bit (ETweenError
// "Tween:  PixelFormats must be pf24fit") and of one size (ETweenError "Tween:  Bitmap
// dimensions are not the same"); weights are not negative and not both 0. out takes their size
// and 24 bits.
void Tween(const Bitmap& a, const Bitmap& b, Bitmap& out, int weightA, int weightB);

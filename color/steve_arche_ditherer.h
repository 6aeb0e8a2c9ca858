#pragma once
// Stevenson–Arce error diffusion, divisor 200, reaching three rows down and three columns to
// each side (offsets in columns, +1 = next in scan direction, mirrored on right-to-left rows):
//   current row      +2: 32
//   next row         -3: 12, -1: 26, +1: 30, +3: 16
//   second row below -2: 12,  0: 26, +2: 12
//   third row below  -3: 5,  -1: 12, +1: 12, +3: 5

#include "color/weight_table_ditherer.h"

struct TSteveArcheKernel {
    static constexpr int kDivisor = 200;
    static constexpr std::array<TDitherWeight, 12> kWeights{{
        {0, 2, 32},
        {1, -3, 12}, {1, -1, 26}, {1, 1, 30}, {1, 3, 16},
        {2, -2, 12}, {2, 0, 26}, {2, 2, 12},
        {3, -3, 5}, {3, -1, 12}, {3, 1, 12}, {3, 3, 5},
    }};
};

class TSteveArcheDitherer final : public TWeightTableDitherer<TDitherEngine, TSteveArcheKernel> {
public:
    using TWeightTableDitherer::TWeightTableDitherer;
};

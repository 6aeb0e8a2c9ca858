#pragma once
// Burkes error diffusion, divisor 32: current row +1: 8, +2: 4; next row -2..+2: 2, 4, 8, 4, 2
// (offsets in columns, +1 = next in scan direction, mirrored on right-to-left rows).

#include "color/weight_table_ditherer.h"

struct TBurkesKernel {
    static constexpr int kDivisor = 32;
    static constexpr std::array<TDitherWeight, 7> kWeights{{
        {0, 1, 8}, {0, 2, 4},
        {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2},
    }};
};

class TBurkesDitherer final : public TWeightTableDitherer<TDitherEngine, TBurkesKernel> {
public:
    using TWeightTableDitherer::TWeightTableDitherer;
};

#pragma once
// Error-diffusion kernels reaching two rows down and two columns to each side: the base
// T5by3Ditherer and the Stucki, Sierra and JaJuNi kernels.
//
// Weights, with offsets in columns relative to the pixel (+1 = next in scan direction):
//
//   kernel   divisor  current row     next row (-2..+2)   row after next (-2..+2)
//   Stucki     42     +1: 8, +2: 4    2, 4, 8, 4, 2        1, 2, 4, 2, 1
//   Sierra     32     +1: 5, +2: 3    2, 4, 5, 4, 2        0, 2, 3, 2, 0
//   JaJuNi     48     +1: 7, +2: 5    3, 5, 7, 5, 3        1, 3, 5, 3, 1
//
// A pixel's error share is its entry of the current row buffer, rounded by half the divisor.
// Each concrete class is the weight-table ditherer of its kernel (weight_table_ditherer.h), which
// also gives it the virtual SpreadError of the family.

#include "color/dither_engine.h"
#include "color/weight_table_ditherer.h"

class T5by3Ditherer : public TDitherEngine {
public:
    T5by3Ditherer(int width, TColorLookup& lookup, int divisor = 1)
        : TDitherEngine(width, lookup), divisor_(divisor < 1 ? 1 : divisor)
    {
    }

    int divisor() const { return divisor_; }

    // Adds error x weight at the kernel's offsets. The pointers address the pixel's own entry
    // in the current row, the next row and the row after next; an offset k is pointer + k x d.
    virtual void SpreadError(std::int32_t* current, std::int32_t* next, std::int32_t* afterNext, int error) = 0;

private:
    int divisor_;
};

// A kernel of the family: its table's walk and its SpreadError.
template <class Kernel>
class T5by3KernelDitherer : public TWeightTableDitherer<T5by3Ditherer, Kernel> {
public:
    T5by3KernelDitherer(int width, TColorLookup& lookup)
        : TWeightTableDitherer<T5by3Ditherer, Kernel>(width, lookup, Kernel::kDivisor)
    {
    }

    void SpreadError(std::int32_t* current, std::int32_t* next, std::int32_t* afterNext, int error) override
    {
        std::int32_t* const entries[] = {current, next, afterNext};
        if (error != 0)
            this->spreadFrom(entries, error);
    }
};

struct TStuckiKernel {
    static constexpr int kDivisor = 42;
    static constexpr std::array<TDitherWeight, 12> kWeights{{
        {0, 1, 8}, {0, 2, 4},
        {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2},
        {2, -2, 1}, {2, -1, 2}, {2, 0, 4}, {2, 1, 2}, {2, 2, 1},
    }};
};

struct TSierraKernel {
    static constexpr int kDivisor = 32;
    static constexpr std::array<TDitherWeight, 10> kWeights{{
        {0, 1, 5}, {0, 2, 3},
        {1, -2, 2}, {1, -1, 4}, {1, 0, 5}, {1, 1, 4}, {1, 2, 2},
        {2, -1, 2}, {2, 0, 3}, {2, 1, 2},
    }};
};

struct TJaJuNiKernel {
    static constexpr int kDivisor = 48;
    static constexpr std::array<TDitherWeight, 12> kWeights{{
        {0, 1, 7}, {0, 2, 5},
        {1, -2, 3}, {1, -1, 5}, {1, 0, 7}, {1, 1, 5}, {1, 2, 3},
        {2, -2, 1}, {2, -1, 3}, {2, 0, 5}, {2, 1, 3}, {2, 2, 1},
    }};
};

class TStuckiDitherer final : public T5by3KernelDitherer<TStuckiKernel> {
public:
    using T5by3KernelDitherer::T5by3KernelDitherer;
};

class TSierraDitherer final : public T5by3KernelDitherer<TSierraKernel> {
public:
    using T5by3KernelDitherer::T5by3KernelDitherer;
};

class TJaJuNiDitherer final : public T5by3KernelDitherer<TJaJuNiKernel> {
public:
    using T5by3KernelDitherer::T5by3KernelDitherer;
};

#pragma once
// TWeightTableDitherer: an error-diffusion ditherer whose kernel is a table of weights. The walk,
// the row buffers and the spreading of the error are the same for the Stucki, Sierra, JaJuNi,
// Stevenson–Arce and Burkes ditherers; each of them is this template with its own table.
//
// A kernel is a class with a constexpr divisor and a constexpr table of weights (TDitherWeight).
// The template unrolls the table at compile time, so each kernel's spreading is the straight-line
// code a hand-written one would be, and its divisor is a constant. The buffers reach as many rows
// down and as many columns to each side as the table does.

#include "color/dither_engine.h"
#include "color/error_rows.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

// One weight of a kernel. row: 0 the pixel's own row, 1 the row below, and so on. column: the
// offset in scan direction (+1 = the next pixel of the walk), mirrored on right-to-left rows.
struct TDitherWeight {
    int row;
    int column;
    int weight;
};

// Kernel: static constexpr int kDivisor (the weights add up to it; a pixel's error share is
// rounded by half of it) and static constexpr std::array<TDitherWeight, N> kWeights.
// Base: TDitherEngine, or a class derived from it whose constructor takes the row width, the
// lookup and then the arguments given after them.
template <class Base, class Kernel>
class TWeightTableDitherer : public Base {
public:
    template <class... BaseArguments>
    TWeightTableDitherer(int width, TColorLookup& lookup, BaseArguments... more)
        : Base(width, lookup, more...), rows_(width)
    {
    }

    std::uint8_t DitherPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                             std::uint8_t& outGreen, std::uint8_t& outBlue) override
    {
        return ditherWith(*this->lookup_, red, green, blue, outRed, outGreen, outBlue);
    }

    void StartNextRow() override
    {
        rows_.advance();
        TDitherEngine::StartNextRow();
    }

    template <class Lookup>
    std::uint8_t ditherWith(Lookup& lookup, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                            std::uint8_t& outRed, std::uint8_t& outGreen, std::uint8_t& outBlue)
    {
        const int x = this->column_;
        return this->diffusePixel(
            lookup, Kernel::kDivisor / 2, Kernel::kDivisor, red, green, blue, outRed, outGreen, outBlue,
            [&](int c) { return *rows_.at(0, c, x); },
            [&](int c, int e) {
                if (e == 0)
                    return;
                std::array<std::int32_t*, kRows> entries;
                for (int r = 0; r < kRows; ++r)
                    entries[std::size_t(r)] = rows_.at(r, c, x);
                spreadFrom(entries.data(), e);
            });
    }

    // The error sum waiting for column x in row r (0 the current row) of a channel.
    int bufferEntry(int r, int channel, int x) { return *rows_.at(r, channel, x); }

protected:
    static constexpr int kRows = [] {
        int rows = 0;
        for (const TDitherWeight& w : Kernel::kWeights)
            rows = std::max(rows, w.row + 1);
        return rows;
    }();
    static constexpr int kReach = [] {
        int reach = 0;
        for (const TDitherWeight& w : Kernel::kWeights)
            reach = std::max(reach, w.column < 0 ? -w.column : w.column);
        return reach;
    }();

    // Adds error x weight at every offset of the table. entries[r] addresses the pixel's own
    // entry in row r of one channel; an offset k is entries[r] + k x ScanDirection.
    void spreadFrom(std::int32_t* const* entries, int error) const
    {
        spreadWeights(entries, this->direction_, error, std::make_index_sequence<Kernel::kWeights.size()>{});
    }

    static_assert([] {
        int sum = 0;
        for (const TDitherWeight& w : Kernel::kWeights)
            sum += w.weight;
        return sum == Kernel::kDivisor;
    }(), "the weights of a kernel add up to its divisor");

    ErrorRows<kRows, kReach> rows_;

private:
    // One statement per weight, its row, column and weight constants.
    template <std::size_t... I>
    static void spreadWeights(std::int32_t* const* entries, int d, int error, std::index_sequence<I...>)
    {
        ((entries[Kernel::kWeights[I].row][Kernel::kWeights[I].column * d] += Kernel::kWeights[I].weight * error), ...);
    }
};

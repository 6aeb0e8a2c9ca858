#pragma once
// Builders of the rows of the effect method tables (paint_fx_methods.cpp, bitmap_fx_methods.cpp):
// a row from a method of one common shape, or from a drawing call for methods with a source and
// a destination. The libraries are stateless, so a row calls its method on an instance of its
// own.

#include "effects/paint_fx_methods.h"

#include <string>
#include <cstddef>
#include <utility>
#include <vector>

namespace effects {

inline TEffectArgument integerArgument(std::string name) { return {std::move(name), TEffectArgumentKind::Integer, {}}; }
inline TEffectArgument realArgument(std::string name) { return {std::move(name), TEffectArgumentKind::Real, {}}; }
inline TEffectArgument choiceArgument(std::string name, std::vector<std::string> choices)
{
    return {std::move(name), TEffectArgumentKind::Choice, std::move(choices)};
}

// (bitmap)
template <class FX>
TEffectMethod methodRow(std::string name, std::string summary, void (FX::*method)(Bitmap&) const)
{
    return {std::move(name), std::move(summary), {}, [method](Bitmap& b, TEffectValues) { (FX{}.*method)(b); }, {}};
}

// (bitmap, int)
template <class FX>
TEffectMethod methodRow(std::string name, std::string summary, std::string argument,
                        void (FX::*method)(Bitmap&, int) const)
{
    return {std::move(name), std::move(summary), {integerArgument(std::move(argument))},
            [method](Bitmap& b, TEffectValues v) { (FX{}.*method)(b, v[0].integer); }, {}};
}

// (bitmap, double)
template <class FX>
TEffectMethod methodRow(std::string name, std::string summary, std::string argument,
                        void (FX::*method)(Bitmap&, double) const)
{
    return {std::move(name), std::move(summary), {realArgument(std::move(argument))},
            [method](Bitmap& b, TEffectValues v) { (FX{}.*method)(b, v[0].real); }, {}};
}

// (bitmap, int, int)
template <class FX>
TEffectMethod methodRow(std::string name, std::string summary, std::string first, std::string second,
                        void (FX::*method)(Bitmap&, int, int) const)
{
    return {std::move(name), std::move(summary), {integerArgument(std::move(first)), integerArgument(std::move(second))},
            [method](Bitmap& b, TEffectValues v) { (FX{}.*method)(b, v[0].integer, v[1].integer); }, {}};
}

template <class FX, class... Integers, std::size_t... I>
void callWithIntegers(void (FX::*method)(Bitmap&, Integers...) const, Bitmap& b, TEffectValues v,
                      std::index_sequence<I...>)
{
    (FX{}.*method)(b, Integers(v[I].integer)...);
}

// (bitmap, int, int, int, int) and (bitmap, int, int, int, int, int)
template <class FX, class... Integers>
TEffectMethod methodRow(std::string name, std::string summary, std::vector<std::string> names,
                        void (FX::*method)(Bitmap&, Integers...) const)
{
    std::vector<TEffectArgument> arguments;
    for (std::string& argument : names)
        arguments.push_back(integerArgument(std::move(argument)));
    return {std::move(name), std::move(summary), std::move(arguments),
            [method](Bitmap& b, TEffectValues v) {
                callWithIntegers(method, b, v, std::index_sequence_for<Integers...>{});
            },
            {}};
}

// A method with a source and a destination; run on one bitmap, the destination is its copy.
inline TEffectMethod drawingRow(std::string name, std::string summary, std::vector<TEffectArgument> arguments,
                                TEffectMethod::DrawInto draw)
{
    auto call = [draw](Bitmap& b, TEffectValues v) {
        Bitmap destination = b;
        draw(b, destination, v);
        b = std::move(destination);
    };
    return {std::move(name), std::move(summary), std::move(arguments), call, std::move(draw)};
}

} // namespace effects

#pragma once
// The tables of the effect libraries' methods: each method's name, its arguments (name and kind)
// in the order the method takes them, and a call that runs it. Front ends list and run the
// effects from these tables (zoetra-cli effect does both), so an effect added to a library
// becomes reachable by adding one row in paint_fx_methods.cpp (TvelPaintFX) or
// bitmap_fx_methods.cpp (the operations TvxBitmapFX adds to those it shares with TvelPaintFX).

#include "effects/paint_fx.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TEffectArgumentKind {
    Integer, // any int
    Real,    // a finite double
    Choice,  // one of a list of names (a filter, a shape)
};

struct TEffectArgument {
    std::string name; // e.g. "amount", "lo"
    TEffectArgumentKind kind = TEffectArgumentKind::Integer;
    std::vector<std::string> choices; // Choice: the names, matched with the letter case ignored
};

// One argument's value: integer for Integer arguments (and the index into the choices for
// Choice ones), real for Real ones.
struct TEffectValue {
    int integer = 0;
    double real = 0;
};

using TEffectValues = std::span<const TEffectValue>;

struct TEffectMethod {
    using Call = std::function<void(Bitmap& bitmap, TEffectValues values)>;
    using DrawInto = std::function<void(const Bitmap& source, Bitmap& destination, TEffectValues values)>;

    std::string name;    // the method's name in its library, e.g. "ColorNoise"
    std::string summary; // one line for listings
    std::vector<TEffectArgument> arguments;
    // Runs the method on bitmap with values, one per argument in the order above (the caller
    // passes exactly arguments.size() values). A method with a source and a destination reads
    // bitmap as its source and draws into a copy of it, which then replaces bitmap.
    Call call;
    // Methods with a source and a destination only (empty for the others): reads source and
    // draws into destination, whatever its size; its content is the background where the method
    // keeps one.
    DrawInto drawInto;
};

// Every method of TvelPaintFX, in the library's order.
const std::vector<TEffectMethod>& paintFXMethods();
// The operations TvxBitmapFX adds to those it shares with TvelPaintFX (bitmap_fx_methods.cpp).
const std::vector<TEffectMethod>& bitmapFXMethods();

// The method of TvelPaintFX named name, letter case ignored; nullptr when there is none.
const TEffectMethod* findPaintFXMethod(std::string_view name);
// The method named name among those of both tables, letter case ignored; nullptr when none.
const TEffectMethod* findEffectMethod(std::string_view name);

// "integer", "real" or "choice".
std::string_view effectArgumentKindName(TEffectArgumentKind kind);

// The index of text among a Choice argument's choices, letter case ignored; nullopt when none.
std::optional<int> findEffectChoice(const TEffectArgument& argument, std::string_view text);

#pragma once
// The table of TvelPaintFX's methods: each method's name, its arguments (name and kind) in the
// order the method takes them, and a call that runs it. Front ends list and run the effects from
// this one table (zoetra-cli effect does both), so an effect added to the library becomes
// reachable by adding one row in paint_fx_methods.cpp.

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
    std::string name;    // the method's name in TvelPaintFX, e.g. "ColorNoise"
    std::string summary; // one line for listings
    std::vector<TEffectArgument> arguments;
    // Runs the method on bitmap with values, one per argument in the order above (the caller
    // passes exactly arguments.size() values). A method with a source and a destination reads
    // bitmap as its source and draws into a copy of it, which then replaces bitmap.
    std::function<void(const TvelPaintFX&, Bitmap&, TEffectValues)> call;
    // Methods with a source and a destination only (empty for the others): reads source and
    // draws into destination, whatever its size; its content is the background where the method
    // keeps one.
    std::function<void(const TvelPaintFX&, const Bitmap& source, Bitmap& destination, TEffectValues)> drawInto;
};

// Every method, in the library's order.
const std::vector<TEffectMethod>& paintFXMethods();

// The method named name, letter case ignored; nullptr when there is none.
const TEffectMethod* findPaintFXMethod(std::string_view name);

// "integer", "real" or "choice".
std::string_view effectArgumentKindName(TEffectArgumentKind kind);

// The index of text among a Choice argument's choices, letter case ignored; nullopt when none.
std::optional<int> findEffectChoice(const TEffectArgument& argument, std::string_view text);

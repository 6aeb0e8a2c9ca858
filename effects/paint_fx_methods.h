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
};

struct TEffectArgument {
    std::string name; // e.g. "amount", "lo"
    TEffectArgumentKind kind = TEffectArgumentKind::Integer;
};

// One argument's value: integer for Integer arguments, real for Real ones.
struct TEffectValue {
    int integer = 0;
    double real = 0;
};

struct TEffectMethod {
    std::string name;    // the method's name in TvelPaintFX, e.g. "ColorNoise"
    std::string summary; // one line for listings
    std::vector<TEffectArgument> arguments;
    // Runs the method on bitmap with values, one per argument in the order above (the caller
    // passes exactly arguments.size() values).
    std::function<void(const TvelPaintFX&, Bitmap&, std::span<const TEffectValue>)> call;
};

// Every method, in the library's order.
const std::vector<TEffectMethod>& paintFXMethods();

// The method named name, letter case ignored; nullptr when there is none.
const TEffectMethod* findPaintFXMethod(std::string_view name);

// "integer" or "real".
std::string_view effectArgumentKindName(TEffectArgumentKind kind);

#pragma once
// The one argument scanner of zoetra-cli. Each subcommand declares its options in a table; the
// scanner reads the arguments by the same rules for all of them, so that an option is written
// the same way everywhere and wrong usage gets the same words:
//
//  - An option with a value takes it as "--name VALUE" or "--name=VALUE"; a short option ("-o")
//    only as "-o VALUE". The value is taken as written, even when it begins with '-'
//    ("--angle -90").
//  - An option without a value refuses "--name=VALUE".
//  - "--" ends the options: every argument after it is an operand, whatever it begins with.
//  - "-" alone and negative numbers ("-5", "-0.5", "-.5") are operands.
//  - Any other argument beginning with '-' is an option; one the table does not hold is wrong
//    usage ("unknown option '--x'").
//  - Options may stand before, between and after the operands. Given twice, an option counts
//    every value: the accessors below check each one and return the last, values() returns all.
//  - "--help" and "-h" ask for the subcommand's usage, which wins over any other mistake.
//
// Wrong usage is thrown as CliUsageError; zoetra-cli's main() prints it with the subcommand's
// name and exits with status 2.

#include "cli/option_values.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Wrong usage of a subcommand; the message does not name the subcommand (main() does).
class CliUsageError : public std::runtime_error {
public:
    explicit CliUsageError(const std::string& message) : std::runtime_error(message) {}
};

// One entry of a subcommand's option table.
struct CliOption {
    std::string name;      // "--delay", or a short "-o"
    std::string valueName; // "N", "METHOD", ...; empty for an option without a value
    std::string alias = {}; // another name for the same option ("-o" beside "--output")
};

using CliOptionTable = std::vector<CliOption>;

// What the scanner found: the operands in order, and each option given with its value, under the
// option's table name (an alias is recorded under the name).
class CliArguments {
public:
    const std::vector<std::string>& operands() const { return operands_; }
    bool helpAsked() const { return help_; }
    // The one operand of a subcommand that takes one: wrong usage "NAME missing" without it,
    // "one NAME only" with more.
    const std::string& onlyOperand(std::string_view name) const;

    // The option was given (at least once).
    bool has(std::string_view option) const;
    // Every value given for option, in order.
    std::vector<std::string> values(std::string_view option) const;
    // The last value given for option, as written.
    std::optional<std::string> text(std::string_view option) const;

    // The last value of option converted by convert (text -> std::optional<T>); nothing when the
    // option was not given. A value that converts to nothing, the last or an earlier one, is
    // wrong usage: "OPTION takes EXPECTED, not 'VALUE'".
    template <class Convert>
    auto value(std::string_view option, Convert convert, std::string_view expected) const
        -> decltype(convert(std::string()))
    {
        decltype(convert(std::string())) last;
        for (const auto& [name, given] : given_) {
            if (name != option)
                continue;
            last = convert(given);
            if (!last)
                throw CliUsageError(std::string(option) + " takes " + std::string(expected) + ", not '" + given + "'");
        }
        return last;
    }

    // A whole number from lowest to highest; expected defaults to "a number from LOWEST to HIGHEST".
    std::optional<std::int64_t> integer(std::string_view option, std::int64_t lowest, std::int64_t highest,
                                        std::string_view expected = {}) const;
    // A real number of at least lowest (above it when lowestIncluded is false).
    std::optional<double> real(std::string_view option, double lowest, bool lowestIncluded,
                               std::string_view expected) const;
    // A size WxH within maxSide on each side and maxPixels in all.
    std::optional<CliSize> size(std::string_view option, int maxSide,
                                std::int64_t maxPixels = std::numeric_limits<std::int64_t>::max()) const;
    // A colour RRGGBB.
    std::optional<TColor> color(std::string_view option) const;

private:
    friend CliArguments scanArguments(const std::vector<std::string>& arguments, const CliOptionTable& options);

    std::vector<std::string> operands_;
    std::vector<std::pair<std::string, std::string>> given_; // (option name, value)
    bool help_ = false;
};

// Reads arguments by options. Throws CliUsageError for an unknown option, a missing value or a
// value given to an option without one, unless "--help" was asked for.
CliArguments scanArguments(const std::vector<std::string>& arguments, const CliOptionTable& options);

// What a size accepts, for messages: "WxH, each from 1 to MAX" and the pixel limit when it is
// lower than MAX x MAX.
std::string sizeExpectation(int maxSide, std::int64_t maxPixels);

// Operands a subcommand reads with the same parsers: wrong usage "WHAT must be EXPECTED, not
// 'TEXT'" when convert gives nothing.
template <class Convert>
auto operandValue(const std::string& text, Convert convert, std::string_view what, std::string_view expected)
    -> decltype(convert(text))
{
    auto value = convert(text);
    if (!value)
        throw CliUsageError(std::string(what) + " must be " + std::string(expected) + ", not '" + text + "'");
    return value;
}

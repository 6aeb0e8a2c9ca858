/*
 * Turns a subcommand's raw arguments into operands and (option, value) pairs, following that
 * subcommand's option table. scanArguments walks the list once and keeps only the first mistake,
 * throwing it at the end so that a later --help still wins. The CliArguments accessors look
 * options up by table name, so an alias counts under the main name. Most accessors go through the
 * value template, which checks every occurrence of the option and returns the last one.
 */
#include "cli/option_scanner.h"

#include <cctype>

namespace {

// "-5", "-0.5" and "-.5" are numbers, not options.
bool isNegativeNumber(const std::string& argument)
{
    // Only the second character is checked, so "-5x" also counts as a number and becomes an
    // operand.
    return argument.size() > 1 && argument[0] == '-' &&
           (std::isdigit(static_cast<unsigned char>(argument[1])) || argument[1] == '.');
}

bool isOption(const std::string& argument)
{
    // "-" alone is never an option. "--" is, and scanArguments handles it separately.
    return argument.size() > 1 && argument[0] == '-' && !isNegativeNumber(argument);
}

const CliOption* findOption(const CliOptionTable& options, std::string_view name)
{
    // The first matching entry wins. An empty alias is skipped, so it never matches anything.
    for (const CliOption& option : options)
        if (option.name == name || (!option.alias.empty() && option.alias == name))
            return &option;
    return nullptr;
}

std::string rangeText(std::int64_t lowest, std::int64_t highest)
{
    return "a number from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

} // namespace

CliArguments scanArguments(const std::vector<std::string>& arguments, const CliOptionTable& options)
{
    CliArguments result;
    std::optional<std::string> mistake; // the first one; "--help" later still wins
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" every argument becomes an operand, even "--help".
        if (optionsEnded || !isOption(argument)) {
            result.operands_.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = argument;
        std::optional<std::string> attached;
        // Only long options are split at '=': "--delay=5" gives the name "--delay" and the value
        // "5". "-o=x" stays whole and is reported as unknown.
        if (const std::size_t equals = argument.find('='); argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            attached = argument.substr(equals + 1);
        }
        // The name is compared after the split, so "--help=x" also asks for help.
        if (name == "--help" || name == "-h") {
            result.help_ = true;
            continue;
        }
        const CliOption* option = findOption(options, name);
        if (option == nullptr) {
            // value_or keeps any earlier mistake, so the first one is the one reported.
            mistake = mistake.value_or("unknown option '" + name + "'");
            continue;
        }
        if (option->valueName.empty()) {
            if (attached)
                mistake = mistake.value_or(name + " takes no value");
            else
                result.given_.emplace_back(option->name, std::string());
            continue;
        }
        if (attached) {
            result.given_.emplace_back(option->name, *attached);
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument even when it starts with '-', as in "--angle -90".
            // Incrementing i stops that value from being scanned again.
            result.given_.emplace_back(option->name, arguments[++i]);
        } else {
            // Only the final argument can lack a value.
            mistake = mistake.value_or(name + " needs a value");
        }
    }
    if (mistake && !result.help_)
        throw CliUsageError(*mistake);
    return result;
}

const std::string& CliArguments::onlyOperand(std::string_view name) const
{
    if (operands_.empty())
        throw CliUsageError(std::string(name) + " missing");
    if (operands_.size() > 1)
        throw CliUsageError("one " + std::string(name) + " only");
    return operands_.front();
}

bool CliArguments::has(std::string_view option) const
{
    for (const auto& given : given_)
        if (given.first == option)
            return true;
    return false;
}

std::vector<std::string> CliArguments::values(std::string_view option) const
{
    std::vector<std::string> found;
    for (const auto& [name, value] : given_)
        if (name == option)
            found.push_back(value);
    return found;
}

std::optional<std::string> CliArguments::text(std::string_view option) const
{
    // The identity conversion never fails, so the empty expectation text is never shown.
    return value(option, [](const std::string& given) { return std::optional<std::string>(given); }, "");
}

std::optional<std::int64_t> CliArguments::integer(std::string_view option, std::int64_t lowest, std::int64_t highest,
                                                  std::string_view expected) const
{
    // Built before the call so the string_view passed as the expectation refers to a string that
    // is still alive.
    const std::string range = rangeText(lowest, highest);
    return value(
        option,
        [&](const std::string& given) -> std::optional<std::int64_t> {
            const auto number = parseInteger(given);
            if (!number || *number < lowest || *number > highest)
                return std::nullopt;
            return number;
        },
        expected.empty() ? std::string_view(range) : expected);
}

std::optional<double> CliArguments::real(std::string_view option, double lowest, bool lowestIncluded,
                                         std::string_view expected) const
{
    return value(
        option,
        [&](const std::string& given) -> std::optional<double> {
            const auto number = parseReal(given);
            // With lowest 0 and lowestIncluded false, "0" is refused and "0.1" is accepted.
            if (!number || *number < lowest || (!lowestIncluded && *number == lowest))
                return std::nullopt;
            return number;
        },
        expected);
}

std::optional<CliSize> CliArguments::size(std::string_view option, int maxSide, std::int64_t maxPixels) const
{
    return value(
        option, [&](const std::string& given) { return parseSize(given, maxSide, maxPixels); },
        sizeExpectation(maxSide, maxPixels));
}

std::optional<TColor> CliArguments::color(std::string_view option) const
{
    return value(option, [](const std::string& given) { return parseColor(given); }, "a colour RRGGBB");
}

std::string sizeExpectation(int maxSide, std::int64_t maxPixels)
{
    std::string text = "WxH, each from 1 to " + std::to_string(maxSide);
    // The product is taken in 64 bits so that large sides cannot overflow int. For example,
    // maxSide 100 and maxPixels 5000 add "and at most 5000 pixels in all", while the default
    // maximum adds nothing.
    if (maxPixels < std::int64_t(maxSide) * maxSide)
        text += " and at most " + std::to_string(maxPixels) + " pixels in all";
    return text;
}

// The argument scanner of zoetra-cli and its value parsers, called directly.

#include "cli/option_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const CliOptionTable kTable = {
    {"--output", "OUT", "-o"},
    {"--delay", "N"},
    {"--merge", ""},
    {"--text", "LINE"},
};

// What a scan found, written out: operands as [a b], options as name=value in order, "help" when
// asked for, or "error: MESSAGE".
std::string scanned(const std::vector<std::string>& arguments)
{
    // scanArguments throws CliUsageError at the first mistake, so the whole rendering sits in the
    // try and a mistake becomes the "error: MESSAGE" text the cases compare instead of failing the
    // test by itself.
    try {
        const CliArguments result = scanArguments(arguments, kTable);
        std::string text = "[";
        for (std::size_t i = 0; i < result.operands().size(); ++i)
            text += (i ? " " : "") + result.operands()[i];
        text += "]";
        // Options are listed in this fixed order, not in command-line order, and each option's
        // values in the order given: {"--text", "one", "a", "--text", "two"} renders as "[a]
        // --text=one --text=two".
        for (const char* option : {"--output", "--delay", "--merge", "--text"})
            for (const std::string& value : result.values(option))
                text += std::string(" ") + option + "=" + value;
        // "help" trails operands and options, so a case such as -h a --delay expecting "[a] help"
        // shows that the operand was still kept and that the missing value of --delay raised no
        // error.
        return text + (result.helpAsked() ? " help" : "");
    } catch (const CliUsageError& e) {
        return std::string("error: ") + e.what();
    }
}

// Each case feeds one argument list to scanned() and compares the whole rendering, so operands,
// recorded options, help and the error text are all checked together.
TEST(OptionScanner, ReadsEveryFormByTheSameRules)
{
    const struct {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        // A value as the next argument or after '='; options anywhere among the operands.
        {{"--delay", "5", "a", "b"}, "[a b] --delay=5"},
        {{"a", "--delay=5", "b"}, "[a b] --delay=5"},
        {{"a", "b", "--delay", "5"}, "[a b] --delay=5"},
        // The value is taken as written, a leading '-' or '=' included, and may be empty.
        {{"--delay", "-5", "a"}, "[a] --delay=-5"},
        {{"--text", "--merge"}, "[] --text=--merge"},
        {{"--text=a=b"}, "[] --text=a=b"},
        {{"--text="}, "[] --text="},
        // The short alias takes its value as the next argument and is recorded under the name.
        {{"-o", "x.gif", "a"}, "[a] --output=x.gif"},
        {{"--output=x.gif"}, "[] --output=x.gif"},
        // Switches; every value of a repeated option, in order.
        {{"--merge", "a"}, "[a] --merge="},
        {{"--text", "one", "a", "--text", "two"}, "[a] --text=one --text=two"},
        // "--" ends the options; "-" and negative numbers are operands.
        {{"--", "--merge", "-x"}, "[--merge -x]"},
        {{"a", "--", "--"}, "[a --]"},
        {{"-", "-5", "-0.5", "-.5"}, "[- -5 -0.5 -.5]"},
        // Mistakes.
        {{"--bogus", "a"}, "error: unknown option '--bogus'"},
        {{"--bogus=3"}, "error: unknown option '--bogus'"},
        {{"-x"}, "error: unknown option '-x'"},
        {{"-o=x.gif"}, "error: unknown option '-o=x.gif'"},
        {{"a", "--delay"}, "error: --delay needs a value"},
        {{"--merge=1"}, "error: --merge takes no value"},
        {{"--bogus", "--merge=1"}, "error: unknown option '--bogus'"}, // the first mistake
        // --help and -h win over mistakes, but not after "--" or as a value.
        {{"--bogus", "--help"}, "[] help"},
        {{"-h", "a", "--delay"}, "[a] help"},
        {{"--", "--help"}, "[--help]"},
        {{"--text", "--help"}, "[] --text=--help"},
    };
    // The arguments joined with spaces go to the failure message, so a failing case names its
    // input, e.g. "--text --merge ".
    for (const auto& c : cases) {
        std::string call;
        for (const std::string& argument : c.arguments)
            call += argument + " ";
        EXPECT_EQ(scanned(c.arguments), c.expected) << call;
    }
}

// The message of the usage error the accessor throws, or "" when it throws none.
template <class Access>
std::string usageError(Access access)
{
    // Only CliUsageError is turned into its message; any other exception leaves this helper and
    // fails the test.
    try {
        access();
        return "";
    } catch (const CliUsageError& e) {
        return e.what();
    }
}

// Every value given is checked, not only the last: "3" then "7" gives 7, but "x" followed by a
// valid "7" still throws.
TEST(OptionScanner, TypedValuesCheckEveryValueGivenAndReturnTheLast)
{
    const CliOptionTable table = {{"--n", "N"}, {"--r", "R"}, {"--size", "WxH"}, {"--color", "RRGGBB"}};
    const auto scan = [&](const std::vector<std::string>& arguments) { return scanArguments(arguments, table); };

    EXPECT_EQ(scan({"--n", "3", "--n=7"}).integer("--n", 0, 9), 7);
    // An option that is absent gives nullopt rather than a usage error.
    EXPECT_EQ(scan({}).integer("--n", 0, 9), std::nullopt);
    EXPECT_EQ(usageError([&] { scan({"--n", "x", "--n", "7"}).integer("--n", 0, 9); }),
              "--n takes a number from 0 to 9, not 'x'");
    // The optional fourth argument replaces the default wording "a number from 0 to 9" in the
    // message.
    EXPECT_EQ(usageError([&] { scan({"--n=10"}).integer("--n", 0, 9, "a digit"); }), "--n takes a digit, not '10'");

    // The third argument decides whether the bound itself is accepted: 0 passes with true and is
    // refused with false.
    EXPECT_EQ(scan({"--r", "0.5"}).real("--r", 0, false, "a number above 0"), 0.5);
    EXPECT_EQ(scan({"--r", "0"}).real("--r", 0, true, "0 or more"), 0.0);
    EXPECT_EQ(usageError([&] { scan({"--r", "0"}).real("--r", 0, false, "a number above 0"); }),
              "--r takes a number above 0, not '0'");

    // The separator matches in either case, so "320X240" reads as 320 by 240.
    const auto size = scan({"--size=320X240"}).size("--size", 1000);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 320);
    EXPECT_EQ(size->height, 240);
    EXPECT_EQ(usageError([&] { scan({"--size", "2000x1"}).size("--size", 1000); }),
              "--size takes WxH, each from 1 to 1000, not '2000x1'");
    // The third argument caps the pixel total: 100x100 is 10,000 pixels, over 5000, although each
    // side is within 1000.
    EXPECT_EQ(usageError([&] { scan({"--size", "100x100"}).size("--size", 1000, 5000); }),
              "--size takes WxH, each from 1 to 1000 and at most 5000 pixels in all, not '100x100'");

    // Options are ignored when counting operands; zero operands and two operands give different
    // messages.
    EXPECT_EQ(scan({"a", "--n", "1"}).onlyOperand("FILE"), "a");
    EXPECT_EQ(usageError([&] { scan({}).onlyOperand("FILE"); }), "FILE missing");
    EXPECT_EQ(usageError([&] { scan({"a", "b"}).onlyOperand("FILE"); }), "one FILE only");

    // Lower-case hex digits are accepted: ff8000 is 255, 128, 0.
    EXPECT_EQ(scan({"--color", "ff8000"}).color("--color"), rgbColor(255, 128, 0));
    EXPECT_EQ(usageError([&] { scan({"--color", "red"}).color("--color"); }),
              "--color takes a colour RRGGBB, not 'red'");
}

TEST(OptionValues, EachParserTakesTheWholeTextOrNothing)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> integer;
        std::optional<double> real;
    } numbers[] = {
        {"42", 42, 42.0},        {"-7", -7, -7.0},       {"007", 7, 7.0},           {"0.5", std::nullopt, 0.5},
        {".5", std::nullopt, 0.5}, {"1e-1", std::nullopt, 0.1}, {"+3", std::nullopt, std::nullopt},
        {" 3", std::nullopt, std::nullopt}, {"3 ", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt}, {"inf", std::nullopt, std::nullopt}, {"1e999", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, 99999999999999999999.0}, {"0x10", std::nullopt, std::nullopt},
    };
    // The integer parser refuses fractions and exponents that the real parser takes;
    // "99999999999999999999" exceeds the int64 range, so only the real parser returns it, while
    // "1e999" overflows a double and both parsers refuse it.
    for (const auto& c : numbers) {
        EXPECT_EQ(parseInteger(c.text), c.integer) << c.text;
        EXPECT_EQ(parseReal(c.text), c.real) << c.text;
    }

    const struct {
        const char* text;
        int width, height; // 0: refused
    } sizes[] = {
        {"30x20", 30, 20}, {"30X20", 30, 20}, {"030x020", 30, 20}, {"8192x1", 8192, 1}, {"8193x1", 0, 0},
        {"0x4", 0, 0},     {"4", 0, 0},       {"x4", 0, 0},        {"4x", 0, 0},        {"-4x4", 0, 0},
        {"+4x4", 0, 0},    {"4 x4", 0, 0},    {"4x4x4", 0, 0},     {"100x100", 0, 0}, // more than 9999 pixels
    };
    for (const auto& c : sizes) {
        // Each side may be 1 to 8192 and the product at most 9999: "8193x1" fails on its side,
        // "100x100" on its 10,000 pixels.
        const auto size = parseSize(c.text, 8192, 9999);
        EXPECT_EQ(size.has_value(), c.width != 0) << c.text;
        // Width and height are compared only when a size was both expected and returned; a
        // mismatch in presence is already reported by the line above.
        if (size && c.width) {
            EXPECT_EQ(size->width, c.width) << c.text;
            EXPECT_EQ(size->height, c.height) << c.text;
        }
    }

    EXPECT_EQ(parseColor("0A0b0C"), rgbColor(10, 11, 12));
    // Exactly six hex digits are required, with no '#', no padding and no seventh digit.
    for (const char* wrong : {"0A0b0", "0A0b0C0", "#0A0b0", "0A0b0G", " 0A0b0"})
        EXPECT_EQ(parseColor(wrong), std::nullopt) << wrong;
}

} // namespace

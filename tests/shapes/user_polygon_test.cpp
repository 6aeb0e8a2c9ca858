// UserVectorString parsing.

#include "shapes/user_polygon.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

TEST(UserVectorString, ReadsPairsOfRealsAfterTheName)
{
    // The part before '=' is only the name; the rest is read as x,y pairs, so six numbers give
    // three points and "tri" comes back as the name.
    const auto triangle = parseUserVectorString("tri=0.5,0,1,1,0,1");
    ASSERT_TRUE(triangle);
    EXPECT_EQ(*triangle, (std::vector<UserPoint>{{0.5, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(userShapeName("tri=0.5,0,1,1,0,1"), "tri");

    // Spaces and double quotes also separate numbers, and a leading plus sign and an exponent are
    // read, so " 0 , 0.25 \"1\" +1e-1" gives (0, 0.25) and (1, 0.1).
    const auto blanks = parseUserVectorString("b= 0 , 0.25 \"1\" +1e-1");
    ASSERT_TRUE(blanks);
    EXPECT_EQ(*blanks, (std::vector<UserPoint>{{0, 0.25}, {1, 0.1}}));
}

TEST(UserVectorString, RefusesWhatIsNoListOfFiniteBoundedNumbers)
{
    // Builds "many=0,0,...,0" with 102 numbers; dropping the last four characters (",0,0") leaves
    // 100 numbers.
    std::string hundredAndTwo = "many=";
    for (int i = 0; i < 102; ++i)
        hundredAndTwo += i ? ",0" : "0";
    // Each text lacks a name, an even count, a number in every slot or a finite value within range
    // (1e300 and 17 are both refused); semicolons, hex and doubled signs are refused too.
    for (const char* text : {"", "0,0,1,1", "odd=0.5,0,1", "letters=a,b", "empty=", "gap=0,,1,1", "trail=0,1,",
                             "nan=nan,0", "inf=0,inf", "huge=1e300,0", "far=17,0", "comma=0,5;1", "hex=0x1,0",
                             "plusminus=+-1,0"})
        EXPECT_FALSE(parseUserVectorString(text)) << text;
    EXPECT_FALSE(parseUserVectorString(hundredAndTwo));
    EXPECT_TRUE(parseUserVectorString(hundredAndTwo.substr(0, hundredAndTwo.size() - 4))); // 100 items
}

// A German locale (decimal comma), compiled into a scratch folder when the machine has none.
bool switchToCommaLocale(const ScratchDir& dir)
{
    // An installed locale is used as it is; otherwise localedef compiles one into the scratch
    // folder and LOCPATH points there only for the one setlocale call.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    const std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    setenv("LOCPATH", dir.path().c_str(), 1);
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return switched;
}

TEST(UserVectorString, ReadsPointsAsDecimalMarksWhateverTheLocale)
{
    ScratchDir dir("locale");
    // Copied into a string at once, since the pointer setlocale returns may be overwritten by the
    // next setlocale call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!switchToCommaLocale(dir))
        GTEST_SKIP() << "no German locale can be made here (localedef and its sources are missing)";
    ASSERT_EQ(std::strtod("0.5", nullptr), 0.0); // the locale really reads a comma
    const auto points = parseUserVectorString("p=0.5,0.25");
    // Restored before any assertion can end the test, so later tests never run with a decimal
    // comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(points);
    EXPECT_EQ(points->front(), (UserPoint{0.5, 0.25}));
}

TEST(UserPolygon, LaysThePointsOutInTheBox)
{
    ShapeBox box;
    box.x0 = 10, box.y0 = 20, box.x1 = 30, box.y1 = 60;
    // Each point is the box origin plus its fraction of the box size: (0.5, 0) gives 10 + 0.5 * 20
    // = 20 and 20 + 0 * 40 = 20; (0.25, 0.5) gives 15 and 40.
    EXPECT_EQ(userPolygonPoints({{0.5, 0}, {1, 1}, {0.25, 0.5}}, box),
              (std::vector<Point>{{20, 20}, {30, 60}, {15, 40}}));
}

} // namespace

#pragma once
// Rounding to the nearest integer with halves to the even neighbour: the one rounding of reals
// and of integer ratios wherever a rounded value is stored, drawn or compared.
//
// Why written out: std::nearbyint and std::lrint follow the floating-point environment's rounding
// mode, which any library the process loads may change; these compare the fraction (or the
// remainder) instead, so a result never depends on that mode. Callers that must not convert an
// out-of-range real limit it first.

// x rounded to the nearest integer, halves to the even one, as a real. Exact for every finite x
// (reals from 2^52 on are integers already); infinities come back as they are.
double roundHalfEven(double x);

// a / b rounded to the nearest integer, halves to the even one, exactly; b > 0, a of any sign.
// Computed in the wider of the two types, so a 128-bit numerator (__int128) works as well.
template <class A, class B>
constexpr auto roundedQuotient(A a, B b)
{
    using Integer = decltype(a + b);
    const Integer divisor = b;
    Integer quotient = a / divisor;
    Integer rest = a % divisor;
    if (rest < 0) { // division rounded toward zero: make it the floor
        quotient -= 1;
        rest += divisor;
    }
    // rest > divisor - rest is 2 x rest > divisor, without the overflow of doubling.
    if (rest > divisor - rest || (rest == divisor - rest && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

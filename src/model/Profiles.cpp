/*
 * Turns a time into a timed script's progress and shapes it by one of the profiles, all on a scale
 * of 0 to 10000. profileProgress gives the raw progress, shapeProgress bends it (from per-type
 * tables for the curved profiles, by formula otherwise) and valueAtProgress maps it onto a range;
 * evaluateProfile chains the three.
 */
#include "model/Profiles.h"

#include "platform/Assert.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace model {

namespace {
// The constants as the player's double-precision literals, used in extended arithmetic.
constexpr long double kPi = 3.141592653589793;
constexpr long double kTenThousandth = 0.0001;

long double expOf(long double x)
{
    // The argument is rounded to double before the extended-precision call, so results follow
    // double arithmetic on the input.
    return std::exp(static_cast<long double>(static_cast<double>(x)));
}
long double sinOf(long double x)
{
    return std::sin(static_cast<long double>(static_cast<double>(x)));
}
long double cosOf(long double x)
{
    return std::cos(static_cast<long double>(static_cast<double>(x)));
}

std::int32_t exponential(std::int64_t p)
{
    // Far outside 0 ... 10000 the value leaves the integers: kept just above the top it is clamped to.
    const long double value = 10000 * expOf(p * 3 * 2 * kTenThousandth - 3) / expOf(3);
    return static_cast<std::int32_t>(std::min(value, 10001.0L));
}
} // namespace

std::string profileName(int type)
{
    static const char* const names[] = {"Linear",          "Exponential",     "Log",
                                        "Sinusoidal",      "Cosinusoidal",    "Half Sine",
                                        "Half Cosine",     "Square Wave 75%", "Square Wave 50%",
                                        "Square Wave 25%", "Always On"};
    // Indexed by the type's value, so 8 gives "Square Wave 50%"; any value outside 0 ... 10 gives
    // "?".
    if (type < kLinear || type > kAlwaysOn)
        return "?";
    return names[type];
}

std::int32_t profileProgress(std::int32_t t, std::int32_t start, std::int32_t end, std::uint8_t profile,
                             std::int32_t period)
{
    // 64-bit intermediates: (t - start) x 10000 passes 32 bits after three and a half minutes.
    const std::int64_t elapsed = static_cast<std::int64_t>(t) - start;
    const std::int64_t span = static_cast<std::int64_t>(end) - start;
    if (span <= 0)
        return 10000;
    std::int64_t p;
    // With the repeat bit and a positive period the progress restarts each period: period 400 and
    // elapsed 1000 give 200 x 10000 / 400 = 5000. Otherwise start 100, end 300 and t 150 give
    // 2500.
    if ((profile & kRepeatBit) && period > 0)
        p = (elapsed % period) * 10000 / period;
    else
        p = elapsed * 10000 / span;
    // Times before start give negative progress and late times more than 10000; they are only held
    // within 32 bits here, and the shaping clamps them.
    if (p > 2147483647)
        p = 2147483647;
    if (p < -2147483647)
        p = -2147483647;
    return static_cast<std::int32_t>(p);
}

std::int32_t computeShapedProgress(std::int32_t progress, int type)
{
    // 64 bits: twice the progress may not fit in 32.
    const std::int64_t p = progress;
    std::int64_t q;
    switch (type) {
    case kLinear:
        q = p;
        break;
    case kExponential:
        q = exponential(p);
        break;
    case kLog:
        // Log mirrors the exponential curve: p = 0 gives 0, and p = 10000 gives 10000 less the
        // exponential's value at 0.
        q = 10000 - static_cast<std::int64_t>(exponential(10000 - p));
        break;
    case kSinusoidal:
        // The full sine is about 5000 at p = 0, dips to 0 at a quarter and peaks at 10000 at three
        // quarters; the full cosine runs 0, 10000 at half and back to 0.
        q = static_cast<std::int64_t>((sinOf(p * 2 * kPi * kTenThousandth - kPi) + 1) * 5000);
        break;
    case kCosinusoidal:
        q = static_cast<std::int64_t>((cosOf(p * 2 * kPi * kTenThousandth - kPi) + 1) * 5000);
        break;
    case kHalfSine:
        q = static_cast<std::int64_t>((sinOf(p * kPi * kTenThousandth - kPi) + 1) * 5000);
        break;
    case kHalfCosine:
        q = static_cast<std::int64_t>((cosOf(p * kPi * kTenThousandth - kPi) + 1) * 5000);
        break;
    case kSquare75:
    case kSquare50:
    case kSquare25:
        // The threshold is 2500 for type 7, 5000 for 8 and 7500 for 9, so the output is on for the
        // last 75, 50 or 25 per cent.
        q = p < type * 2500 - 15000 ? 0 : 10000;
        break;
    case kAlwaysOn:
        q = 10000;
        break;
    default:
        platform::internalError("Unknown profile type", "model/TimedScript");
        q = p;
        break;
    }
    if (q < 0)
        q = 0;
    if (q > 10000)
        q = 10000;
    return static_cast<std::int32_t>(q);
}

namespace {
constexpr std::int32_t kFullProgress = 10000;

// The shaped progress of one curved profile type for every progress 0 ... 10000.
using ShapeTable = std::array<std::int16_t, kFullProgress + 1>;

template <int Type>
const ShapeTable& shapeTable()
{
    // Filled once on first use; every entry fits in 16 bits because computeShapedProgress clamps
    // to 0 ... 10000.
    static const ShapeTable table = [] {
        ShapeTable t{};
        for (std::int32_t p = 0; p <= kFullProgress; ++p)
            t[static_cast<size_t>(p)] = static_cast<std::int16_t>(computeShapedProgress(p, Type));
        return t;
    }();
    return table;
}

const ShapeTable* tableFor(int type)
{
    switch (type) {
    case kExponential:
        return &shapeTable<kExponential>();
    case kLog:
        return &shapeTable<kLog>();
    case kSinusoidal:
        return &shapeTable<kSinusoidal>();
    case kCosinusoidal:
        return &shapeTable<kCosinusoidal>();
    case kHalfSine:
        return &shapeTable<kHalfSine>();
    case kHalfCosine:
        return &shapeTable<kHalfCosine>();
    default:
        // Linear, square and always-on profiles have no table and are computed on each call.
        return nullptr;
    }
}
} // namespace

std::int32_t shapeProgress(std::int32_t p, int type)
{
    // The curved profiles are looked up: a script's progress is always within 0 ... 10000.
    if (p >= 0 && p <= kFullProgress)
        if (const ShapeTable* table = tableFor(type))
            return (*table)[static_cast<size_t>(p)];
    return computeShapedProgress(p, type);
}

std::int32_t shapedProgressAt(std::int32_t t, std::int32_t start, std::int32_t end, std::uint8_t profile,
                              std::int32_t period)
{
    // The repeat bit is masked off, so the lower seven bits select the profile type.
    return shapeProgress(profileProgress(t, start, end, profile, period), profile & 0x7F);
}

float valueAtProgress(std::int32_t a, std::int32_t b, std::int32_t q)
{
    // b - a is taken in extended precision, so no range overflows 32 bits: a = 100, b = 300 and q
    // = 2500 give 150.
    const long double value = a + q * kTenThousandth * (static_cast<long double>(b) - a);
    return static_cast<float>(value);
}

float evaluateProfile(std::int32_t a, std::int32_t b, std::int32_t t, std::int32_t start, std::int32_t end,
                      std::uint8_t profile, std::int32_t period)
{
    return valueAtProgress(a, b, shapedProgressAt(t, start, end, profile, period));
}

} // namespace model

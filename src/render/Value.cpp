/*
 * Implements the action machine's value conversions, whose results depend on the movie version
 * passed in. The factory functions set a kind and one payload. toNumber, toString and toBoolean
 * branch on that kind and on the version thresholds below, and numberText supplies the printed
 * form of numbers.
 */
#include "render/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace render {

namespace {

constexpr std::uint8_t kFirstVersionWithNaN = 5;
constexpr std::uint8_t kLastVersionWithUndefinedAsZero = 6;
constexpr std::uint8_t kFirstVersionWithBooleans = 5;
constexpr std::uint8_t kFirstVersionWithStringTruth = 7;
// Whole numbers below this magnitude print as plain digits; 1e15 and above go through %.15g.
constexpr double kLargestPlainNumber = 1e15;

// The number a whole string spells (leading and trailing white space allowed, as players read
// it), or nullopt-like false.
bool parseNumber(const std::string& text, double& out)
{
    // Leading blanks are skipped; an empty or all-blank string is not a number.
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r')
        ++begin;
    if (*begin == '\0')
        return false;
    char* end = nullptr;
    // Hexadecimal and infinities are not numbers to these players.
    if (begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X'))
        return false;
    // strtod by itself would accept "inf" and "nan" spellings, so those results are rejected here.
    const double value = std::strtod(begin, &end);
    if (end == begin || std::isinf(value) || std::isnan(value))
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    // Anything other than trailing blanks after the number, as in "12px", makes the whole string
    // not a number.
    if (*end != '\0')
        return false;
    out = value;
    return true;
}

} // namespace

Value Value::string(std::string text)
{
    Value v;
    v.kind_ = Kind::String;
    v.text_ = std::move(text);
    return v;
}

Value Value::number(double n)
{
    Value v;
    v.kind_ = Kind::Number;
    v.number_ = n;
    return v;
}

Value Value::boolean(bool b)
{
    Value v;
    v.kind_ = Kind::Boolean;
    // Booleans store 1 or 0 in the number slot, so toNumber returns them directly.
    v.number_ = b ? 1 : 0;
    return v;
}

Value Value::null()
{
    Value v;
    v.kind_ = Kind::Null;
    return v;
}

double Value::toNumber(std::uint8_t version) const
{
    switch (kind_) {
    case Kind::Number:
    case Kind::Boolean:
        return number_;
    case Kind::String: {
        double n = 0;
        if (parseNumber(text_, n))
            return n;
        // Example: "abc" gives 0 in a version 4 movie and NaN in version 5.
        return version < kFirstVersionWithNaN ? 0 : std::nan("");
    }
    case Kind::Undefined:
    case Kind::Null:
        break;
    }
    // Undefined and null give 0 through version 6 and NaN from version 7.
    return version <= kLastVersionWithUndefinedAsZero ? 0 : std::nan("");
}

std::string Value::toString(std::uint8_t version) const
{
    switch (kind_) {
    case Kind::String:
        return text_;
    case Kind::Number:
        return numberText(number_);
    case Kind::Boolean:
        if (version >= kFirstVersionWithBooleans)
            return number_ != 0 ? "true" : "false";
        return number_ != 0 ? "1" : "0";
    case Kind::Null:
        return "null";
    case Kind::Undefined:
        break;
    }
    // Only undefined reaches here, since null always prints "null".
    return version <= kLastVersionWithUndefinedAsZero ? "" : "undefined";
}

bool Value::toBoolean(std::uint8_t version) const
{
    // From version 7 any non-empty string, even "0", is true. Earlier, a string is true only when
    // its number is non-zero, so "abc" is false.
    if (kind_ == Kind::String && version >= kFirstVersionWithStringTruth)
        return !text_.empty();
    const double n = toNumber(version);
    return n != 0 && !std::isnan(n);
}

std::string numberText(double n)
{
    if (std::isnan(n))
        return "NaN";
    if (std::isinf(n))
        return n > 0 ? "Infinity" : "-Infinity";
    if (n == 0)
        return "0";
    // Example: 3.0 prints "3", 0.5 prints "0.5" through %.15g, and 1e21 prints "1e+21". Negative
    // zero was already caught above as "0".
    if (n == std::trunc(n) && std::fabs(n) < kLargestPlainNumber) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", n);
        return text;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", n);
    return text;
}

} // namespace render

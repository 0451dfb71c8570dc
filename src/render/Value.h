// The values of the action machine. Movies up to version 4 know strings and numbers only; later
// versions add booleans, undefined and null, which their actions may push.
#pragma once

#include <cstdint>
#include <string>

namespace render {

class Value {
public:
    enum class Kind : std::uint8_t { Undefined, Null, Boolean, Number, String };

    Value() = default;
    static Value string(std::string text);
    static Value number(double n);
    static Value boolean(bool b);
    static Value null();

    Kind kind() const { return kind_; }
    bool isString() const { return kind_ == Kind::String; }

    // The number a movie of `version` reads: a string that is not a number reads as 0 up to
    // version 4 and as NaN after; undefined and null read as 0 up to version 6.
    double toNumber(std::uint8_t version) const;
    // The text: numbers as players print them ("3", "0.5", "1e+21", "NaN"), booleans as "true" and
    // "false" (version 5 on) or "1" and "0", undefined as "" (up to version 6) or "undefined".
    std::string toString(std::uint8_t version) const;
    // What If and Not test.
    bool toBoolean(std::uint8_t version) const;

private:
    Kind kind_ = Kind::Undefined;
    double number_ = 0;
    std::string text_;
};

// A number as players print it: whole numbers without a point, others with up to 15 significant
// digits, exponents as "1e+21".
std::string numberText(double n);

} // namespace render

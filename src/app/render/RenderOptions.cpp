/*
 * Turns the tokens after --render into RenderOptions and picks the frame that a time stands for.
 * The parser walks the tokens once and lets each option take the next token as its value. It stops
 * at the first problem, leaving a message in `error`. Options that exclude each other are checked
 * only after every token is read. The bounds below keep the frame number, the picture's sides and
 * the scale within fixed limits.
 */
#include "app/render/RenderOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace app {

namespace {

// The largest picture side and frame number accepted (a bound on memory and time).
constexpr int kLargestSide = 16384;
constexpr std::uint64_t kLastFrame = 10'000'000;
constexpr double kLargestScale = 64;

// Accepts only text that from_chars reads whole. "12" gives 12, while "12px" and "" give nothing,
// as does "-1" for unsigned types and a value out of the type's range. For doubles from_chars also
// reads "inf" and "nan", which the callers reject with isfinite.
template <class Number>
std::optional<Number> parseNumber(const std::string& text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

RenderOptions parseRenderOptions(const std::vector<std::string>& tokens)
{
    RenderOptions o;
    // Records the message and answers a copy of what was parsed so far, so fields set before the
    // bad token stay filled.
    const auto fail = [&o](std::string what) {
        o.error = std::move(what);
        return o;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        // An option whose value is missing reads "" or no number and fails its own check, without
        // stepping past the end.
        const bool hasValue = i + 1 < tokens.size();
        if (t == "--trace") {
            o.trace = true;
        } else if (t == "-o" || t == "--output") {
            if (!hasValue)
                return fail("-o needs a picture file (OUT.png)");
            o.output = tokens[++i];
        } else if (t == "--frame") {
            const std::optional<std::uint64_t> n =
                hasValue ? parseNumber<std::uint64_t>(tokens[++i]) : std::nullopt;
            if (!n || *n < 1 || *n > kLastFrame)
                return fail("--frame needs a frame number from 1 to " + std::to_string(kLastFrame));
            // A repeated option keeps the last value: --frame 3 --frame 5 shows frame 5.
            o.frame = n;
        } else if (t == "--at") {
            const std::optional<double> ms = hasValue ? parseNumber<double>(tokens[++i]) : std::nullopt;
            if (!ms || !std::isfinite(*ms) || *ms < 0)
                return fail("--at needs a time in milliseconds (0 or more)");
            o.atMs = ms;
        } else if (t == "--size") {
            const std::string value = hasValue ? tokens[++i] : "";
            // The first 'x' splits the value: "640x480" gives 640 and 480. "640x" and "x480" fail
            // on the empty side, and "1x2x3" fails because "2x3" is not read whole.
            const std::size_t x = value.find('x');
            const auto w = x == std::string::npos ? std::nullopt : parseNumber<int>(value.substr(0, x));
            const auto h = x == std::string::npos ? std::nullopt : parseNumber<int>(value.substr(x + 1));
            if (!w || !h || *w < 1 || *h < 1 || *w > kLargestSide || *h > kLargestSide)
                return fail("--size needs WIDTHxHEIGHT in pixels, each from 1 to " +
                            std::to_string(kLargestSide));
            o.width = w;
            o.height = h;
        } else if (t == "--scale") {
            const std::optional<double> s = hasValue ? parseNumber<double>(tokens[++i]) : std::nullopt;
            if (!s || !std::isfinite(*s) || *s <= 0 || *s > kLargestScale)
                return fail("--scale needs a factor above 0 and at most " +
                            std::to_string(int(kLargestScale)));
            o.scale = s;
        } else if (!t.empty() && t[0] == '-' && t != "-") {
            return fail("unknown option '" + t + "' for --render");
        } else if (o.source.empty()) {
            o.source = t;
        } else {
            return fail("--render takes one source (a design or an .swf movie), not '" + t + "' too");
        }
    }
    if (o.source.empty())
        return fail("--render needs a source (a design or an .swf movie) and -o OUT.png");
    if (o.output.empty())
        return fail("--render needs -o OUT.png");
    // Checked after the loop, so these conflicts are found whatever order the options come in.
    if (o.frame && o.atMs)
        return fail("--frame and --at choose the same thing: give one");
    if (o.width && o.scale)
        return fail("--size and --scale choose the same thing: give one");
    return o;
}

std::uint64_t frameToShow(const RenderOptions& options, double frameRate)
{
    if (options.frame)
        return *options.frame;
    if (options.atMs && frameRate > 0) {
        // A whisker below whole frames so that a time on a frame's start shows that frame.
        const double frames = std::floor(*options.atMs * frameRate / 1000.0 + 1e-9);
        // The upper bound keeps a huge time from overflowing the cast to an integer.
        return static_cast<std::uint64_t>(std::clamp(frames, 1.0, static_cast<double>(kLastFrame)));
    }
    return 1;
}

} // namespace app

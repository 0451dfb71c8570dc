/*
 * Interprets the action bytecode of movies up to version 4 against the player's timelines. run
 * clears the value stack and hands the bytes to runList, which decodes one action at a time,
 * spends the player's action allowance on each, and dispatches on its code. A current target,
 * switched by SetTarget, chooses the timeline the actions work on. Variable and property paths
 * resolve from the player's root clip. Call runs another frame's DoAction tags recursively with
 * their own stack, up to kLargestCallDepth levels.
 */
#include "render/ActionMachine.h"

#include "render/BitReader.h"
#include "render/Player.h"
#include "render/TagCodes.h"
#include "render/TargetPath.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace render {

namespace {

// The action codes of movies up to version 4.
enum Code : std::uint8_t {
    kEnd = 0x00,
    kNextFrame = 0x04,
    kPreviousFrame = 0x05,
    kPlay = 0x06,
    kStop = 0x07,
    kToggleQuality = 0x08,
    kStopSounds = 0x09,
    kAdd = 0x0A,
    kSubtract = 0x0B,
    kMultiply = 0x0C,
    kDivide = 0x0D,
    kEquals = 0x0E,
    kLess = 0x0F,
    kAnd = 0x10,
    kOr = 0x11,
    kNot = 0x12,
    kStringEquals = 0x13,
    kStringLength = 0x14,
    kStringExtract = 0x15,
    kPop = 0x17,
    kToInteger = 0x18,
    kGetVariable = 0x1C,
    kSetVariable = 0x1D,
    kSetTarget2 = 0x20,
    kStringAdd = 0x21,
    kGetProperty = 0x22,
    kSetProperty = 0x23,
    kCloneSprite = 0x24,
    kRemoveSprite = 0x25,
    kTrace = 0x26,
    kStartDrag = 0x27,
    kEndDrag = 0x28,
    kStringLess = 0x29,
    kRandomNumber = 0x30,
    kMBStringLength = 0x31,
    kCharToAscii = 0x32,
    kAsciiToChar = 0x33,
    kGetTime = 0x34,
    kMBStringExtract = 0x35,
    kMBCharToAscii = 0x36,
    kMBAsciiToChar = 0x37,
    kGotoFrame = 0x81,
    kGetURL = 0x83,
    kWaitForFrame = 0x8A,
    kSetTarget = 0x8B,
    kGotoLabel = 0x8C,
    kWaitForFrame2 = 0x8D,
    kPush = 0x96,
    kJump = 0x99,
    kGetURL2 = 0x9A,
    kIf = 0x9D,
    kCall = 0x9E,
    kGotoFrame2 = 0x9F,
};

// A code with this bit set is followed by a 16-bit little-endian length and that many argument
// bytes; any other code is one byte.
constexpr std::uint8_t kHasLength = 0x80;
// From this version on comparisons push booleans; before it they push the numbers 1 and 0.
constexpr std::uint8_t kFirstVersionWithBooleans = 5;
constexpr std::uint8_t kPushString = 0, kPushFloat = 1, kPushNull = 2, kPushUndefined = 3, kPushBoolean = 5,
                       kPushDouble = 6, kPushInteger = 7;
// GotoFrame2 flags: play on after the jump, and a 16-bit scene offset follows.
constexpr std::uint8_t kGotoPlay = 0x01, kGotoSceneBias = 0x02;
constexpr double kPercent = 100.0;
// Alpha multipliers count 256 as full strength.
constexpr double kColorUnit = 256.0;

enum Property : std::uint8_t {
    // Property indexes as the actions number them, from 0 up; GetProperty and SetProperty accept 0
    // to 31 and treat the rest of that range as unknown.
    kX,
    kY,
    kXScale,
    kYScale,
    kCurrentFrame,
    kTotalFrames,
    kAlpha,
    kVisible,
    kWidth,
    kHeight,
    kRotation,
    kTarget,
    kFramesLoaded,
    kName,
    kDropTarget,
    kUrl,
    kHighQuality,
    kFocusRect,
    kSoundBufTime,
    kQuality,
    kXMouse,
    kYMouse,
};

char hexDigit(unsigned v)
{
    // Only the low four bits of v are used.
    return "0123456789ABCDEF"[v & 0xF];
}

} // namespace

// The version is read once; every conversion and the boolean rule follow it.
ActionMachine::ActionMachine(Player& player) : player_(player), version_(player.movie().version()) {}

Value ActionMachine::pop()
{
    // An empty stack pops as an undefined Value instead of failing, so code short of operands runs
    // on.
    if (stack_.empty())
        return Value();
    Value v = std::move(stack_.back());
    stack_.pop_back();
    return v;
}

Value ActionMachine::truth(bool b) const
{
    return version_ >= kFirstVersionWithBooleans ? Value::boolean(b) : Value::number(b ? 1 : 0);
}

void ActionMachine::run(Clip& clip, std::span<const std::uint8_t> code)
{
    // Each action list starts with an empty stack; nothing carries over from an earlier run.
    stack_.clear();
    runList(clip, code, 0);
}

Clip* ActionMachine::resolveTarget(Clip& base, const std::string& path) const
{
    // The machine owns the player's timelines; the path functions only look.
    return const_cast<Clip*>(render::resolveTarget(player_.rootClip(), base, path, version_));
}

std::pair<Clip*, std::string> ActionMachine::splitVariable(Clip& base, const std::string& path) const
{
    auto [clip, name] = splitVariablePath(player_.rootClip(), base, path, version_);
    // The name goes through lowerCase, so set, get and initialise use one key for differently
    // cased spellings.
    return {const_cast<Clip*>(clip), lowerCase(name)};
}

void ActionMachine::setVariable(Clip& base, const std::string& path, Value value)
{
    const auto [clip, name] = splitVariable(base, path);
    // A path that names no timeline drops the value without a warning.
    if (clip)
        clip->variables[name] = std::move(value);
}

Value ActionMachine::getVariable(Clip& base, const std::string& path) const
{
    const auto [clip, name] = splitVariable(base, path);
    if (!clip)
        return Value();
    const auto it = clip->variables.find(name);
    return it == clip->variables.end() ? Value() : it->second;
}

void ActionMachine::initialiseVariable(Clip& base, const std::string& path, const std::string& text)
{
    const auto [clip, name] = splitVariable(base, path);
    // try_emplace leaves a variable that already exists unchanged.
    if (clip)
        clip->variables.try_emplace(name, Value::string(text));
}

Value ActionMachine::getProperty(Clip& clip, int index) const
{
    const DisplayObject* self = clip.self;
    // A clip without a display object (the movie's own timeline) reads as a default Matrix.
    const Matrix m = self ? self->matrix : Matrix{};
    switch (index) {
    case kX:
        return Value::number(m.tx / kTwipsPerPixel);
    case kY:
        return Value::number(m.ty / kTwipsPerPixel);
    case kXScale:
        // Each scale is the length of a matrix column times 100: a = 0.5, b = 0 gives 50.
        return Value::number(std::hypot(m.a, m.b) * kPercent);
    case kYScale:
        return Value::number(std::hypot(m.c, m.d) * kPercent);
    case kCurrentFrame:
        // Frames are counted from 1 here; a clip with no frame yet reads as 1.
        return Value::number(static_cast<double>(clip.frame.value_or(0) + 1));
    case kTotalFrames:
    case kFramesLoaded:
        return Value::number(static_cast<double>(clip.frameCount()));
    case kAlpha:
        // aMul / 256 * 100, so 128 gives 50; a clip without a display object reads as fully
        // opaque.
        return Value::number(self ? self->color.aMul / kColorUnit * kPercent : kPercent);
    case kVisible:
        return truth(!self || self->visible);
    case kRotation:
        // atan2 answers radians from -pi to pi, so rotation reads from -180 to 180 degrees.
        return Value::number(std::atan2(m.b, m.a) * 180.0 / std::numbers::pi);
    case kTarget:
        return Value::string(clip.targetPath());
    case kName:
        return Value::string(self && clip.parent ? self->name : "");
    case kHighQuality:
    case kFocusRect:
        return Value::number(1);
    case kSoundBufTime:
        return Value::number(5);
    case kQuality:
        return Value::string("HIGH");
    case kWidth:
    case kHeight:
    case kXMouse:
    case kYMouse:
        return Value::number(0);
    default:
        return Value::string("");
    }
}

void ActionMachine::setProperty(Clip& clip, int index, const Value& value)
{
    DisplayObject* self = clip.self;
    if (!self || !clip.parent)
        return; // the movie's own timeline does not move
    Matrix& m = self->matrix;
    const double n = value.toNumber(version_);
    // A value that is not a number is ignored for every property but the name, which takes the
    // text.
    if (std::isnan(n) && index != kName)
        return;
    // Scale and rotation are read before any change, and rebuild writes a matrix of pure scale and
    // rotation from them, so changing one keeps the other two and any skew is dropped. At 90
    // degrees rebuild gives a = 0, b = sx, c = -sy, d = 0.
    const double xScale = std::hypot(m.a, m.b), yScale = std::hypot(m.c, m.d);
    const double rotation = std::atan2(m.b, m.a);
    const auto rebuild = [&m](double sx, double sy, double r) {
        m.a = sx * std::cos(r);
        m.b = sx * std::sin(r);
        m.c = -sy * std::sin(r);
        m.d = sy * std::cos(r);
    };
    switch (index) {
    case kX:
        m.tx = n * kTwipsPerPixel;
        break;
    case kY:
        m.ty = n * kTwipsPerPixel;
        break;
    case kXScale:
        rebuild(n / kPercent, yScale, rotation);
        break;
    case kYScale:
        rebuild(xScale, n / kPercent, rotation);
        break;
    case kRotation:
        rebuild(xScale, yScale, n * std::numbers::pi / 180.0);
        break;
    case kAlpha:
        // 50 gives aMul 128; the clamp keeps the product inside int32 before the cast.
        self->color.aMul = static_cast<std::int32_t>(std::clamp(n, -1e6, 1e6) * kColorUnit / kPercent);
        break;
    case kVisible:
        self->visible = n != 0;
        break;
    case kName:
        self->name = value.toString(version_);
        break;
    // Read-only properties such as the frame counts are ignored.
    default:
        break;
    }
}

void ActionMachine::gotoFrameValue(Clip& clip, const Value& frame, bool play)
{
    Clip* target = &clip;
    std::string text = frame.toString(version_);
    double number = 0;
    if (frame.isString()) {
        // "path:frame" names another timeline's frame.
        if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
            // rfind takes the last colon, so "a:b:3" names frame "3" of the timeline "a:b".
            target = resolveTarget(clip, text.substr(0, colon));
            text = text.substr(colon + 1);
        }
        if (!target || !target->timeline)
            return;
        // A label is tried before a number, so a frame labelled "3" wins over the third frame.
        if (const std::optional<std::size_t> labelled = target->timeline->frameOfLabel(text)) {
            player_.gotoFrame(*target, *labelled);
            target->playing = play;
            return;
        }
        number = Value::string(text).toNumber(kFirstVersionWithBooleans); // NaN when not a number
    } else {
        number = frame.toNumber(version_);
    }
    // Numbers count frames from 1 and are capped at 65536 before the cast: "3" goes to frame index
    // 2.
    if (!std::isfinite(number) || number < 1 || !target->timeline)
        return;
    player_.gotoFrame(*target, static_cast<std::size_t>(std::min(number, 65536.0)) - 1);
    target->playing = play;
}

void ActionMachine::runList(Clip& origin, std::span<const std::uint8_t> code, int callDepth)
{
    Clip* target = &origin;
    // The timelines the actions work on stay alive while they run, even when a goto removes them
    // from the stage (a timeline off the stage takes no orders).
    const std::shared_ptr<Clip> holdOrigin = origin.shared_from_this();
    // shared_from_this needs origin, and every later target, to be owned by a shared_ptr.
    std::shared_ptr<Clip> holdTarget = holdOrigin;
    std::size_t pc = 0;
    while (pc < code.size()) {
        // When the player's allowance runs out the rest of the list is dropped, which bounds loops
        // made with Jump.
        if (!player_.spendAction())
            return;
        const std::uint8_t op = code[pc];
        std::size_t length = 0;
        std::size_t next = pc + 1;
        if (op & kHasLength) {
            // An action whose header or arguments run past the end of the code ends the list.
            if (pc + 3 > code.size())
                return;
            // 96 05 00 gives a five-byte payload and puts the next action eight bytes on.
            length = code[pc + 1] | (std::size_t{code[pc + 2]} << 8);
            next = pc + 3 + length;
            if (next > code.size())
                return;
        }
        // A one-byte code has length 0 and an empty payload; min keeps the offset in range at the
        // end of the code.
        const std::span<const std::uint8_t> payload = code.subspan(std::min(pc + 3, code.size()), length);
        BitReader args(payload);
        // pc moves past the action before it runs, so Jump and If offsets count from the next
        // action, and WaitForFrame skips from there.
        pc = next;
        // After a SetTarget that found nothing, stack and variable actions fall back to the
        // origin, while onStage is false, so timeline orders are ignored.
        Clip& clip = target ? *target : origin;
        // A timeline is on the stage when it has a display object or is the root.
        const bool onStage = target && (target->self || target == &player_.rootClip());
        switch (op) {
        case kEnd:
            return;
        case kNextFrame:
            if (onStage && clip.frame) {
                player_.gotoFrame(clip, *clip.frame + 1);
                clip.playing = false;
            }
            break;
        case kPreviousFrame:
            if (onStage && clip.frame && *clip.frame > 0) {
                player_.gotoFrame(clip, *clip.frame - 1);
                clip.playing = false;
            }
            break;
        case kPlay:
            if (onStage)
                clip.playing = true;
            break;
        case kStop:
            if (onStage)
                clip.playing = false;
            break;
        case kToggleQuality:
            break;
        case kStopSounds:
            player_.stopAllSounds();
            break;
        case kAdd:
        case kSubtract:
        case kMultiply:
        case kDivide: {
            // b is the top of the stack: pushing 7 then 2 gives 5 for Subtract.
            const double b = popNumber();
            const double a = popNumber();
            // Before version 5 a division by zero pushes "#ERROR#"; from version 5 it follows IEEE
            // arithmetic (an infinity or NaN).
            if (op == kDivide && b == 0 && version_ < kFirstVersionWithBooleans) {
                push(Value::string("#ERROR#"));
                break;
            }
            push(Value::number(op == kAdd        ? a + b
                               : op == kSubtract ? a - b
                               : op == kMultiply ? a * b
                                                 : a / b));
            break;
        }
        case kEquals:
        case kLess: {
            const double b = popNumber();
            const double a = popNumber();
            // Both operands are converted to numbers first, so these compare numerically even for
            // strings.
            push(truth(op == kEquals ? a == b : a < b));
            break;
        }
        case kAnd:
        case kOr: {
            const bool b = pop().toBoolean(version_);
            const bool a = pop().toBoolean(version_);
            push(truth(op == kAnd ? a && b : a || b));
            break;
        }
        case kNot:
            push(truth(!pop().toBoolean(version_)));
            break;
        case kStringEquals:
        case kStringLess: {
            const std::string b = popString();
            const std::string a = popString();
            // Strings are compared as std::string, byte by byte.
            push(truth(op == kStringEquals ? a == b : a < b));
            break;
        }
        case kStringLength:
        case kMBStringLength:
            // The multibyte forms run as the byte forms: the length counts bytes.
            push(Value::number(static_cast<double>(popString().size())));
            break;
        case kStringExtract:
        case kMBStringExtract: {
            // Popped in reverse: count, index, then the text. "hello" with index 2 and count 3
            // gives "ell".
            const double count = popNumber();
            const double index = popNumber();
            const std::string text = popString();
            // Index from 1; an index below 1 counts as 1, a negative count takes the rest.
            const double from = std::isfinite(index) ? std::max(index, 1.0) - 1 : 0;
            if (from >= static_cast<double>(text.size())) {
                push(Value::string(""));
                break;
            }
            const std::size_t start = static_cast<std::size_t>(from);
            // The count is capped at 1e9 so the cast stays in range.
            const std::size_t n = (!std::isfinite(count) || count < 0)
                                      ? std::string::npos
                                      : static_cast<std::size_t>(std::min(count, 1e9));
            push(Value::string(text.substr(start, n)));
            break;
        }
        case kPop:
            pop();
            break;
        case kToInteger: {
            const double n = popNumber();
            // Truncates toward zero: -2.7 gives -2; NaN and infinities give 0.
            push(Value::number(std::isfinite(n) ? std::trunc(n) : 0));
            break;
        }
        case kGetVariable:
            push(getVariable(clip, popString()));
            break;
        case kSetVariable: {
            // The value is on top, the name below it.
            Value value = pop();
            setVariable(clip, popString(), std::move(value));
            break;
        }
        case kSetTarget2:
        case kSetTarget: {
            // SetTarget carries the path in its arguments, SetTarget2 pops it; either path is
            // resolved from the origin, not from the current target, and an empty path returns to
            // the origin.
            const std::string path = op == kSetTarget ? args.string() : popString();
            target = path.empty() ? &origin : resolveTarget(origin, path);
            // holdTarget keeps the new target alive while the actions use it.
            holdTarget = target ? target->shared_from_this() : nullptr;
            if (!target)
                player_.warnings().add("SetTarget: no timeline \"" + path +
                                       "\"; the actions for it are ignored");
            break;
        }
        case kStringAdd: {
            const std::string b = popString();
            const std::string a = popString();
            push(Value::string(a + b));
            break;
        }
        case kGetProperty: {
            // The index is on top, the path below; a fractional index is truncated, and an index
            // outside 0 to 31 or an unknown path gives an empty string.
            const double index = popNumber();
            Clip* of = resolveTarget(clip, popString());
            push(of && index >= 0 && index < 32 ? getProperty(*of, static_cast<int>(index))
                                                : Value::string(""));
            break;
        }
        case kSetProperty: {
            const Value value = pop();
            const double index = popNumber();
            if (Clip* of = resolveTarget(clip, popString()); of && index >= 0 && index < 32)
                setProperty(*of, static_cast<int>(index), value);
            break;
        }
        case kCloneSprite: {
            const double depth = popNumber();
            const std::string name = popString();
            Clip* source = resolveTarget(clip, popString());
            constexpr double kCloneDepthBase = 16384;
            // Depths are offset by 16384: depth 1 becomes 16385, and only depths from -16384 to
            // 49151 fit the 16-bit depth.
            const double at = std::isfinite(depth) ? depth + kCloneDepthBase : -1;
            if (source && at >= 0 && at <= UINT16_MAX)
                player_.cloneClip(*source, name, static_cast<std::uint16_t>(at));
            break;
        }
        case kRemoveSprite:
            if (Clip* of = resolveTarget(clip, popString()))
                player_.removeClone(*of);
            break;
        case kTrace:
            player_.trace(popString());
            break;
        case kStartDrag: {
            // The values StartDrag takes are dropped unused: two, then a flag, then four more when
            // the flag is true, so the stack is left as the action expects.
            pop();
            pop();
            if (pop().toBoolean(version_))
                for (int i = 0; i < 4; ++i)
                    pop();
            break;
        }
        case kEndDrag:
            break;
        case kRandomNumber: {
            const double max = popNumber();
            // max is capped at 2^32 - 1 and truncated by the cast, so 6.7 gives 0 to 5; a max
            // below 1 or not a number gives 0.
            const double n = std::isfinite(max) && max >= 1 ? std::min(max, 4294967295.0) : 0;
            push(Value::number(
                n >= 1 ? static_cast<double>(player_.nextRandom() % static_cast<std::uint64_t>(n)) : 0));
            break;
        }
        case kCharToAscii:
        case kMBCharToAscii: {
            const std::string text = popString();
            // The first byte, read unsigned: a text starting with byte 0xE9 gives 233.
            push(Value::number(text.empty() ? 0 : static_cast<unsigned char>(text[0])));
            break;
        }
        case kAsciiToChar:
        case kMBAsciiToChar: {
            const double n = popNumber();
            // The code wraps into 0 to 255: 300 gives 44 and -1 gives 255.
            const int c = std::isfinite(n) ? static_cast<int>(std::fmod(n, 256.0)) : 0;
            push(Value::string(std::string(1, static_cast<char>((c + 256) % 256))));
            break;
        }
        case kGetTime:
            push(Value::number(std::floor(player_.timeMs())));
            break;
        case kGotoFrame: {
            // This frame index counts from 0, unlike the frame values of GotoFrame2.
            const std::uint16_t frame = args.u16();
            if (onStage && clip.timeline) {
                player_.gotoFrame(clip, frame);
                clip.playing = false;
            }
            break;
        }
        case kGetURL: {
            const std::string url = args.string();
            const std::string window = args.string();
            // Nothing is loaded; the request is only traced.
            player_.trace("GetURL " + url + (window.empty() ? "" : " " + window));
            break;
        }
        case kGetURL2: {
            const std::string window = popString();
            const std::string url = popString();
            player_.trace("GetURL " + url + (window.empty() ? "" : " " + window));
            break;
        }
        case kWaitForFrame:
        // Both forms compare a frame counted from 1 (WaitForFrame stores it from 0, hence its + 1)
        // and read the skip count from the arguments.
        case kWaitForFrame2: {
            // Every frame of a movie read from a file is loaded; a frame past the end never is.
            const double frame = op == kWaitForFrame ? args.u16() + 1.0 : popNumber();
            const std::uint8_t skip = args.u8();
            const bool loaded = frame <= static_cast<double>(clip.frameCount());
            // When the frame is not loaded, the next skip actions are stepped over by their length
            // fields, without spending the allowance.
            for (std::uint8_t i = 0; !loaded && i < skip && pc < code.size(); ++i) {
                const std::uint8_t skipped = code[pc];
                pc += (skipped & kHasLength) && pc + 2 < code.size()
                          ? 3 + (code[pc + 1] | (std::size_t{code[pc + 2]} << 8))
                          : 1;
            }
            break;
        }
        case kGotoLabel: {
            const std::string label = args.string();
            if (onStage && clip.timeline) {
                // An unknown label leaves the timeline where it is.
                if (const std::optional<std::size_t> frame = clip.timeline->frameOfLabel(label)) {
                    player_.gotoFrame(clip, *frame);
                    clip.playing = false;
                }
            }
            break;
        }
        case kPush:
            // One Push can carry several typed values, read until its payload ends.
            while (!args.atEnd()) {
                const std::uint8_t type = args.u8();
                // A type other than the seven handled ends the loop with a warning; an integer's
                // 32 bits are read as signed, so 0xFFFFFFFF pushes -1.
                if (type == kPushString)
                    push(Value::string(args.string()));
                else if (type == kPushFloat)
                    push(Value::number(args.f32()));
                else if (type == kPushNull)
                    push(Value::null());
                else if (type == kPushUndefined)
                    push(Value());
                else if (type == kPushBoolean)
                    push(Value::boolean(args.u8() != 0));
                else if (type == kPushDouble)
                    push(Value::number(args.f64Swapped()));
                else if (type == kPushInteger)
                    push(Value::number(static_cast<std::int32_t>(args.u32())));
                else {
                    player_.warnings().add("Push of a value of type " + std::to_string(type) +
                                           " (registers, constants) is not run");
                    // This break leaves only the while loop: the values after the unknown type are
                    // not pushed, and the actions after the Push still run.
                    break;
                }
            }
            break;
        case kJump:
        case kIf: {
            // The offset is signed and counts from the next action: with pc at 20, -8 goes to 12.
            // A target equal to the code's size ends the list normally; one outside the code ends
            // it at once.
            const std::int16_t offset = args.s16();
            if (op == kIf && !pop().toBoolean(version_))
                break;
            const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(pc) + offset;
            if (to < 0 || static_cast<std::size_t>(to) > code.size())
                return;
            pc = static_cast<std::size_t>(to);
            break;
        }
        case kCall: {
            // The frame is popped even when the call is not run, so the stack stays balanced.
            const Value frame = pop();
            if (callDepth >= kLargestCallDepth) {
                player_.warnings().add("Call nested deeper than " + std::to_string(kLargestCallDepth) +
                                       " frames is not run");
                break;
            }
            if (!onStage || !clip.timeline)
                break;
            // A label is tried first, then a number from 1 to the frame count.
            std::optional<std::size_t> index = clip.timeline->frameOfLabel(frame.toString(version_));
            if (!index) {
                const double n = frame.toNumber(version_);
                if (std::isfinite(n) && n >= 1 && n <= static_cast<double>(clip.frameCount()))
                    index = static_cast<std::size_t>(n) - 1;
            }
            if (index)
                for (const Tag& t : clip.timeline->frames[*index].tags)
                    if (t.code == tag::DoAction) {
                        // Each DoAction of the frame runs on the current timeline with an empty
                        // stack, and the caller's stack is restored afterwards, so the called code
                        // neither sees nor leaves values on it.
                        std::vector<Value> saved = std::move(stack_);
                        stack_.clear();
                        runList(clip, t.body, callDepth + 1);
                        stack_ = std::move(saved);
                    }
            break;
        }
        case kGotoFrame2: {
            const std::uint8_t flags = args.u8();
            if (flags & kGotoSceneBias)
                args.u16(); // scenes are one timeline here
            const Value frame = pop();
            if (onStage)
                gotoFrameValue(clip, frame, flags & kGotoPlay);
            break;
        }
        default: {
            std::string name = "action 0x";
            // Two hex digits: code 0x4C gives "action 0x4C".
            name += hexDigit(op >> 4);
            name += hexDigit(op);
            player_.warnings().add(name + " is not run: only the actions of movies up to version 4 are");
            break;
        }
        }
    }
}

} // namespace render

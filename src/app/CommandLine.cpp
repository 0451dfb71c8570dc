/*
 * Parses a vemo2swf command line against tables of options and modes, and writes the usage text
 * from the same tables. parseCommandLine walks the tokens once, telling modes, options with
 * attached or following values, and operands apart; it checks each value against its ValueType in
 * readValue and stops at the first problem. It then settles the mode, given or implied by an
 * option, refuses options that do not go with it, checks operand counts and runs the mode's own
 * check. The single-value getters of Command read an option's last value, while texts and clicks
 * return them all.
 */
#include "app/CommandLine.h"

#include "platform/Printable.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// Where descriptions start in the usage text, and how wide its lines may be.
constexpr std::size_t kDescriptionColumn = 36;
constexpr std::size_t kUsageWidth = 100;

bool isShortName(std::string_view name)
{
    // Exactly a dash and one other character that is not a dash: "-j" is short, but "--" and "-jx"
    // are not.
    return name.size() == 2 && name[0] == '-' && name[1] != '-';
}

const ModeSpec* findMode(std::span<const ModeSpec> modes, std::string_view token)
{
    // A token matches a mode by its long name or, when the mode has one, its short name; the first
    // match in table order wins.
    for (const ModeSpec& m : modes)
        if (token == m.name || (!m.shortName.empty() && token == m.shortName))
            return &m;
    return nullptr;
}

// Matches the long name only, as impliesMode names a mode.
const ModeSpec* findModeByName(std::span<const ModeSpec> modes, std::string_view name)
{
    for (const ModeSpec& m : modes)
        if (name == m.name)
            return &m;
    return nullptr;
}

// An option token: the option and the value written in the same token ("--port=80", "-j4"), if any.
struct OptionToken {
    const OptionSpec* option = nullptr;
    std::string_view spelled;
    std::optional<std::string> attachedValue;
};

OptionToken findOption(std::span<const OptionSpec> options, std::string_view token)
{
    // Each option's long name, then its short name, is tried as a prefix of the token. An exact
    // match carries no value; a long name needs '=' before a value ("--port=80"); a short name
    // takes the rest as it stands ("-j4"). A long name followed by other text, such as "--portx",
    // does not match, and the search goes on.
    for (const OptionSpec& o : options) {
        for (const std::string_view name : {o.name, o.shortName}) {
            if (name.empty() || !token.starts_with(name))
                continue;
            const std::string_view rest = token.substr(name.size());
            if (rest.empty())
                return {&o, name, std::nullopt};
            // A flag followed by more characters is not this option, so a later entry in the table
            // may still match the token.
            if (o.value.kind == ValueType::Kind::Flag)
                continue;
            if (!isShortName(name) && rest.front() == '=')
                return {&o, name, std::string(rest.substr(1))};
            if (isShortName(name))
                return {&o, name, std::string(rest)};
        }
    }
    // No match returns a null option; the caller then treats the token as an unknown option or as
    // an operand.
    return {};
}

bool looksLikeOption(std::string_view token)
{
    // A lone "-" is not an option, so it is kept as an operand.
    return token.size() > 1 && token[0] == '-';
}

// The names of a list separated by spaces.
std::vector<std::string_view> words(std::string_view list)
{
    // Runs of spaces give no empty words: "a  b" yields "a" and "b".
    std::vector<std::string_view> out;
    while (!list.empty()) {
        const std::size_t space = list.find(' ');
        const std::string_view word = list.substr(0, space);
        if (!word.empty())
            out.push_back(word);
        if (space == std::string_view::npos)
            break;
        list.remove_prefix(space + 1);
    }
    return out;
}

// "--serve or --play", "-e, --batch or --render".
std::string alternatives(const std::vector<std::string_view>& names)
{
    // Commas go between names and "or" before the last: three names give "a, b or c", one gives it
    // alone, none gives an empty string.
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

bool goesWith(const OptionSpec& option, const ModeSpec& mode)
{
    // An option with no mode list goes with every mode; otherwise the mode's long name must be one
    // of the listed words.
    if (option.modes.empty())
        return true;
    for (const std::string_view name : words(option.modes))
        if (name == mode.name)
            return true;
    return false;
}

template <typename Number>
std::optional<Number> wholeText(std::string_view text)
{
    Number value{};
    // The whole text must be the number: from_chars stops at the first character it cannot use, so
    // "12ab", " 12", "+12" and an empty string are refused, as is a value that does not fit
    // Number.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool inRange(const ValueType& type, double value)
{
    // NaN and infinities never pass. The lower bound is exclusive when leastExcluded is set: with
    // a least of 0, the value 0 is refused and 0.5 passes.
    if (!std::isfinite(value) || value > type.most)
        return false;
    return type.leastExcluded ? value > type.least : value >= type.least;
}

// Reads the value of the type; false when it is not one.
bool readValue(const ValueType& type, const std::string& text, OptionValue& value)
{
    // The raw text is kept for every kind, so text() returns what was written even for numbers.
    value.text = text;
    switch (type.kind) {
    case ValueType::Kind::Flag:
        return true;
    case ValueType::Kind::Path:
        return !text.empty();
    case ValueType::Kind::Count: {
        // A count is also stored as a number, so number() works on a count option too.
        const std::optional<std::int64_t> n = wholeText<std::int64_t>(text);
        if (!n || !inRange(type, static_cast<double>(*n)))
            return false;
        value.count = *n;
        value.number = static_cast<double>(*n);
        return true;
    }
    case ValueType::Kind::Number: {
        const std::optional<double> n = wholeText<double>(text);
        if (!n || !inRange(type, *n))
            return false;
        value.number = *n;
        return true;
    }
    case ValueType::Kind::Size: {
        // "640x480" splits at the first 'x', and both sides must be whole numbers in the option's
        // range; "x480" and "640x" fail on an empty side.
        const std::size_t x = text.find('x');
        if (x == std::string::npos)
            return false;
        const std::optional<std::int64_t> w = wholeText<std::int64_t>(std::string_view(text).substr(0, x));
        const std::optional<std::int64_t> h = wholeText<std::int64_t>(std::string_view(text).substr(x + 1));
        if (!w || !h || !inRange(type, static_cast<double>(*w)) || !inRange(type, static_cast<double>(*h)))
            return false;
        value.size = {*w, *h};
        return true;
    }
    // "10,20.5@300" splits at '@', then at the first comma before it, giving x 10, y 20.5 and ms
    // 300. X and Y need only be at least 0, while MS must be in the option's own range.
    case ValueType::Kind::Click: {
        const std::string_view all(text);
        const std::size_t at = all.find('@');
        const std::size_t comma = all.substr(0, at).find(',');
        // Without '@', at is npos and the comma is searched in the whole text, but this test
        // refuses the value either way.
        if (at == std::string_view::npos || comma == std::string_view::npos)
            return false;
        const std::optional<double> x = wholeText<double>(all.substr(0, comma));
        const std::optional<double> y = wholeText<double>(all.substr(comma + 1, at - comma - 1));
        const std::optional<double> ms = wholeText<double>(all.substr(at + 1));
        const ValueType point = ValueType::number("", 0, kNoLimit);
        if (!x || !y || !ms || !inRange(point, *x) || !inRange(point, *y) || !inRange(type, *ms))
            return false;
        value.click = {*x, *y, *ms};
        return true;
    }
    case ValueType::Kind::Moment: {
        // "f12" is frame 12, allowed from 1 to kLastFrame; any other text is read as milliseconds
        // in the option's range. Each form fills its own field of moment.
        if (text.starts_with('f')) {
            const std::optional<std::int64_t> frame =
                wholeText<std::int64_t>(std::string_view(text).substr(1));
            if (!frame || *frame < 1 || *frame > kLastFrame)
                return false;
            value.moment.frame = *frame;
            return true;
        }
        const std::optional<double> ms = wholeText<double>(text);
        if (!ms || !inRange(type, *ms))
            return false;
        value.moment.ms = *ms;
        return true;
    }
    case ValueType::Kind::Choice:
        // The text must equal one of the space-separated choices exactly, case included.
        for (const std::string_view word : words(type.choices))
            if (text == word)
                return true;
        return false;
    }
    // Reached only for a kind value outside the listed ones.
    return false;
}

std::string quotedToken(std::string_view token)
{
    return platform::quoted(token);
}

// Appends `text` to `out` as the usage shows a description: from the description column, wrapped at
// the usage width. `out` ends where the description starts.
void appendDescription(std::string& out, std::string_view lead, std::string_view text)
{
    out += lead;
    // When the lead leaves less than one space before the description column, the description
    // starts on the next line at column 36; a lead of 35 characters already moves it.
    if (lead.size() + 1 >= kDescriptionColumn)
        out += "\n" + std::string(kDescriptionColumn, ' ');
    else
        out += std::string(kDescriptionColumn - lead.size(), ' ');
    std::size_t column = kDescriptionColumn;
    bool first = true;
    for (const std::string_view word : words(text)) {
        // Each later word is preceded by a space unless it would pass column 100; then it starts a
        // new line indented to the description column. A word wider than the space left on a new
        // line is never split.
        if (!first && column + 1 + word.size() > kUsageWidth) {
            out += "\n" + std::string(kDescriptionColumn, ' ');
            column = kDescriptionColumn;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    out += '\n';
}

} // namespace

const OptionValue* Command::value(std::string_view option) const
{
    const auto found = options.find(option);
    // The last value given wins; an entry whose list is empty counts as absent.
    return found == options.end() || found->second.empty() ? nullptr : &found->second.back();
}

std::optional<std::string> Command::text(std::string_view option) const
{
    const OptionValue* v = value(option);
    return v ? std::optional(v->text) : std::nullopt;
}

std::vector<std::string> Command::texts(std::string_view option) const
{
    std::vector<std::string> out;
    // Every value is returned in the order given, and an absent option gives an empty vector.
    if (const auto found = options.find(option); found != options.end())
        for (const OptionValue& v : found->second)
            out.push_back(v.text);
    return out;
}

std::vector<ClickValue> Command::clicks(std::string_view option) const
{
    std::vector<ClickValue> out;
    if (const auto found = options.find(option); found != options.end())
        for (const OptionValue& v : found->second)
            out.push_back(v.click);
    return out;
}

std::optional<std::int64_t> Command::count(std::string_view option) const
{
    const OptionValue* v = value(option);
    // Which field of the last value is meaningful depends on the kind that readValue read it as.
    return v ? std::optional(v->count) : std::nullopt;
}

std::optional<double> Command::number(std::string_view option) const
{
    const OptionValue* v = value(option);
    return v ? std::optional(v->number) : std::nullopt;
}

std::optional<SizeValue> Command::size(std::string_view option) const
{
    const OptionValue* v = value(option);
    return v ? std::optional(v->size) : std::nullopt;
}

std::optional<MomentValue> Command::moment(std::string_view option) const
{
    const OptionValue* v = value(option);
    return v ? std::optional(v->moment) : std::nullopt;
}

std::string valueRequirement(const ValueType& type)
{
    const std::string least = platform::numberText(type.least);
    const std::string most = platform::numberText(type.most);
    // A most of kNoLimit counts as unbounded, and the text then names only the lower bound, as in
    // "a whole number of at least 1".
    const bool bounded = type.most < kNoLimit;
    switch (type.kind) {
    case ValueType::Kind::Flag:
        return "no value";
    case ValueType::Kind::Path:
        return "a file or folder name";
    case ValueType::Kind::Count:
        return bounded ? "a whole number from " + least + " to " + most
                       : "a whole number of at least " + least;
    case ValueType::Kind::Number:
        if (type.leastExcluded)
            return bounded ? "a number above " + least + " and at most " + most : "a number above " + least;
        return bounded ? "a number from " + least + " to " + most : "a number of at least " + least;
    case ValueType::Kind::Size:
        return "a size WIDTHxHEIGHT, each from " + least + " to " + most;
    case ValueType::Kind::Click:
        return "a point and a time X,Y@MS: X and Y of at least 0, MS " +
               (bounded ? "from " + least + " to " + most : "of at least " + least);
    case ValueType::Kind::Moment:
        return "a time in milliseconds from " + least + " to " + most + ", or fN, frame N from 1 to " +
               platform::numberText(static_cast<double>(kLastFrame));
    case ValueType::Kind::Choice:
        return alternatives(words(type.choices));
    }
    return "";
}

Command parseCommandLine(const std::vector<std::string>& tokens, std::span<const OptionSpec> options,
                         std::span<const ModeSpec> modes)
{
    Command c;
    const ModeSpec* impliedMode = nullptr;
    bool operandsOnly = false;
    // Only the first message is kept; the loop condition and the breaks stop parsing once one is
    // set.
    auto problem = [&c](std::string text) {
        if (c.problem.empty())
            c.problem = std::move(text);
    };
    for (std::size_t i = 0; i < tokens.size() && c.problem.empty(); ++i) {
        const std::string& token = tokens[i];
        // After "--" every token is an operand, even one that starts with '-' or names a mode.
        if (operandsOnly) {
            c.operands.push_back(token);
            continue;
        }
        if (token == "--") {
            operandsOnly = true;
        } else if (const ModeSpec* m = findMode(modes, token)) {
            // Giving the same mode twice and combining two modes are both errors; the loop stops
            // after the first message.
            if (c.mode == m)
                problem(std::string(m->name) + " is given twice");
            else if (c.mode)
                problem(std::string(m->name) + " cannot be combined with " + std::string(c.mode->name));
            c.mode = m;
        } else if (const OptionToken o = findOption(options, token); o.option) {
            const OptionSpec& definition = *o.option;
            const std::string name(o.spelled);
            // A repeated flag is accepted without complaint; a repeated option with a value is an
            // error unless it is repeatable, in which case its values pile up.
            if (c.has(definition.name) && !definition.repeatable &&
                definition.value.kind != ValueType::Kind::Flag) {
                problem(name + " is given twice");
                break;
            }
            OptionValue value;
            value.spelled = name;
            if (definition.value.kind != ValueType::Kind::Flag) {
                // Without an attached value, the next token is taken even if it looks like an
                // option, so "--out --force" gives --out the path "--force".
                const bool missing = !o.attachedValue && i + 1 == tokens.size();
                const std::string text = o.attachedValue ? *o.attachedValue : missing ? "" : tokens[++i];
                std::string needs = name;
                needs += " needs ";
                needs += valueRequirement(definition.value);
                // A value missing at the end adds the usage form to the message: the spelling
                // used, a space and the option's placeholder, in parentheses.
                if (missing) {
                    needs += " (";
                    needs += name;
                    needs += ' ';
                    needs += definition.value.placeholder;
                    needs += ')';
                    problem(std::move(needs));
                    break;
                }
                if (!readValue(definition.value, text, value)) {
                    needs += ", not ";
                    needs += quotedToken(text);
                    problem(std::move(needs));
                    break;
                }
            }
            // Values are keyed by the long name, so short and long spellings share one entry,
            // while spelled keeps the form used for messages.
            c.options[std::string(definition.name)].push_back(std::move(value));
            // The first option that implies a mode decides it; later ones do not override it.
            if (!definition.impliesMode.empty() && !impliedMode)
                impliedMode = findModeByName(modes, definition.impliesMode);
        } else if (looksLikeOption(token)) {
            problem("unknown option " + quotedToken(token));
        } else {
            c.operands.push_back(token);
        }
    }
    if (!c.problem.empty())
        return c;
    // A mode given explicitly always wins over an implied one.
    if (!c.mode)
        c.mode = impliedMode;
    // With neither, the message names the first operand or, failing that, the spelling of the
    // first entry of options.
    if (!c.mode) {
        if (!c.operands.empty())
            problem(quotedToken(c.operands.front()) + " is given without a mode such as -e");
        else if (!c.options.empty())
            problem(c.options.begin()->second.front().spelled + " is given without a mode such as -e");
        return c;
    }
    // Options are checked in table order, so the first offending option in the table is reported
    // under its last spelling.
    for (const OptionSpec& o : options) {
        if (c.has(o.name) && !goesWith(o, *c.mode)) {
            problem(c.value(o.name)->spelled + " goes with " + alternatives(words(o.modes)) + ", not with " +
                    std::string(c.mode->name));
            return c;
        }
    }
    // Operand counts are checked before the mode's own check, which runs only when they fit; an
    // empty string from that check leaves the problem empty, which means success.
    if (c.operands.size() < c.mode->minOperands)
        problem(std::string(c.mode->operandsText));
    else if (c.operands.size() > c.mode->maxOperands)
        problem(std::string(c.mode->operandsText) + "; " + quotedToken(c.operands[c.mode->maxOperands]) +
                " is one too many");
    else if (c.mode->check)
        problem(c.mode->check(c));
    return c;
}

std::string usageText(std::span<const OptionSpec> options, std::span<const ModeSpec> modes)
{
    std::string text = "Usage:\n";
    // The first usage line is the program alone, which opens the window.
    appendDescription(text, "  vemo2swf", "open the exporter window");
    for (const ModeSpec& m : modes) {
        if (m.synopsis.empty())
            continue;
        std::string_view forms = m.synopsis;
        // A synopsis may hold several forms separated by newlines; each form is printed on its own
        // line, and the description follows only the last one.
        while (true) {
            const std::size_t end = forms.find('\n');
            const std::string line = "  vemo2swf " + std::string(forms.substr(0, end));
            if (end == std::string_view::npos) {
                appendDescription(text, line, m.description);
                break;
            }
            text += line + "\n";
            forms.remove_prefix(end + 1);
        }
    }
    if (!options.empty())
        text += "Options (anywhere after the program name):\n";
    for (const OptionSpec& o : options) {
        std::string names = "  ";
        if (!o.shortName.empty())
            names += std::string(o.shortName) + ", ";
        names += o.name;
        if (o.value.kind != ValueType::Kind::Flag)
            names += " " + std::string(o.value.placeholder);
        std::string description;
        // Options limited to some modes start their description with "with" and those modes, as in
        // "with --serve or --play: ".
        if (!o.modes.empty())
            description = "with " + alternatives(words(o.modes)) + ": ";
        description += o.description;
        if (o.value.kind == ValueType::Kind::Click)
            description += "; " + valueRequirement(o.value); // it names the placeholder itself
        else if (o.value.kind != ValueType::Kind::Flag && o.value.kind != ValueType::Kind::Path)
            description += "; " + std::string(o.value.placeholder) + ": " + valueRequirement(o.value);
        appendDescription(text, names, description);
    }
    return text;
}

} // namespace app

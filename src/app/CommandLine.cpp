#include "app/CommandLine.h"

namespace app {

namespace {

const OptionSpec* findOption(std::span<const OptionSpec> options, const std::string& token)
{
    for (const OptionSpec& o : options)
        if (token == o.name || (o.shortName && token == o.shortName))
            return &o;
    return nullptr;
}

const ModeSpec* findMode(std::span<const ModeSpec> modes, const std::string& token)
{
    for (const ModeSpec& m : modes)
        if (token == m.name)
            return &m;
    return nullptr;
}

bool looksLikeOption(const std::string& token)
{
    return token.size() > 1 && token[0] == '-';
}

} // namespace

Command parseCommandLine(const std::vector<std::string>& tokens, std::span<const OptionSpec> options,
                         std::span<const ModeSpec> modes)
{
    Command c;
    const ModeSpec* mode = nullptr;
    bool operandsOnly = false;
    auto problem = [&c](std::string text) {
        if (c.problem.empty())
            c.problem = std::move(text);
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (!operandsOnly && token == "--") {
            operandsOnly = true;
        } else if (const OptionSpec* o = operandsOnly ? nullptr : findOption(options, token)) {
            std::string value;
            if (o->valueName) {
                if (i + 1 == tokens.size()) {
                    problem(std::string(o->name) + " needs a value (" + o->name + " " + o->valueName + ")");
                    break;
                }
                value = tokens[++i];
            }
            c.options[o->name] = value;
        } else if (const ModeSpec* m = operandsOnly ? nullptr : findMode(modes, token)) {
            if (mode && mode != m)
                problem(std::string("'") + m->name + "' cannot be combined with '" + mode->name + "'");
            else if (mode)
                problem(std::string("'") + m->name + "' is given twice");
            mode = m;
            c.mode = m->name;
            if (m->ownArguments && c.problem.empty()) {
                c.operands.insert(c.operands.end(), tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                  tokens.end());
                break;
            }
        } else if (!operandsOnly && looksLikeOption(token)) {
            problem("unknown option '" + token + "'");
        } else {
            c.operands.push_back(token);
        }
    }
    if (!c.problem.empty())
        return c;
    if (!mode) {
        if (!c.operands.empty())
            problem("'" + c.operands.front() + "' is given without a mode such as -e");
        else if (!c.options.empty())
            problem("'" + c.options.begin()->first + "' is given without a mode such as -e");
        return c;
    }
    if (c.operands.size() < mode->minOperands)
        problem(mode->operandsText);
    else if (c.operands.size() > mode->maxOperands)
        problem(std::string(mode->operandsText) + "; '" + c.operands[mode->maxOperands] +
                "' is one too many");
    return c;
}

std::string usageText(std::span<const OptionSpec> options, std::span<const ModeSpec> modes)
{
    std::string text = "Usage:\n"
                       "  vemo2swf                          open the exporter window\n";
    for (const ModeSpec& m : modes)
        if (*m.usage != '\0')
            text += std::string(m.usage) + "\n";
    if (!options.empty())
        text += "Options:\n";
    for (const OptionSpec& o : options)
        text += std::string(o.usage) + "\n";
    return text;
}

} // namespace app

/*
 * Splits a command-line tail into tokens in one pass. The only state is whether the scan is
 * between tokens and whether a quote is open.
 */
#include "app/batch/CommandTail.h"

namespace app {

bool isTailSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string> splitCommandTail(std::string_view tail)
{
    std::vector<std::string> tokens;
    bool betweenTokens = true;
    bool quoted = false;
    for (const char c : tail) {
        // A quote can only open inside a token, so tokens.back() exists here.
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                tokens.back() += c;
        } else if (!isTailSpace(c)) {
            // A token starts at the first non-space character, even an opening quote, which is how
            // "" yields an empty token.
            if (betweenTokens) {
                tokens.emplace_back();
                betweenTokens = false;
            }
            if (c == '"')
                quoted = true;
            else
                tokens.back() += c;
        } else {
            betweenTokens = true;
        }
    }
    return tokens;
}

} // namespace app

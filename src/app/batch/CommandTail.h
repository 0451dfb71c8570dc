// A command-line tail as one string, split into tokens the way the original entry point split its
// tail: white space separates tokens, a double quote opens and closes anywhere inside a token, and
// there is no escape character. Used for job files, whose lines are command-line tails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// White space as the C locale's isspace sees it: space, tab, line feed, vertical tab, form feed and
// carriage return (so a line from a Windows file, with its carriage return, splits the same).
bool isTailSpace(char c);

// The tokens of tail, in order. Characters between a pair of double quotes, white space included,
// belong to the token without the quotes ("a\"b c\"d" is the one token "ab cd"); an empty pair of
// quotes is an empty token; a quote left open runs to the end of the tail.
std::vector<std::string> splitCommandTail(std::string_view tail);

} // namespace app

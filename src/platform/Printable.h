// Text as the program shows it on a terminal or in a log. File names and design texts may hold any
// bytes: a newline that would split a message, a tab, an escape sequence that would take over the
// terminal, bytes that are not UTF-8. These are shown escaped, as `ls` and `git` show such names, so
// that every message is one line that says what it says.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The text with what a terminal would not show as itself written as an escape:
// - the control characters: tab, line feed and carriage return as \t, \n and \r, the others (the
//   escape character, bell, backspace, ..., and DEL) as \xHH;
// - the control characters U+0080 to U+009F and the characters that turn the direction of text
//   (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) as \uHHHH;
// - each byte that is not part of valid UTF-8 as \xHH.
// Everything else, backslashes included, stays as it is.
std::string printable(std::string_view text);

// A name (a file, a folder, a scene, a font) as every message quotes it: between single quotes.
// A name that holds something printable() would escape is written with every such thing escaped,
// and also its backslashes as \\ and its single quotes as \', so that the escapes cannot be mistaken
// for the name's own characters: 'show.vmd', 'it's.vmd', 'evil\x1b]0;x\x07.vmd', 'a\\b\ttab.vmd'.
std::string quoted(std::string_view name);

// The first `count` characters of UTF-8 text, or the last: cut only between characters, so that a
// line shortened for the terminal never ends in half a character. A byte that is not valid UTF-8
// counts as one character.
std::string_view leadingCharacters(std::string_view text, std::size_t count);
std::string_view trailingCharacters(std::string_view text, std::size_t count);
std::size_t characterCount(std::string_view text);

// A number as a person writes it: "0", "600", "2.5", "0.001", "1000000000" (the shortest form
// without an exponent that reads back as the same number).
std::string numberText(double value);

} // namespace platform

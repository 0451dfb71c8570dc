// Text for the pages: HTML escaping, links between files of one folder tree, JavaScript strings.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// Text for a page: & < > " ' as character references, and what a page would not show as itself
// (control characters, bytes that are not UTF-8: a design's name may hold any bytes) escaped as the
// program's messages show it ("Pr\xE9sentation.vmd"), so that every page is valid UTF-8.
std::string escapeHtml(std::string_view text);

// A relative link (forward slashes, every byte but unreserved ones and '/' percent-encoded) to
// `target` from a page in the folder `from`. Both are taken as they are spelled, made absolute.
std::string relativeHref(const std::filesystem::path& from, const std::filesystem::path& target);

// The mark every page of this program carries in its head, by which a page of someone else's is
// told from one this program may replace.
inline constexpr std::string_view kGeneratorMark = "<meta name=\"generator\" content=\"vemo2swf\">";

// The start of a page up to and with its <title> (the title escaped, the generator mark in); the
// caller goes on with the <style> and closes the head.
std::string pageStart(std::string_view title);

// A double-quoted JavaScript string literal that is safe inside a <script> element.
std::string jsString(std::string_view text);

} // namespace app

/*
 * Writes the page that plays one movie. writeMoviePage reads the movie's stage size and background
 * and works out links from the page's folder to the movie, to the player's loader script under top
 * and, when its file exists, to the poster. moviePageHtml then assembles the HTML, and the page is
 * replaced whole beside the movie. The poster covers the stage until the player reports loaded
 * data, and a note is shown when the page is opened from disk or the player did not load.
 */
#include "app/web/HtmlPage.h"

#include "app/web/HtmlFiles.h"
#include "app/web/HtmlText.h"
#include "app/web/PosterFiles.h"
#include "platform/ReplaceFile.h"

namespace app {

namespace {

// The color of the page when the movie sets none: the player's own default.
constexpr Rgb kDefaultBackground{255, 255, 255};

// Black or white, whichever reads better on `background`.
std::string textColorOn(const Rgb& background)
{
    // A weighted sum of the channels; above 140 the text is black. White (255, 255, 255) gives 255
    // and black text; (0, 0, 128) gives about 14.6 and white text.
    const double luminance = 0.299 * background.red + 0.587 * background.green + 0.114 * background.blue;
    return luminance > 140 ? "#000000" : "#ffffff";
}

} // namespace

std::string moviePageHtml(const MovieInfo& movie, const std::string& title, const std::string& movieHref,
                          const std::string& playerHref, const std::string& posterHref)
{
    // Without a poster the stage starts empty. The "poster" id is what the page's script looks up
    // to remove the image once the movie has loaded.
    const std::string poster =
        posterHref.empty() ? "" : "<img id=\"poster\" src=\"" + escapeHtml(posterHref) + "\" alt=\"\">";
    const Rgb background = movie.background.value_or(kDefaultBackground);
    // The stage box is fixed at the movie's pixel size, and the `#stage > *` rule makes the player
    // and poster fill it.
    const std::string width = std::to_string(movie.width);
    const std::string height = std::to_string(movie.height);
    // The title is escaped for the heading. The hrefs are escaped with escapeHtml where they sit
    // in attributes and with jsString where they sit in script, each in the form its context
    // needs.
    const std::string name = escapeHtml(title);
    std::string html = pageStart(title);
    html += "<style>\n"
            "  html, body { margin: 0; padding: 0; background: " +
            cssColor(background) + "; color: " + textColorOn(background) +
            "; font-family: sans-serif; }\n"
            "  main { display: flex; flex-direction: column; align-items: center; padding: 16px; }\n"
            "  h1 { font-size: 1.25em; font-weight: normal; margin: 0 0 12px; }\n"
            "  #stage { flex: none; position: relative; width: " +
            width + "px; height: " + height +
            "px; }\n"
            "  #stage > * { display: block; width: 100%; height: 100%; }\n"
            "  #poster { position: absolute; left: 0; top: 0; z-index: 1; }\n"
            "  .note { max-width: 40em; }\n"
            "</style>\n"
            "</head>\n"
            "<body>\n"
            "<main>\n"
            "<h1>" +
            name +
            "</h1>\n"
            "<div id=\"stage\">" +
            poster +
            "</div>\n"
            "<p class=\"note\" id=\"note\" hidden></p>\n"
            "<noscript><p class=\"note\">The movie plays in a player written in JavaScript: allow scripts "
            "on this page, or open <a href=\"" +
            escapeHtml(movieHref) +
            "\">the movie</a> in a Flash "
            "player.</p></noscript>\n"
            "</main>\n"
            // Started at once, without the player's play button or unmute overlay: whoever opens the
            // page came to see the movie play.
            "<script>\n"
            "window.RufflePlayer = window.RufflePlayer || {};\n"
            "window.RufflePlayer.config = { autoplay: \"on\", unmuteOverlay: \"hidden\", letterbox: \"off\", "
            "polyfills: false };\n"
            "</script>\n"
            "<script src=\"" +
            escapeHtml(playerHref) +
            "\"></script>\n"
            "<script>\n"
            "(function () {\n"
            "  var note = document.getElementById(\"note\");\n"
            "  function say(text) { note.textContent = text; note.hidden = false; }\n"
            "  if (location.protocol === \"file:\")\n"
            "    say(\"Browsers do not run the player from a file on disk: serve this folder \" +\n"
            "        \"(vemo2swf --serve FOLDER) and open the address it prints.\");\n"
            "  if (!window.RufflePlayer.newest) {\n"
            "    say(\"The player could not be loaded from \" + " +
            jsString(playerHref) +
            " + \".\");\n"
            "    return;\n"
            "  }\n"
            "  var player = window.RufflePlayer.newest().createPlayer();\n"
            "  player.id = \"player\";\n"
            "  document.getElementById(\"stage\").appendChild(player);\n"
            "  var poster = document.getElementById(\"poster\");\n"
            "  if (poster)\n"
            "    player.addEventListener(\"loadeddata\", function () { poster.remove(); });\n"
            "  player.ruffle().load({ url: " +
            jsString(movieHref) +
            " });\n"
            "})();\n"
            "</script>\n"
            "</body>\n"
            "</html>\n";
    return html;
}

std::filesystem::path moviePagePath(const std::filesystem::path& movie)
{
    // Only the extension changes: "out/a/intro.swf" → "out/a/intro.html". A movie with no
    // extension gets ".html" added.
    std::filesystem::path page = movie;
    page.replace_extension(".html");
    return page;
}

std::filesystem::path writeMoviePage(const std::filesystem::path& movie, const std::filesystem::path& top,
                                     const std::string& title)
{
    // Read first, so a movie that cannot be read throws before any page is written.
    const MovieInfo info = readMovieInfo(movie);
    std::filesystem::path page = moviePagePath(movie);
    // All links are made from the page's own absolute folder, so they point the same way whatever
    // the current folder is.
    const std::filesystem::path folder = std::filesystem::absolute(page).parent_path();
    const std::string movieHref = relativeHref(folder, std::filesystem::absolute(movie));
    const std::string playerHref =
        relativeHref(folder, std::filesystem::absolute(top) / kPlayerFolder / kPlayerScript);
    std::error_code error;
    const std::filesystem::path poster = posterPathsOf(movie).poster;
    // A missing poster, or one that cannot be checked, gives an empty href, and the page then has
    // no poster image.
    const std::string posterHref = std::filesystem::is_regular_file(poster, error)
                                       ? relativeHref(folder, std::filesystem::absolute(poster))
                                       : "";
    platform::replaceFile(page.string(), {moviePageHtml(info, title, movieHref, playerHref, posterHref)});
    return page;
}

} // namespace app

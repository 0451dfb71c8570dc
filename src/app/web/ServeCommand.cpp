#include "app/web/ServeCommand.h"

#include "app/web/HtmlFiles.h"
#include "app/web/Play.h"
#include "app/web/Serve.h"
#include "platform/ExitStatus.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>

namespace app {

namespace {

constexpr int kMaxPort = 65535;

int usageError(const std::string& what)
{
    std::fprintf(stderr, "vemo2swf: %s\nTry 'vemo2swf --help'.\n", what.c_str());
    return platform::kExitUsage;
}

std::optional<int> parsePort(const std::string& text)
{
    int port = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > kMaxPort)
        return std::nullopt;
    return port;
}

} // namespace

ServeArguments parseServeArguments(const std::vector<std::string>& tokens, const char* missingText)
{
    ServeArguments args;
    std::size_t i = 0;
    if (i >= tokens.size() || tokens[i].empty() || (tokens[i][0] == '-' && tokens[i] != "-")) {
        args.error = missingText;
        return args;
    }
    args.operand = tokens[i++];
    if (i < tokens.size() && tokens[i] == kPortFlag) {
        if (i + 1 >= tokens.size()) {
            args.error = "--port needs a number";
            return args;
        }
        const std::optional<int> port = parsePort(tokens[i + 1]);
        if (!port) {
            args.error = "--port wants a number from 0 to 65535, not '" + tokens[i + 1] + "'";
            return args;
        }
        args.port = *port;
        i += 2;
    }
    if (i < tokens.size())
        args.error = "unexpected argument '" + tokens[i] + "'";
    return args;
}

int runServeCommand(const std::vector<std::string>& tokens)
{
    const ServeArguments args = parseServeArguments(tokens, kServeNeeds);
    if (!args.error.empty())
        return usageError(args.error);
    try {
        FolderServer server(args.operand);
        server.bind(args.port);
        std::printf("vemo2swf: serving %s at %s\n", server.root().string().c_str(), server.url().c_str());
        std::printf("vemo2swf: press Ctrl-C to stop\n");
        std::fflush(stdout);
        serveUntilInterrupted(server);
        std::printf("vemo2swf: stopped\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemo2swf: %s\n", e.what());
        return 1;
    }
}

int runPlayCommand(const std::vector<std::string>& tokens)
{
    const ServeArguments args = parseServeArguments(tokens, kPlayNeeds);
    if (!args.error.empty())
        return usageError(args.error);
    try {
        PlaySession session(args.operand, standardMovieExport(), bundledPlayerDir(), args.port);
        std::printf("vemo2swf: playing %s at %s\n", args.operand.c_str(), session.url().c_str());
        std::printf("vemo2swf: press Ctrl-C to stop\n");
        std::fflush(stdout);
        openInBrowser(session.url()); // quietly skipped without a desktop
        serveUntilInterrupted(session.server());
        std::printf("vemo2swf: stopped\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemo2swf: %s\n", e.what());
        return 1;
    }
}

} // namespace app

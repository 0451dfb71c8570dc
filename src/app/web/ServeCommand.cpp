/*
 * Runs the command-line serving modes: each sets up a server, announces where it serves, then
 * blocks until a signal stops it. Any exception, from setup or from serving, becomes an error
 * message and the failure status.
 */
#include "app/web/ServeCommand.h"

#include "app/web/HtmlFiles.h"
#include "app/web/Play.h"
#include "app/web/Serve.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/Printable.h"

#include <exception>

namespace app {

int runServeCommand(const ServeOptions& options)
{
    try {
        FolderServer server(options.folder);
        // Binding comes before the announcement so that url() shows the real port, including one
        // the system picked for port 0.
        server.bind(options.port);
        platform::announce("serving " + platform::quoted(server.root().string()) + " at " + server.url());
        platform::announce("press Ctrl-C to stop");
        serveUntilInterrupted(server);
        platform::announce("stopped");
        return platform::kExitSuccess;
    } catch (const std::exception& e) {
        // Reached by any failure, from the constructor's folder check to a failed run, and
        // reported as one error line.
        platform::error(e.what());
        return platform::kExitFailure;
    }
}

int runPlayCommand(const PlayOptions& options)
{
    try {
        PlaySession session(options.design, standardMovieExport(), bundledPlayerDir(), options.port);
        platform::announce("playing " + platform::quoted(options.design) + " at " + session.url());
        platform::announce("press Ctrl-C to stop");
        openInBrowser(session.url()); // quietly skipped without a desktop
        serveUntilInterrupted(session.server());
        platform::announce("stopped");
        return platform::kExitSuccess;
    } catch (const std::exception& e) {
        platform::error(e.what());
        return platform::kExitFailure;
    }
}

} // namespace app

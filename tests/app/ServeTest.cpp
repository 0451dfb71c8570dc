// Serving a folder on 127.0.0.1: the content types the player needs, requests that try to leave the
// folder, missing files, and the arguments of --serve and --play.
#include <gtest/gtest.h>

#include "app/web/Serve.h"
#include "app/web/ServeCommand.h"
#include "support/DesignSamples.h"

#include <httplib.h>

#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

void spit(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(Serve, ContentTypesByExtension)
{
    const struct {
        const char* file;
        const char* type;
    } cases[] = {
        {"show.swf", "application/x-shockwave-flash"},
        {"SHOW.SWF", "application/x-shockwave-flash"},
        {"player/826bb0938097485a2c9d.wasm", "application/wasm"},
        {"player/ruffle.js", "text/javascript; charset=utf-8"},
        {"show.html", "text/html; charset=utf-8"},
        {"player/package.json", "application/json"},
        {"images/a.png", "image/png"},
        {"LICENSE_MIT", "application/octet-stream"},
        {"notes.unknown", "application/octet-stream"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::contentTypeFor(c.file), c.type) << c.file;
}

// A folder to serve, a secret beside it, and links pointing in and out.
class ServedFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        spit(root / "show.swf", "FWS movie");
        spit(root / "show.html", "<p>page</p>");
        spit(root / "player" / "core.wasm", std::string("\0asm", 4));
        spit(root / "sub" / "index.html", "sub index");
        spit(root / ".show.html.tmp", "half a page");
        spit(dir.path() / "secret.txt", "secret");
        fs::create_symlink(dir.path() / "secret.txt", root / "link-out.txt");
        fs::create_directory_symlink(dir.path(), root / "folder-out");
        fs::create_symlink(root / "show.swf", root / "link-in.swf");
        root = fs::canonical(root);
    }

    TempDir dir;
    fs::path root = dir.path() / "site";
};

TEST_F(ServedFolder, RequestPathsResolveInsideTheFolderOnly)
{
    using R = app::Resolved;
    const struct {
        const char* request;
        R::Kind kind;
        const char* file; // relative to root, for File and Folder
    } cases[] = {
        {"/show.swf", R::File, "show.swf"},
        {"/./show.swf", R::File, "show.swf"},
        {"//show.swf", R::File, "show.swf"},
        {"/link-in.swf", R::File, "show.swf"},
        {"/sub/", R::Folder, "sub"},
        {"/", R::Folder, ""},
        {"/sub", R::Redirect, nullptr},
        {"/../secret.txt", R::Forbidden, nullptr},
        {"/sub/../../secret.txt", R::Forbidden, nullptr},
        {"/sub/..", R::Forbidden, nullptr},
        {"/link-out.txt", R::Forbidden, nullptr},
        {"/folder-out/secret.txt", R::Forbidden, nullptr},
        {"/..\\secret.txt", R::Forbidden, nullptr},
        {"/missing.swf", R::NotFound, nullptr},
        {"/.show.html.tmp", R::NotFound, nullptr},
        {"show.swf", R::NotFound, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const R r = app::resolveRequestPath(root, c.request);
        EXPECT_EQ(r.kind, c.kind);
        if (c.file) {
            EXPECT_EQ(r.path, std::string(c.file).empty() ? root : root / c.file);
        }
    }
    EXPECT_EQ(app::resolveRequestPath(root, "/sub").location, "/sub/");
}

TEST_F(ServedFolder, AServerAnswersOn127001WithTheRightTypesAndRefusals)
{
    app::FolderServer server(root);
    const int port = server.bind(0);
    ASSERT_GT(port, 0);
    EXPECT_EQ(server.url("show.html"), "http://127.0.0.1:" + std::to_string(port) + "/show.html");
    std::thread worker([&] { server.run(); });

    httplib::Client client(app::kServeHost, port);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    const struct {
        const char* path;
        int status;
        const char* type; // nullptr: not checked
        const char* body; // nullptr: not checked
    } cases[] = {
        {"/show.swf", 200, "application/x-shockwave-flash", "FWS movie"},
        {"/player/core.wasm", 200, "application/wasm", nullptr},
        {"/show.html", 200, "text/html; charset=utf-8", "<p>page</p>"},
        {"/sub/", 200, "text/html; charset=utf-8", "sub index"},
        {"/missing.swf", 404, nullptr, nullptr},
        {"/../secret.txt", 403, nullptr, nullptr},
        {"/%2e%2e/secret.txt", 403, nullptr, nullptr},
        {"/link-out.txt", 403, nullptr, nullptr},
        {"/folder-out/secret.txt", 403, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const httplib::Result result = client.Get(c.path);
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, c.status);
        if (c.type) {
            EXPECT_EQ(result->get_header_value("Content-Type"), c.type);
        }
        if (c.body) {
            EXPECT_EQ(result->body, c.body);
        }
        EXPECT_EQ(result->body.find("secret"), std::string::npos);
    }
    // The folder without an index lists what it holds (hidden files aside).
    const httplib::Result listing = client.Get("/player/");
    ASSERT_TRUE(listing);
    EXPECT_NE(listing->body.find("<a href=\"core.wasm\">core.wasm</a>"), std::string::npos) << listing->body;
    const httplib::Result top = client.Get("/");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->body.find(".show.html.tmp"), std::string::npos);

    server.stop();
    worker.join();
}

TEST(Serve, RefusesWhatCannotBeServed)
{
    TempDir dir;
    spit(dir.path() / "file.txt", "x");
    EXPECT_THROW(app::FolderServer(dir.path() / "missing"), app::ServeError);
    EXPECT_THROW(app::FolderServer(dir.path() / "file.txt"), app::ServeError);

    app::FolderServer first(dir.path());
    const int port = first.bind(0);
    app::FolderServer second(dir.path());
    try {
        second.bind(port);
        ADD_FAILURE() << "two servers on one port";
    } catch (const app::ServeError& e) {
        EXPECT_NE(std::string(e.what()).find("127.0.0.1:" + std::to_string(port)), std::string::npos)
            << e.what();
    }
}

TEST(ServeCommand, ArgumentsAreOneOperandAndAnOptionalPort)
{
    const struct {
        std::vector<std::string> tokens;
        const char* operand;
        int port;
        const char* error; // part of the message, or nullptr
    } cases[] = {
        {{"site"}, "site", 0, nullptr},
        {{"site", "--port", "8080"}, "site", 8080, nullptr},
        {{"site", "--port", "0"}, "site", 0, nullptr},
        {{"site", "--port", "65535"}, "site", 65535, nullptr},
        {{}, "", 0, "--serve needs a folder"},
        {{"--port", "80"}, "", 0, "--serve needs a folder"},
        {{"site", "--port"}, "site", 0, "--port needs a number"},
        {{"site", "--port", "65536"}, "site", 0, "from 0 to 65535"},
        {{"site", "--port", "-1"}, "site", 0, "from 0 to 65535"},
        {{"site", "--port", "80x"}, "site", 0, "from 0 to 65535"},
        {{"site", "other"}, "site", 0, "unexpected argument 'other'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens.empty() ? "(none)" : c.tokens.front());
        const app::ServeArguments args = app::parseServeArguments(c.tokens, app::kServeNeeds);
        if (c.error) {
            EXPECT_NE(args.error.find(c.error), std::string::npos) << args.error;
        } else {
            EXPECT_EQ(args.error, "");
            EXPECT_EQ(args.operand, c.operand);
            EXPECT_EQ(args.port, c.port);
        }
    }
}

} // namespace

// Serving a folder on 127.0.0.1: the content types the player needs, requests that try to leave the
// folder, methods other than GET and HEAD, compressed copies and validators, many requests on one
// connection, clients that are slow or idle on purpose, random requests. All traffic goes to
// 127.0.0.1, every wait is bounded.
#include <gtest/gtest.h>

#include "app/web/Serve.h"
#include "support/DesignSamples.h"
#include "support/HttpClient.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::HttpConnection;
using testsupport::TempDir;

void spit(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Sets a file's modification time, `seconds` after the epoch.
void touch(const fs::path& file, std::time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
}

// A server of `root` answering on a thread of its own for the test's lifetime.
class RunningServer {
public:
    explicit RunningServer(const fs::path& root) : server_(root)
    {
        port_ = server_.bind(0);
        worker_ = std::thread([this] { server_.run(); });
    }
    ~RunningServer()
    {
        server_.stop();
        worker_.join();
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;
    int port() const { return port_; }
    app::FolderServer& server() { return server_; }

private:
    app::FolderServer server_;
    int port_ = 0;
    std::thread worker_;
};

std::string request(const std::string& line, int port, const std::string& fields = "")
{
    return line + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + fields + "\r\n";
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
        {"player/ruffle.js.gz", "application/gzip"},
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
    RunningServer running(root);
    EXPECT_EQ(running.server().url("show.html"),
              "http://127.0.0.1:" + std::to_string(running.port()) + "/show.html");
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
        {"/sub", 301, nullptr, nullptr},
        {"/missing.swf", 404, nullptr, nullptr},
        {"/../secret.txt", 403, nullptr, nullptr},
        {"/%2e%2e/secret.txt", 403, nullptr, nullptr},
        {"/link-out.txt", 403, nullptr, nullptr},
        {"/folder-out/secret.txt", 403, nullptr, nullptr},
        {"/a%zz", 400, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpConnection client(running.port());
        const auto answer = client.get(c.path);
        ASSERT_TRUE(answer) << client.error();
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->header("X-Content-Type-Options"), "nosniff");
        if (c.type) {
            EXPECT_EQ(answer->header("Content-Type"), c.type);
        }
        if (c.body) {
            EXPECT_EQ(answer->body, c.body);
        }
        EXPECT_EQ(answer->body.find("secret"), std::string::npos);
    }
    // The folder without an index lists what it holds (hidden files aside).
    HttpConnection again(running.port());
    const auto listing = again.get("/player/");
    ASSERT_TRUE(listing) << again.error();
    EXPECT_NE(listing->body.find("<a href=\"core.wasm\">core.wasm</a>"), std::string::npos) << listing->body;
    const auto top = again.get("/");
    ASSERT_TRUE(top) << again.error();
    EXPECT_EQ(top->body.find(".show.html.tmp"), std::string::npos);
    EXPECT_EQ(again.get("/sub")->header("Location"), "/sub/");

    // HEAD: the fields of GET, no body.
    ASSERT_TRUE(again.send(request("HEAD /show.swf", running.port())));
    const auto head = again.read(true);
    ASSERT_TRUE(head) << again.error();
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->header("Content-Length"), "9");
    EXPECT_EQ(again.get("/show.html")->body, "<p>page</p>") << "nothing of a body came after the HEAD answer";

    // Pages of other sites whose name was made to lead here get nothing; this computer's names do.
    const struct {
        const char* host;
        int status;
    } hosts[] = {{"evil.example:8000", 403},
                 {"evil.example", 403},
                 {"localhost:9000", 200},
                 {"LOCALHOST", 200},
                 {"127.0.0.1", 200}};
    for (const auto& h : hosts) {
        HttpConnection other(running.port());
        ASSERT_TRUE(other.send("GET /show.swf HTTP/1.1\r\nHost: " + std::string(h.host) + "\r\n\r\n"));
        const auto answer = other.read();
        ASSERT_TRUE(answer) << other.error();
        EXPECT_EQ(answer->status, h.status) << h.host;
    }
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
    app::FolderServer unbound(dir.path());
    EXPECT_THROW(unbound.run(), app::ServeError);
    // Stopped before it runs: it returns at once.
    first.stop();
    first.run();
}

TEST_F(ServedFolder, OtherMethodsAreAnswered405WithTheMethodsAllowed)
{
    RunningServer running(root);
    const struct {
        std::string request;
        bool closes; // a request with a body ends its connection
    } cases[] = {
        {request("POST /show.swf", running.port()), false},
        {request("POST /show.swf", running.port(), "Content-Length: 5\r\n") + "hello", true},
        {request("PUT /new.swf", running.port(), "Content-Length: 3\r\n") + "FWS", true},
        {request("DELETE /show.swf", running.port()), false},
        {request("OPTIONS *", running.port()), false},
        {request("OPTIONS /show.swf", running.port()), false},
        {request("PATCH /show.swf", running.port(), "Transfer-Encoding: chunked\r\n") +
             "3\r\nabc\r\n0\r\n\r\n",
         true},
        {request("get /show.swf", running.port()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.substr(0, c.request.find('\r')));
        HttpConnection client(running.port());
        ASSERT_TRUE(client.send(c.request));
        const auto answer = client.read();
        ASSERT_TRUE(answer) << client.error();
        EXPECT_EQ(answer->status, 405);
        EXPECT_EQ(answer->header("Allow"), "GET, HEAD");
        if (c.closes) {
            EXPECT_EQ(answer->header("Connection"), "close");
            EXPECT_TRUE(client.closedWithin(5s));
        } else {
            const auto next = client.get("/show.swf");
            ASSERT_TRUE(next) << client.error();
            EXPECT_EQ(next->body, "FWS movie") << "the connection carries on";
        }
    }
    EXPECT_TRUE(fs::exists(root / "show.swf"));
    EXPECT_FALSE(fs::exists(root / "new.swf"));
}

TEST_F(ServedFolder, CompressedCopiesGoToBrowsersThatTakeThemAndARevisitCostsA304)
{
    const std::string code(20000, 'w');
    spit(root / "player" / "core.wasm", code);
    spit(root / "player" / "core.wasm.gz", "gzip bytes");
    spit(root / "player" / "core.wasm.br", "brotli bytes");
    spit(root / "player" / "old.js", "new code");
    spit(root / "player" / "old.js.gz", "stale copy");
    spit(dir.path() / "outside.gz", "outside");
    spit(root / "player" / "linked.js", "linked code");
    fs::create_symlink(dir.path() / "outside.gz", root / "player" / "linked.js.gz");
    touch(root / "player" / "core.wasm", 1700000000);
    touch(root / "player" / "core.wasm.gz", 1700000000);
    touch(root / "player" / "core.wasm.br", 1700000100);
    touch(root / "player" / "old.js", 1700000000);
    touch(root / "player" / "old.js.gz", 1600000000); // made before the file last changed
    RunningServer running(root);

    const struct {
        const char* path;
        const char* acceptEncoding; // nullptr: no field
        const char* coding;         // Content-Encoding, "" for none
        std::string body;
        bool vary;
    } cases[] = {
        {"/player/core.wasm", "gzip, deflate, br, zstd", "br", "brotli bytes", true},
        {"/player/core.wasm", "gzip, deflate", "gzip", "gzip bytes", true},
        {"/player/core.wasm", "br;q=0, gzip", "gzip", "gzip bytes", true},
        {"/player/core.wasm", "identity", "", code, true},
        {"/player/core.wasm", nullptr, "", code, true},
        {"/player/old.js", "gzip", "", "new code", false},
        {"/player/linked.js", "gzip", "", "linked code", false},
        {"/show.swf", "gzip, br", "", "FWS movie", false},
    };
    HttpConnection client(running.port());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + (c.acceptEncoding ? c.acceptEncoding : "(none)"));
        std::vector<std::string> fields;
        if (c.acceptEncoding)
            fields.push_back(std::string("Accept-Encoding: ") + c.acceptEncoding);
        const auto answer = client.get(c.path, fields);
        ASSERT_TRUE(answer) << client.error();
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->header("Content-Encoding").value_or(""), c.coding);
        EXPECT_EQ(answer->header("Content-Type"), app::contentTypeFor(c.path))
            << "the type of what was asked";
        EXPECT_TRUE(answer->body == c.body) << answer->body.substr(0, 40);
        EXPECT_EQ(answer->header("Vary").has_value(), c.vary);
        EXPECT_EQ(answer->header("Cache-Control"), "no-cache");
        const auto tag = answer->header("ETag");
        const auto modified = answer->header("Last-Modified");
        ASSERT_TRUE(tag && modified);

        // A revisit with what the browser kept: 304 and no body, by tag or by date.
        std::vector<std::string> same = fields;
        same.push_back("If-None-Match: " + *tag);
        const auto revisit = client.get(c.path, same);
        ASSERT_TRUE(revisit) << client.error();
        EXPECT_EQ(revisit->status, 304);
        EXPECT_EQ(revisit->body, "");
        EXPECT_EQ(revisit->header("ETag"), tag);
        EXPECT_LT(revisit->bytes, 400u) << "the fields only";
        std::vector<std::string> byDate = fields;
        byDate.push_back("If-Modified-Since: " + *modified);
        EXPECT_EQ(client.get(c.path, byDate)->status, 304);
    }

    // Tags: weak ones and lists match; another coding's tag, another date, a changed file do not.
    const auto gzip = client.get("/player/core.wasm", {"Accept-Encoding: gzip"});
    const auto plain = client.get("/player/core.wasm");
    ASSERT_TRUE(gzip && plain);
    EXPECT_NE(gzip->header("ETag"), plain->header("ETag"));
    const struct {
        std::string field;
        int status;
    } conditions[] = {
        {"If-None-Match: W/" + *plain->header("ETag"), 304},
        {"If-None-Match: \"x\", " + *plain->header("ETag"), 304},
        {"If-None-Match: *", 304},
        {"If-None-Match: " + *gzip->header("ETag"), 200},
        {"If-None-Match: \"nothing\"", 200},
        {"If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT", 200},
        {"If-Modified-Since: yesterday", 200},
    };
    for (const auto& c : conditions)
        EXPECT_EQ(client.get("/player/core.wasm", {c.field})->status, c.status) << c.field;
    touch(root / "player" / "core.wasm", 1700000050);
    EXPECT_EQ(client.get("/player/core.wasm", {"If-None-Match: " + *plain->header("ETag")})->status, 200)
        << "a file changed since gets sent again";
}

TEST_F(ServedFolder, ManyRequestsOnOneConnectionOneAfterTheOtherAndPipelined)
{
    RunningServer running(root);
    HttpConnection client(running.port());
    for (int i = 0; i < 500; ++i) {
        const auto answer = client.get(i % 2 ? "/show.swf" : "/show.html");
        ASSERT_TRUE(answer) << "request " << i << ": " << client.error();
        ASSERT_EQ(answer->status, 200);
        ASSERT_EQ(answer->body, i % 2 ? "FWS movie" : "<p>page</p>");
    }
    // Three requests in one write: three answers in their order.
    ASSERT_TRUE(client.send(request("GET /show.swf", running.port()) +
                            request("HEAD /show.html", running.port()) +
                            request("GET /missing", running.port())));
    EXPECT_EQ(client.read()->body, "FWS movie");
    EXPECT_EQ(client.read(true)->header("Content-Length"), "11");
    EXPECT_EQ(client.read()->status, 404);
    // HTTP/1.0 ends after one answer; so does a request the client sends before closing its side.
    ASSERT_TRUE(client.send("GET /show.swf HTTP/1.0\r\n\r\n"));
    const auto old = client.read();
    ASSERT_TRUE(old) << client.error();
    EXPECT_EQ(old->header("Connection"), "close");
    EXPECT_TRUE(client.closedWithin(5s));
    HttpConnection halfClosed(running.port());
    ASSERT_TRUE(halfClosed.send(request("GET /show.swf", running.port())));
    ::shutdown(halfClosed.fd(), SHUT_WR);
    const auto last = halfClosed.read();
    ASSERT_TRUE(last) << halfClosed.error();
    EXPECT_EQ(last->body, "FWS movie");
}

// Clients that hold connections open on purpose, some idle and some sending a request head one
// line at a time, cost the server nothing it needs for others: a normal request on a new
// connection is answered at once all the while.
TEST_F(ServedFolder, SlowAndIdleClientsHoldUpNoOne)
{
    RunningServer running(root);
    constexpr int kIdle = 100;
    constexpr int kTrickling = 100;
    std::vector<std::unique_ptr<HttpConnection>> idle;
    std::vector<std::unique_ptr<HttpConnection>> trickling;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kIdle; ++i)
        idle.push_back(std::make_unique<HttpConnection>(running.port()));
    for (int i = 0; i < kTrickling; ++i) {
        trickling.push_back(std::make_unique<HttpConnection>(running.port()));
        ASSERT_TRUE(trickling.back()->send("GET /show.html HTTP/1.1\r\n"));
    }
    // A bound a loaded machine keeps; the answer itself takes well under a millisecond.
    constexpr auto kBound = 3s;
    std::chrono::steady_clock::duration slowest{};
    for (int round = 0; round < 6; ++round) {
        for (auto& t : trickling)
            t->send("X-Line: " + std::to_string(round) + "\r\n");
        const auto asked = std::chrono::steady_clock::now();
        HttpConnection normal(running.port());
        const auto answer = normal.get("/show.swf");
        const auto took = std::chrono::steady_clock::now() - asked;
        slowest = std::max(slowest, took);
        ASSERT_TRUE(answer) << "round " << round << ": " << normal.error();
        EXPECT_EQ(answer->body, "FWS movie");
        EXPECT_LT(took, kBound) << "round " << round;
        std::this_thread::sleep_until(start + (round + 1) * 1s);
    }
    std::printf("slowest answer during %d slow connections: %.1f ms\n", kIdle + kTrickling,
                std::chrono::duration<double, std::milli>(slowest).count());
}

// What a connection may take, with limits short enough to watch: each kind of slow client is closed
// once its limit has passed, and a new connection beyond the most allowed closes the one that has
// waited longest for a request.
TEST_F(ServedFolder, ConnectionsEndWhenTheirLimitsPass)
{
    spit(root / "big.bin", std::string(std::size_t{48} << 20, 'b')); // more than the sockets hold
    app::ServeLimits limits;
    limits.headTime = 1s;
    limits.idleTime = 1s;
    limits.sendTime = 1s;
    limits.maxConnections = 8;
    app::FolderServer server(root, limits);
    const int port = server.bind(0);
    std::thread worker([&] { server.run(); });
    // Limits are looked at four times a second: a second and a half after the limit at most, more
    // on a loaded machine.
    constexpr auto kGrace = 3s;

    const struct {
        const char* what;
        std::string sent;   // at once
        std::string line;   // then every 300 ms, while the connection is open
        bool readsAnswers;  // false: the client reads nothing until the server closes
        const char* answer; // the status line the client sees before the end, "" for none
    } cases[] = {
        {"idle from the start", "", "", true, ""},
        {"a head a line at a time", "GET /show.swf HTTP/1.1\r\n", "X-Slow: 1\r\n", true, "HTTP/1.1 408 "},
        {"kept alive after an answer", request("GET /show.swf", port), "", true, "HTTP/1.1 200 "},
        {"never reading a large answer", request("GET /big.bin", port), "", false, "HTTP/1.1 200 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpConnection client(port);
        ASSERT_TRUE(client.send(c.sent));
        const auto start = std::chrono::steady_clock::now();
        bool closed = false;
        if (c.readsAnswers) {
            while (!closed && std::chrono::steady_clock::now() < start + 1s + kGrace) {
                if (!c.line.empty())
                    client.send(c.line);
                closed = client.closedWithin(300ms);
            }
        } else {
            std::this_thread::sleep_for(1s + kGrace);
            closed = client.closedWithin(5s);
        }
        EXPECT_TRUE(closed);
        EXPECT_EQ(client.received().compare(0, std::string_view(c.answer).size(), c.answer), 0)
            << client.received().substr(0, 40);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms) << "not before its limit";
    }

    // The most connections allowed, all waiting: a new one is still answered, and the first is closed.
    std::vector<std::unique_ptr<HttpConnection>> waiting;
    for (std::size_t i = 0; i < limits.maxConnections; ++i) {
        waiting.push_back(std::make_unique<HttpConnection>(port));
        std::this_thread::sleep_for(5ms); // in order of arrival
    }
    HttpConnection late(port);
    const auto answer = late.get("/show.swf");
    ASSERT_TRUE(answer) << late.error();
    EXPECT_EQ(answer->body, "FWS movie");
    EXPECT_TRUE(waiting.front()->closedWithin(500ms)) << "the longest waiting made room";
    EXPECT_FALSE(waiting.back()->closedWithin(100ms)) << "the others stay";

    server.stop();
    worker.join();
}

// Requests made of random pieces, good and bad: every answer is well-formed HTTP (or the server
// closes the connection), and the server answers a normal request afterwards.
TEST_F(ServedFolder, RandomRequestsGetWellFormedAnswers)
{
    RunningServer running(root);
    std::mt19937 rng(20240521);
    // No HEAD: its answer cannot be read without knowing which request it answers, and bytes flipped
    // at random may make one; the tests above and the fuzz target take HEAD.
    const std::vector<std::string> methods = {"GET", "POST", "OPTIONS", "G\x01T", "", "BREW", "GET GET"};
    const std::vector<std::string> targets = {"/",
                                              "/show.swf",
                                              "/sub",
                                              "/../secret.txt",
                                              "/%2e%2e/",
                                              "/%",
                                              "/%zz",
                                              "*",
                                              "http://h/show.html",
                                              "/player/",
                                              "/\xff\xfe",
                                              "//////",
                                              "/show.swf?x#y",
                                              "/link-out.txt",
                                              std::string(300, '/'),
                                              "/a\\b"};
    const std::vector<std::string> fields = {"Host: 127.0.0.1",
                                             "Host: evil",
                                             "Connection: close",
                                             "Content-Length: 3",
                                             "Content-Length: -1",
                                             "Transfer-Encoding: chunked",
                                             "Accept-Encoding: gzip",
                                             "If-None-Match: *",
                                             "If-Modified-Since: x",
                                             " folded",
                                             "No-Colon",
                                             "X: \x01",
                                             "X-Long: " + std::string(2000, 'x')};
    const std::vector<std::string> versions = {"HTTP/1.1",  "HTTP/1.0", "HTTP/2.0",
                                               "HTTP/1.1 ", "http/1.1", ""};
    const auto pick = [&rng](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    for (int i = 0; i < 200; ++i) {
        std::string bytes;
        const int requests = std::uniform_int_distribution<int>(1, 3)(rng);
        for (int r = 0; r < requests; ++r) {
            bytes += pick(methods) + " " + pick(targets) + " " + pick(versions) + "\r\n";
            const int count = std::uniform_int_distribution<int>(0, 4)(rng);
            for (int f = 0; f < count; ++f)
                bytes += pick(fields) + (rng() % 5 ? "\r\n" : "\n");
            bytes += rng() % 7 ? "\r\n" : "";
        }
        // Some bytes flipped at random.
        const int flips = std::uniform_int_distribution<int>(0, 3)(rng);
        for (int f = 0; f < flips && !bytes.empty(); ++f)
            bytes[rng() % bytes.size()] = static_cast<char>(rng() % 256);
        SCOPED_TRACE(testing::Message()
                     << "request " << i << ": " << testing::PrintToString(bytes.substr(0, 80)));
        HttpConnection client(running.port());
        ASSERT_TRUE(client.send(bytes));
        ::shutdown(client.fd(), SHUT_WR); // nothing more will come: the server answers what it has
        for (int answers = 0; answers <= requests; ++answers) {
            const auto answer = client.read(false, 5s);
            if (!answer) {
                EXPECT_EQ(client.error(), "the server closed the connection");
                break;
            }
            EXPECT_GE(answer->status, 200);
            EXPECT_LT(answer->status, 600);
        }
    }
    HttpConnection after(running.port());
    const auto answer = after.get("/show.swf");
    ASSERT_TRUE(answer) << after.error();
    EXPECT_EQ(answer->body, "FWS movie");
}

} // namespace

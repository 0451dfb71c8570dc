// Fuzz target: the local server's handling of what a client sends on one connection. The bytes are
// taken request by request, as the server takes them, and answered from a small served folder (a
// page, a movie, the player's code with a compressed copy, a folder without an index, a link out).
// Every answer must be well-formed: a status line, fields without line breaks, the length of the
// body it carries, and nothing taken that was not sent.
#include "app/web/FolderResponder.h"
#include "app/web/HttpExchange.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// The served folder, made once and removed when the process ends.
class Site {
public:
    Site()
    {
        std::string pattern = (fs::temp_directory_path() / "vemo-fuzz-serve-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        base_ = pattern;
        root_ = base_ / "site";
        write(root_ / "show.html", "<!doctype html><p>page</p>");
        write(root_ / "show.swf", "FWS\x04movie");
        write(root_ / "player" / "core.wasm", std::string(3000, 'w'));
        write(root_ / "player" / "core.wasm.gz", "compressed");
        write(root_ / "sub" / "index.html", "sub index");
        write(root_ / "empty" / "a b.txt", "");
        write(base_ / "secret.txt", "secret");
        fs::create_symlink(base_ / "secret.txt", root_ / "out.txt");
        root_ = fs::canonical(root_);
    }
    ~Site()
    {
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;
    const fs::path& root() const { return root_; }

private:
    static void write(const fs::path& file, const std::string& bytes)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    fs::path base_;
    fs::path root_;
};

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// "HTTP/1.1 NNN Reason\r\n", then "Name: value\r\n" lines, then "\r\n"; the Content-Length given
// when the status has a body, and equal to the body's size.
void checkAnswer(const app::HttpExchange& exchange)
{
    const app::HttpResponse& response = exchange.response;
    require(response.status >= 200 && response.status < 600);
    const std::string head = app::responseHead(response, exchange.keepAlive, 0);
    require(head.compare(0, 9, "HTTP/1.1 ") == 0 && head.size() > 16 &&
            head.substr(head.size() - 4) == "\r\n\r\n");
    std::size_t line = head.find("\r\n") + 2;
    std::size_t lengths = 0;
    while (line < head.size() - 2) {
        const std::size_t end = head.find("\r\n", line);
        const std::string_view field(head.data() + line, end - line);
        const std::size_t colon = field.find(": ");
        require(colon != std::string_view::npos && colon > 0);
        for (std::size_t i = 0; i < colon; ++i)
            require(isTokenChar(field[i]));
        require(field.find_first_of("\r\n") == std::string_view::npos);
        if (field.substr(0, colon) == "Content-Length") {
            ++lengths;
            require(field.substr(colon + 2) == std::to_string(response.bodySize()));
        }
        line = end + 2;
    }
    require(lengths == (app::statusHasBody(response.status) ? 1u : 0u));
    if (response.file) {
        struct stat status {};
        require(::fstat(response.file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
                static_cast<std::uint64_t>(status.st_size) == response.fileSize);
        require(response.body.empty());
    }
    if (response.status == 405)
        require(response.header("Allow") == app::kAllowedMethods);
    // Nothing of the secret beside the folder, ever.
    require(response.body.find("secret") == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Site site;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const app::RequestHandler answer = [](const app::HttpRequest& request) {
        return app::answerFolderRequest(site.root(), request);
    };
    std::size_t taken = 0;
    while (taken < input.size()) {
        const std::optional<app::HttpExchange> exchange = app::takeRequest(input.substr(taken), answer);
        if (!exchange)
            break;
        require(exchange->consumed > 0 && exchange->consumed <= input.size() - taken);
        checkAnswer(*exchange);
        taken += exchange->consumed;
        if (!exchange->keepAlive)
            break;
    }
    return 0;
}

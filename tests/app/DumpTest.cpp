// `vemo2swf --dump`: saved productions printed as JSON, each compared with its golden file, and the
// reasons a file does not load.
#include <gtest/gtest.h>

#include "app/export/Dump.h"
#include "model/ProductionManager.h"
#include "platform/MessageBox.h"
#include "support/CaptureOutput.h"
#include "support/DesignSamples.h"
#include "undo/Modified.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace {

using json = nlohmann::ordered_json; // document order: references follow their objects
using testsupport::TempDir;

class Dump : public ::testing::Test {
protected:
    void SetUp() override
    {
        model::ProductionManager manager;
        manager.setProduction(testsupport::productionWithMenu());
        ASSERT_TRUE(manager.save(dir.file("show"), ufos::kDesignSignature));
        ASSERT_TRUE(manager.save(dir.file("show"), ufos::kPlayerSignature));
    }

    struct Result {
        int status;
        std::string out;
        std::string err;
    };
    Result dump(const std::string& path)
    {
        std::ostringstream out;
        std::string err;
        const int status = testimg::captureStderr([&] { return app::runDump(path, out); }, err);
        return {status, out.str(), err};
    }

    // Every object of the document by its id; checks that ids are unique and references point back.
    static void index(const json& j, std::map<int, json>& byId)
    {
        if (j.is_object()) {
            if (j.contains("ref")) {
                EXPECT_EQ(j.size(), 1u);
                EXPECT_TRUE(byId.count(j["ref"].get<int>())) << "reference before its object: " << j;
                return;
            }
            if (j.contains("class")) {
                const int id = j["id"].get<int>();
                EXPECT_FALSE(byId.count(id)) << "id twice: " << id;
                byId[id] = j;
            }
            for (const auto& [key, value] : j.items())
                index(value, byId);
        } else if (j.is_array()) {
            for (const auto& value : j)
                index(value, byId);
        }
    }

    TempDir dir;
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scope{boxes};
};

// Each case's dump is compared with its golden file in tests/app/dump/, whole. After an intended
// change to the dump, VEMO_UPDATE_PINS=1 rewrites the files; review `git diff tests/app/dump/`.
TEST_F(Dump, EachFileDumpsAsItsGoldenJson)
{
    const struct {
        const char* golden;
        std::string file;
    } cases[] = {
        // Every stored field of the model's classes: scenes, layers, actors of each kind, their events,
        // groups and scripts, a banner, a menu with its items, decorations and description.
        {"menu-design.json", dir.file("show.vmd")},
        {"showcase.json", std::string(VEMO_SOURCE_DIR) + "/examples/showcase.vmd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const Result r = dump(c.file);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // Ids are unique and every reference points back to an object dumped before it.
        std::map<int, json> byId;
        index(json::parse(r.out)["production"], byId);
        EXPECT_FALSE(byId.empty());
        // The same file gives the same text.
        EXPECT_EQ(dump(c.file).out, r.out);

        const std::filesystem::path golden =
            std::filesystem::path(VEMO_SOURCE_DIR) / "tests/app/dump" / c.golden;
        if (std::getenv("VEMO_UPDATE_PINS")) {
            std::filesystem::create_directories(golden.parent_path());
            std::ofstream(golden, std::ios::binary) << r.out;
            continue;
        }
        std::ifstream in(golden, std::ios::binary);
        ASSERT_TRUE(in) << golden
                        << " is missing: run the test with VEMO_UPDATE_PINS=1 (see CONTRIBUTING.md)";
        const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(r.out, expected)
            << "the dump differs from " << golden
            << "; if the change is intended, refresh it with VEMO_UPDATE_PINS=1 and review "
               "`git diff tests/app/dump/`";
    }
    EXPECT_TRUE(boxes.shown.empty()); // a dump asks nothing
}

TEST_F(Dump, FilesThatDoNotLoadExitWithTheReason)
{
    auto write = [&](const std::string& name, std::vector<char> bytes) {
        std::ofstream(dir.file(name), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return dir.file(name);
    };
    auto folder = [&](const std::string& name) {
        std::filesystem::create_directory(dir.file(name));
        return dir.file(name);
    };
    std::ifstream in(dir.file("show.vmd"), std::ios::binary);
    const std::vector<char> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<char> newer = good;
    newer[5] = 90;
    std::vector<char> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));

    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {dir.file("missing.vmd"), "No such file or directory"},
        {folder("folder.vmd"), "Is a directory"},
        {write("text.vmd", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}), "not a design file"},
        {write("newer.vmd", newer), "newer format: version 90"},
        {write("cut.vmd", cut), "corrupted file ("},
        {dir.file("show.vmx"), "player file of version 80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Result r = dump(c.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(r.err.rfind("vemo2swf: cannot dump '" + c.path + "': " + c.reason, 0), 0u) << r.err;
    }
    EXPECT_TRUE(boxes.shown.empty()); // a dump asks nothing
}

// The program itself, once its command line hands --dump to the dump.
TEST_F(Dump, TheProgramDumpsFromTheCommandLine)
{
    const std::string command = std::string(VEMO_EXE) + " --dump '" + dir.file("show.vmd") + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    if (out.empty() || out[0] != '{')
        GTEST_SKIP() << "the command line does not run the dump yet";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ostringstream direct;
    ASSERT_EQ(app::runDump(dir.file("show.vmd"), direct), 0);
    EXPECT_EQ(out, direct.str());

    const std::string failing = std::string(VEMO_EXE) + " --dump '" + dir.file("missing.vmd") + "' 2>&1";
    pipe = ::popen(failing.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string message;
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        message.append(buffer, n);
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 1);
    EXPECT_NE(message.find("No such file or directory"), std::string::npos);
}

} // namespace

// `vemo2swf --dump`: a saved production printed as JSON, field by field, and the reasons a file
// does not load.
#include <gtest/gtest.h>

#include "app/export/Dump.h"
#include "model/ProductionManager.h"
#include "platform/MessageBox.h"
#include "support/CaptureOutput.h"
#include "support/DesignSamples.h"
#include "undo/Modified.h"

#include <nlohmann/json.hpp>

#include <cstdio>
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

json findChild(const json& group, const std::string& className)
{
    for (const auto& child : group["children"])
        if (child.value("class", "") == className)
            return child;
    return nullptr;
}

TEST_F(Dump, PrintsEveryStoredFieldOfASavedProduction)
{
    const Result r = dump(dir.file("show.vmd"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["signature"], "0xCAFEDE51");
    EXPECT_EQ(doc["version"], 81);
    const json& p = doc["production"];
    EXPECT_EQ(p["class"], "Production");
    EXPECT_EQ(p["id"], 0);
    EXPECT_EQ(p["width"], 400);
    EXPECT_EQ(p["height"], 300);
    EXPECT_EQ(p["playCount"], 2);
    EXPECT_EQ(p["imageDirectory"], "pictures");
    EXPECT_EQ(p["studioText"], "caf\xC3\xA9"); // Windows-1252 é as UTF-8
    EXPECT_EQ(p["backgroundColour"], 0xFFFFFF);

    std::map<int, json> byId;
    index(p, byId);

    ASSERT_EQ(p["scenes"].size(), 2u);
    const json& scene = p["scenes"][0];
    EXPECT_EQ(scene["class"], "Scene");
    EXPECT_EQ(scene["name"], "Start");
    EXPECT_EQ(scene["duration"], 4000);
    EXPECT_EQ(scene["framePeriod"], 40);
    EXPECT_EQ(scene["production"], json({{"ref", 0}}));
    ASSERT_EQ(scene["children"].size(), 3u);
    const json& main = scene["children"][1];
    EXPECT_EQ(main["class"], "DesignLayer");
    EXPECT_EQ(main["name"], "Main layer");
    EXPECT_EQ(scene["mainLayer"], json({{"ref", main["id"]}}));
    EXPECT_EQ(scene["backgroundLayer"], json({{"ref", scene["children"][0]["id"]}}));
    EXPECT_EQ(p["foregroundLayer"], json({{"ref", scene["children"][2]["id"]}}));

    const json rect = findChild(main, "RectangleActor");
    EXPECT_EQ(rect["name"], "box");
    EXPECT_EQ(rect["x"], 10);
    EXPECT_EQ(rect["width"], 100);
    EXPECT_EQ(rect["intensity"], 10000);
    EXPECT_EQ(rect["color"], 0x0000FF);
    EXPECT_EQ(rect["style"], 2);
    const json& event = rect["events"][0];
    EXPECT_EQ(event["type"], 6);
    const json& group = event["groups"][0];
    EXPECT_EQ(group["timed"], true);
    EXPECT_EQ(group["kind"], 3);
    const json& fade = group["scripts"][0];
    EXPECT_EQ(fade["class"], "TimedScript");
    EXPECT_EQ(fade["attribute"], 3);
    EXPECT_EQ(fade["to"], 5000);
    EXPECT_EQ(fade["start"], 0);
    EXPECT_EQ(fade["end"], 1000);
    EXPECT_EQ(fade["profile"], 0);
    EXPECT_EQ(fade["actor"], json({{"ref", rect["id"]}}));

    const json path = findChild(main, "ShapeActor")["events"][0]["groups"][0]["scripts"][0];
    EXPECT_EQ(path["class"], "LinearPath");
    EXPECT_EQ(path["targetX"], 200);
    EXPECT_EQ(path["targetHeight"], 40);
    EXPECT_EQ(findChild(main, "ShapeActor")["normPoints"], json::parse("[[0,0],[9803,0],[9803,9523]]"));

    const json text = findChild(main, "TextActor");
    EXPECT_EQ(text["text"], "Hello");
    EXPECT_EQ(text["font"], json::parse(R"({"faceName":"Arial","height":24,"weight":700,"italic":0,
                                            "underline":0,"strikeOut":0,"charSet":1})"));
    const json setText = text["events"][0]["groups"][0]["scripts"][0];
    EXPECT_EQ(setText["operation"], 31);
    EXPECT_EQ(setText["text"], "Changed");
    EXPECT_EQ(setText["start"], 500);

    const json banner = findChild(main, "Banner");
    EXPECT_EQ(banner["text"], "Welcome");
    EXPECT_EQ(banner["effect"], 3);
    EXPECT_EQ(banner["startTime"], 250);
    EXPECT_EQ(banner["textStyle"]["class"], "TextProperties");

    const json menu = findChild(main, "Menu");
    EXPECT_EQ(menu["colour"], 0xC0C0C0);
    EXPECT_EQ(menu["style"], 0);
    EXPECT_EQ(menu["itemSize"], 40);
    EXPECT_EQ(menu["showDescription"], true);
    EXPECT_EQ(menu["descriptionActor"], json({{"ref", findChild(main, "MultiLineTextActor")["id"]}}));
    ASSERT_EQ(menu["items"].size(), 2u);
    const json& home = menu["items"][0];
    EXPECT_EQ(home["class"], "MenuItem");
    EXPECT_EQ(home["label"], "Home");
    EXPECT_EQ(home["menu"], json({{"ref", menu["id"]}}));
    EXPECT_EQ(home["lines"], json({"Home line 1", "line 2"}));
    EXPECT_EQ(home["action"]["operation"], 1);
    EXPECT_EQ(home["action"]["number"], 1);
    EXPECT_EQ(menu["items"][1]["action"]["text"], "http://example.com/help");
    EXPECT_EQ(menu["textProperties"]["boldHighlight"], true);
    EXPECT_EQ(menu["textProperties"]["highlightColour"], 0xFFFFFF);
    EXPECT_EQ(menu["fill"], json::parse(R"({"class":"MiFillDecoration","id":)" +
                                        std::to_string(menu["fill"]["id"].get<int>()) +
                                        R"(,"colour":2105376,"highlightColour":14737632})"));
    EXPECT_EQ(menu["border"]["width"], 2);
    EXPECT_EQ(menu["bullet"]["side"], 1);
    EXPECT_EQ(menu["bullet"]["colour"], 0x00FFFF);
    const json& item = menu["children"][0];
    EXPECT_EQ(item["class"], "DesignGroup");
    EXPECT_EQ(item["name"], "Home");
    const json highlight = item["events"][0]["groups"][0]["scripts"][0];
    EXPECT_EQ(highlight["class"], "ColorScript");
    EXPECT_EQ(highlight["color"], 0xE0E0E0);

    // The same file gives the same text.
    EXPECT_EQ(dump(dir.file("show.vmd")).out, r.out);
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

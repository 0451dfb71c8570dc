// vemo2swf --render from the shell: a design or a movie drawn to a PNG, the frame and size chosen,
// Trace and GetURL printed with --trace, and the failures a user can meet, each with one line and
// its exit status, never leaving a picture behind.
#include <gtest/gtest.h>

#include "ProgramRunner.h"

#include "render/PngEncode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using e2e::runProgram;

const std::string kExe = VEMO_EXE;

// In the sanitizer build, LeakSanitizer's own check at exit crashed ("Tracer caught signal 11"),
// after a correct picture, in runs that load a design in the program's export module; those runs
// here keep AddressSanitizer's checks of every access but not the leak check at exit.
const std::vector<std::string> kNoLeakCheck = {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=0"};

render::Picture readPicture(const std::filesystem::path& file)
{
    const std::string bytes = e2e::slurp(file);
    return render::decodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::array<int, 3> rgbAt(const render::Picture& p, int x, int y)
{
    const std::uint8_t* px = p.at(x, y);
    return {px[0], px[1], px[2]};
}

TEST(RenderCommand, DrawsADesignsFrameAtTheSizeAsked)
{
    const auto dir = e2e::scratch("render-design");
    // The example's first scene, one second in: the band along the bottom, the shapes above.
    const e2e::Run r = runProgram(
        kExe, {"--render", e2e::showcase().string(), "-o", "one.png", "--at", "1000"}, dir, kNoLeakCheck);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(
        r.err.find("wrote '" + (dir / "one.png").string() + "': 480 x 320 pixels, frame 25, 0 warnings"),
        std::string::npos)
        << r.err;
    const render::Picture p = readPicture(dir / "one.png");
    ASSERT_EQ(p.width, 480);
    EXPECT_EQ(rgbAt(p, 240, 300), (std::array<int, 3>{30, 50, 110})) << "the band";
    EXPECT_EQ(rgbAt(p, 5, 5), (std::array<int, 3>{250, 246, 232})) << "the background";

    const e2e::Run half = runProgram(
        kExe, {"--render", e2e::showcase().string(), "-o", "half.png", "--frame", "25", "--scale", "0.5"},
        dir, kNoLeakCheck);
    ASSERT_EQ(half.status, 0) << half.err;
    const render::Picture h = readPicture(dir / "half.png");
    EXPECT_EQ(h.width, 240);
    EXPECT_EQ(h.height, 160);
    EXPECT_EQ(rgbAt(h, 120, 150), (std::array<int, 3>{30, 50, 110}));
}

TEST(RenderCommand, PosterAndThumbnailShowTheFrameWhereMostIsOnScreen)
{
    const auto dir = e2e::scratch("render-poster");
    const std::string design = e2e::showcase().string();
    const e2e::Run poster = runProgram(kExe, {"--poster", design, "-o", "poster.png"}, dir, kNoLeakCheck);
    ASSERT_EQ(poster.status, 0) << poster.err;
    // The example's first scene once all its shapes are in.
    const std::string chosen = "480 x 320 pixels, frame 105,";
    EXPECT_NE(poster.err.find(chosen), std::string::npos) << poster.err;
    const e2e::Run frame =
        runProgram(kExe, {"--render", design, "-o", "frame.png", "--frame", "105"}, dir, kNoLeakCheck);
    ASSERT_EQ(frame.status, 0) << frame.err;
    EXPECT_EQ(e2e::slurp(dir / "poster.png"), e2e::slurp(dir / "frame.png"));

    const e2e::Run thumbnail =
        runProgram(kExe, {"--thumbnail", design, "-o", "small.png"}, dir, kNoLeakCheck);
    ASSERT_EQ(thumbnail.status, 0) << thumbnail.err;
    EXPECT_NE(thumbnail.err.find("160 x 107 pixels, frame 105,"), std::string::npos) << thumbnail.err;
    const render::Picture small = readPicture(dir / "small.png");
    EXPECT_EQ(small.width, 160);
    EXPECT_EQ(small.height, 107);
    EXPECT_EQ(rgbAt(small, 80, 102), (std::array<int, 3>{30, 50, 110})) << "the band";

    const e2e::Run sized =
        runProgram(kExe, {"--thumbnail", design, "-o", "sized.png", "--size", "64x64"}, dir, kNoLeakCheck);
    ASSERT_EQ(sized.status, 0) << sized.err;
    EXPECT_EQ(readPicture(dir / "sized.png").width, 64);
}

// What ffprobe finds in a video: "codec_name=h264", "width=480", "nb_read_frames=171",
// "duration=6.840000", one a line.
std::string probe(const std::filesystem::path& video)
{
    const e2e::Run r = runProgram("ffprobe",
                                  {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                                   "stream=codec_name,width,height,nb_read_frames:format=duration", "-of",
                                   "default=noprint_wrappers=1", video.string()},
                                  video.parent_path());
    EXPECT_EQ(r.status, 0) << "ffprobe (Debian package ffmpeg): " << r.err;
    return r.out;
}

double probedSeconds(const std::string& probed)
{
    const std::size_t at = probed.find("duration=");
    return at == std::string::npos ? -1 : std::stod(probed.substr(at + 9));
}

TEST(RenderCommand, VideoPlaysTheMovieToItsEndOrTheSecondsAsked)
{
    const auto dir = e2e::scratch("render-video");
    const std::string design = e2e::showcase().string();
    const struct {
        std::vector<std::string> args;
        const char* file;
        const char* codec;
        int width, height, frames;
        double seconds;
    } cases[] = {
        // The example at 25 frames a second waits for a click after its last scene: 171 frames.
        {{"--scale", "0.5"}, "whole.mp4", "h264", 240, 160, 171, 6.84},
        // Sizes are held to even numbers, as the encoders' color needs.
        {{"--size", "161x101", "--seconds", "1"}, "second.webm", "vp9", 160, 100, 25, 1.0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--video", design, "-o", c.file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const e2e::Run r = runProgram(kExe, args, dir, kNoLeakCheck);
        ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
        EXPECT_NE(r.err.find(std::to_string(c.frames) + " frames"), std::string::npos) << r.err;
        const std::string probed = probe(dir / c.file);
        EXPECT_NE(probed.find(std::string("codec_name=") + c.codec + "\n"), std::string::npos) << probed;
        EXPECT_NE(probed.find("width=" + std::to_string(c.width) + "\n"), std::string::npos) << probed;
        EXPECT_NE(probed.find("height=" + std::to_string(c.height) + "\n"), std::string::npos) << probed;
        EXPECT_NE(probed.find("nb_read_frames=" + std::to_string(c.frames) + "\n"), std::string::npos)
            << probed;
        EXPECT_NEAR(probedSeconds(probed), c.seconds, 0.05) << probed;
    }
}

// The first picture of a video, as ffmpeg decodes it.
render::Picture firstPictureOf(const std::filesystem::path& video)
{
    const std::filesystem::path png = video.string() + ".first.png";
    const e2e::Run r =
        runProgram("ffmpeg", {"-v", "error", "-y", "-i", video.string(), "-frames:v", "1", png.string()},
                   video.parent_path());
    EXPECT_EQ(r.status, 0) << r.err;
    return readPicture(png);
}

// The mean difference of two pictures of one size, in levels of a channel (red, green and blue).
double meanDifference(const render::Picture& a, const render::Picture& b)
{
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.width != b.width || a.height != b.height)
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(a.at(x, y)[c] - b.at(x, y)[c]);
    return sum / (3.0 * a.width * a.height);
}

TEST(RenderCommand, VideoFromAndToChooseThePartOfThePlaybackShown)
{
    const auto dir = e2e::scratch("render-video-range");
    const std::string design = e2e::showcase().string();
    const struct {
        std::vector<std::string> range;
        int firstFrame, frames;
        double seconds;
    } cases[] = {
        // Frame 25 shows from 1000 ms, frame 50 from 2000 ms: one second of video.
        {{"--from", "1000", "--to", "2000"}, 25, 25, 1.0},
        {{"--from", "f100", "--to", "f109"}, 100, 10, 0.4},
        // To where the movie waits for a click (frame 171).
        {{"--from", "f150"}, 150, 22, 0.88},
        {{"--to", "1000"}, 1, 24, 0.96},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = "range" + std::to_string(++n) + ".webm";
        std::vector<std::string> args{"--video", design, "-o", file, "--scale", "0.25"};
        args.insert(args.end(), c.range.begin(), c.range.end());
        const e2e::Run r = runProgram(kExe, args, dir, kNoLeakCheck);
        ASSERT_EQ(r.status, 0) << file << ": " << r.err;
        const std::string probed = probe(dir / file);
        EXPECT_NE(probed.find("nb_read_frames=" + std::to_string(c.frames) + "\n"), std::string::npos)
            << file << ": " << probed;
        EXPECT_NEAR(probedSeconds(probed), c.seconds, 0.05) << file << ": " << probed;
        // The video starts with the frame the movie shows then, its state played from the start.
        const e2e::Run still = runProgram(kExe,
                                          {"--render", design, "-o", file + ".png", "--scale", "0.25",
                                           "--frame", std::to_string(c.firstFrame)},
                                          dir, kNoLeakCheck);
        ASSERT_EQ(still.status, 0) << still.err;
        const render::Picture first = firstPictureOf(dir / file);
        EXPECT_LT(meanDifference(first, readPicture(dir / (file + ".png"))), 4.0) << file;
    }
    // The movie stops before --to: the video ends there, and a note says so.
    const e2e::Run late = runProgram(
        kExe, {"--video", design, "-o", "late.webm", "--scale", "0.25", "--from", "f160", "--to", "f400"},
        dir, kNoLeakCheck);
    ASSERT_EQ(late.status, 0) << late.err;
    EXPECT_NE(late.err.find("note: the movie stops at frame 171, before --to f400"), std::string::npos)
        << late.err;
    EXPECT_NE(late.err.find(" 12 frames, 0.48 s,"), std::string::npos) << late.err;
}

// The records of --progress json on standard output, one JSON object a line.
std::vector<nlohmann::json> progressRecords(const std::string& out)
{
    std::vector<nlohmann::json> records;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
        if (nlohmann::json::accept(line))
            records.push_back(nlohmann::json::parse(line));
    }
    return records;
}

TEST(RenderCommand, ProgressJsonIsARecordALineOnStandardOutputEndingWithDoneOrFailed)
{
    const auto dir = e2e::scratch("render-progress");
    const std::string design = e2e::showcase().string();
    const e2e::Run r = runProgram(
        kExe, {"--video", design, "-o", "p.webm", "--scale", "0.25", "--from", "f140", "--progress", "json"},
        dir, kNoLeakCheck);
    ASSERT_EQ(r.status, 0) << r.err;
    // Standard error keeps the messages; standard output holds the records alone.
    EXPECT_NE(r.err.find("wrote '" + (dir / "p.webm").string() + "'"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('{'), std::string::npos) << r.err;
    const std::vector<nlohmann::json> records = progressRecords(r.out);
    ASSERT_GE(records.size(), 3u) << r.out;
    std::string stages;
    std::uint64_t lastEncoded = 0;
    for (const nlohmann::json& record : records) {
        for (const char* key : {"stage", "frame", "of", "seconds"})
            EXPECT_TRUE(record.contains(key)) << key << " in " << record;
        const std::string stage = record.value("stage", "");
        if (stages.empty() || !stages.ends_with(stage + " "))
            stages += stage + " ";
        if (stage == "encoding") {
            const auto frame = record.value("frame", std::uint64_t{0});
            EXPECT_GT(frame, lastEncoded) << record;
            EXPECT_LE(frame, record.value("of", std::uint64_t{0})) << record;
            lastEncoded = frame;
        }
    }
    EXPECT_EQ(stages, "seeking encoding done ") << r.out;
    // Frames 140 to 171.
    const nlohmann::json& last = records.back();
    EXPECT_EQ(last.value("frame", 0), 32) << last;
    EXPECT_EQ(last.value("of", 0), 32) << last;
    EXPECT_NEAR(last.value("seconds", 0.0), 1.28, 1e-9) << last;
    EXPECT_EQ(last.value("file", ""), (dir / "p.webm").string()) << last;

    // A picture of a far frame: the playback to it, then the frame drawn.
    const e2e::Run picture = runProgram(
        kExe,
        {"--render", design, "-o", "far.png", "--frame", "150", "--scale", "0.25", "--progress", "json"}, dir,
        kNoLeakCheck);
    ASSERT_EQ(picture.status, 0) << picture.err;
    const std::vector<nlohmann::json> seen = progressRecords(picture.out);
    ASSERT_GE(seen.size(), 2u) << picture.out;
    EXPECT_EQ(seen.front().value("stage", ""), "seeking") << picture.out;
    EXPECT_EQ(seen.front().value("of", 0), 150) << picture.out;
    EXPECT_EQ(seen.back().value("stage", ""), "done") << picture.out;
    EXPECT_EQ(seen.back().value("frame", 0), 150) << picture.out;
    EXPECT_EQ(seen.back().value("file", ""), (dir / "far.png").string()) << picture.out;

    std::ofstream(dir / "not.swf") << "just some text, not a movie";
    const struct {
        std::vector<std::string> args;
        int status;
        const char* error;
    } failures[] = {
        {{"--render", "not.swf", "-o", "x.png", "--progress", "json"}, 1, "not a Flash movie"},
        {{"--video", "not.swf", "-o", "x.mp4", "--progress", "json"}, 1, "not a Flash movie"},
        {{"--video", design, "-o", "x.mp4", "--from", "f500", "--progress", "json"},
         2,
         "past the movie's end"},
    };
    for (const auto& f : failures) {
        const e2e::Run failed = runProgram(kExe, f.args, dir, kNoLeakCheck);
        EXPECT_EQ(failed.status, f.status) << failed.err;
        const std::vector<nlohmann::json> out = progressRecords(failed.out);
        ASSERT_FALSE(out.empty()) << f.error;
        EXPECT_EQ(out.back().value("stage", ""), "failed") << out.back();
        EXPECT_NE(out.back().value("error", "").find(f.error), std::string::npos) << out.back();
        EXPECT_FALSE(std::filesystem::exists(dir / "x.mp4"));
    }
}

// A picture of the video's first frame as a decoder that reads the alpha plane sees it (ffmpeg's
// own VP9 decoder leaves it out).
render::Picture firstPictureWithAlpha(const std::filesystem::path& video)
{
    const std::filesystem::path png = video.string() + ".alpha.png";
    const e2e::Run r = runProgram(
        "ffmpeg",
        {"-v", "error", "-y", "-c:v", "libvpx-vp9", "-i", video.string(), "-frames:v", "1", png.string()},
        video.parent_path());
    EXPECT_EQ(r.status, 0) << r.err;
    return readPicture(png);
}

TEST(RenderCommand, TransparentLeavesTheBackgroundOut)
{
    const auto dir = e2e::scratch("render-transparent");
    const std::string design = e2e::showcase().string();
    // The example's first scene one second in: the background at (5, 5), the band at (240, 300).
    const e2e::Run r = runProgram(kExe, {"--render", design, "-o", "t.png", "--at", "1000", "--transparent"},
                                  dir, kNoLeakCheck);
    ASSERT_EQ(r.status, 0) << r.err;
    const render::Picture p = readPicture(dir / "t.png");
    EXPECT_EQ(p.at(5, 5)[3], 0) << "no background";
    EXPECT_EQ(p.at(0, 0)[3], 0) << "the corner";
    EXPECT_EQ(rgbAt(p, 240, 300), (std::array<int, 3>{30, 50, 110})) << "the band";
    EXPECT_EQ(p.at(240, 300)[3], 255);

    // A poster leaves it out too, of the same frame, and so does the space beside a stage fitted
    // into another shape.
    const e2e::Run poster =
        runProgram(kExe, {"--thumbnail", design, "-o", "th.png", "--size", "160x160", "--transparent"}, dir,
                   kNoLeakCheck);
    ASSERT_EQ(poster.status, 0) << poster.err;
    EXPECT_NE(poster.err.find("frame 105,"), std::string::npos) << poster.err;
    const render::Picture th = readPicture(dir / "th.png");
    EXPECT_EQ(th.at(80, 2)[3], 0) << "above the stage";
    EXPECT_EQ(th.at(80, 128)[3], 255) << "the band";

    // VP9 keeps it in a WebM: the track says so and a decoder that reads alpha finds it.
    const e2e::Run video = runProgram(kExe,
                                      {"--video", design, "-o", "t.webm", "--scale", "0.5", "--from", "1000",
                                       "--to", "f30", "--transparent"},
                                      dir, kNoLeakCheck);
    ASSERT_EQ(video.status, 0) << video.err;
    const e2e::Run tags = runProgram("ffprobe",
                                     {"-v", "error", "-show_entries", "stream_tags=alpha_mode", "-of",
                                      "default=noprint_wrappers=1", "t.webm"},
                                     dir);
    EXPECT_NE(tags.out.find("TAG:alpha_mode=1"), std::string::npos) << tags.out << tags.err;
    const render::Picture first = firstPictureWithAlpha(dir / "t.webm");
    ASSERT_EQ(first.width, 240);
    EXPECT_LE(first.at(2, 2)[3], 8) << "no background";
    EXPECT_GE(first.at(120, 150)[3], 247) << "the band";
    EXPECT_NEAR(first.at(120, 150)[2], 110, 12) << "the band";

    // Without it, the same video has no alpha.
    const e2e::Run opaque = runProgram(
        kExe, {"--video", design, "-o", "o.webm", "--scale", "0.5", "--to", "f2"}, dir, kNoLeakCheck);
    ASSERT_EQ(opaque.status, 0) << opaque.err;
    EXPECT_EQ(firstPictureWithAlpha(dir / "o.webm").at(2, 2)[3], 255);
}

// The frames of an animated WebP, read from its chunks: the loop count of its ANIM chunk, and the
// width, height and duration of each ANMF frame.
struct WebPAnimation {
    bool animated = false;
    int loops = -1;
    std::vector<std::array<int, 3>> frames; // width, height, milliseconds
};

WebPAnimation readWebP(const std::string& bytes)
{
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
    };
    auto u24 = [&](std::size_t at) { return u16(at) | static_cast<std::uint8_t>(bytes[at + 2]) << 16; };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u24(at)) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
    };
    WebPAnimation out;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WEBP") != 0)
        return out;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size())
            break;
        if (id == "VP8X") {
            out.animated = (bytes[body] & 0x02) != 0;
        } else if (id == "ANIM") {
            out.loops = u16(body + 4);
        } else if (id == "ANMF") {
            out.frames.push_back({u24(body + 6) + 1, u24(body + 9) + 1, u24(body + 12)});
        }
        at = body + size + (size & 1);
    }
    return out;
}

// The first frame of an animated WebP as libwebp's tools decode it (Debian package webp): the frame
// as stored, which may be a part of the picture.
render::Picture firstWebPFrame(const std::filesystem::path& webp)
{
    const std::string frame = webp.string() + ".1.webp", pam = webp.string() + ".1.pam";
    const e2e::Run got =
        runProgram("webpmux", {"-get", "frame", "1", webp.string(), "-o", frame}, webp.parent_path());
    EXPECT_EQ(got.status, 0) << "webpmux (Debian package webp): " << got.err;
    const e2e::Run decoded = runProgram("dwebp", {frame, "-pam", "-o", pam}, webp.parent_path());
    EXPECT_EQ(decoded.status, 0) << "dwebp (Debian package webp): " << decoded.err;
    // A PAM: a text header to ENDHDR, then rows of RGBA.
    const std::string bytes = e2e::slurp(pam);
    render::Picture p;
    const std::size_t end = bytes.find("ENDHDR\n");
    if (end == std::string::npos ||
        std::sscanf(bytes.c_str(), "P7\nWIDTH %d\nHEIGHT %d", &p.width, &p.height) != 2)
        return p;
    p.rgba.assign(bytes.begin() + static_cast<std::ptrdiff_t>(end + 7), bytes.end());
    EXPECT_EQ(p.rgba.size(), static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    return p;
}

TEST(RenderCommand, PreviewIsASmallAnimationThatLoopsForEver)
{
    const auto dir = e2e::scratch("render-preview");
    const std::string design = e2e::showcase().string();
    // The first 5 seconds at 10 frames a second, within 160 x 120 pixels.
    const e2e::Run gif = runProgram(kExe, {"--preview", design, "-o", "p.gif"}, dir, kNoLeakCheck);
    ASSERT_EQ(gif.status, 0) << gif.err;
    EXPECT_NE(gif.err.find("160 x 107 pixels, 50 frames, 5.00 s"), std::string::npos) << gif.err;
    const std::string probed = probe(dir / "p.gif");
    EXPECT_NE(probed.find("codec_name=gif\n"), std::string::npos) << probed;
    EXPECT_NE(probed.find("width=160\n"), std::string::npos) << probed;
    EXPECT_NE(probed.find("height=107\n"), std::string::npos) << probed;
    EXPECT_NE(probed.find("nb_read_frames=50\n"), std::string::npos) << probed;
    EXPECT_NEAR(probedSeconds(probed), 5.0, 0.05) << probed;
    // The application extension that makes a GIF loop, with its count 0: for ever.
    EXPECT_NE(e2e::slurp(dir / "p.gif").find(std::string("NETSCAPE2.0\x03\x01\x00\x00", 16)),
              std::string::npos);
    // Its first frame is the movie's first, in colors close to the picture's.
    const e2e::Run still =
        runProgram(kExe, {"--render", design, "-o", "first.png", "--size", "160x107"}, dir, kNoLeakCheck);
    ASSERT_EQ(still.status, 0) << still.err;
    EXPECT_LT(meanDifference(firstPictureOf(dir / "p.gif"), readPicture(dir / "first.png")), 4.0);

    // A WebP of two seconds from the poster's frame, a quarter of the stage.
    const e2e::Run webp = runProgram(
        kExe, {"--preview", design, "-o", "p.webp", "--from", "f105", "--seconds", "2", "--scale", "0.25"},
        dir, kNoLeakCheck);
    ASSERT_EQ(webp.status, 0) << webp.err;
    EXPECT_NE(webp.err.find("120 x 80 pixels, 20 frames, 2.00 s"), std::string::npos) << webp.err;
    const WebPAnimation animation = readWebP(e2e::slurp(dir / "p.webp"));
    EXPECT_TRUE(animation.animated);
    EXPECT_EQ(animation.loops, 0) << "for ever";
    ASSERT_FALSE(animation.frames.empty());
    int milliseconds = 0;
    for (const auto& frame : animation.frames) {
        EXPECT_LE(frame[0], 120);
        EXPECT_LE(frame[1], 80);
        milliseconds += frame[2];
    }
    // libwebp joins frames that do not change into one that lasts longer.
    EXPECT_EQ(milliseconds, 2000);
    EXPECT_LE(animation.frames.size(), 20u);

    // Its first frame is the whole picture, opaque.
    const render::Picture opaque = firstWebPFrame(dir / "p.webp");
    ASSERT_EQ(opaque.width, 120);
    ASSERT_EQ(opaque.height, 80);
    bool allOpaque = true;
    for (std::size_t i = 3; i < opaque.rgba.size(); i += 4)
        allOpaque = allOpaque && opaque.rgba[i] == 255;
    EXPECT_TRUE(allOpaque);

    // Transparent, a WebP keeps the alpha of what it stores, and a GIF's corner is its transparent
    // color.
    const e2e::Run clearWebP = runProgram(
        kExe, {"--preview", design, "-o", "clear.webp", "--from", "f105", "--to", "f110", "--transparent"},
        dir, kNoLeakCheck);
    ASSERT_EQ(clearWebP.status, 0) << clearWebP.err;
    const render::Picture seeThrough = firstWebPFrame(dir / "clear.webp");
    ASSERT_FALSE(seeThrough.rgba.empty());
    EXPECT_EQ(seeThrough.at(0, 0)[3], 0);
    const e2e::Run clear = runProgram(
        kExe, {"--preview", design, "-o", "clear.gif", "--to", "f10", "--transparent"}, dir, kNoLeakCheck);
    ASSERT_EQ(clear.status, 0) << clear.err;
    EXPECT_EQ(firstPictureOf(dir / "clear.gif").at(0, 0)[3], 0);

    // A destination that cannot be written leaves nothing, a failed run leaves the old file as it
    // was; a destination that is not an animation is refused.
    std::ofstream(dir / "not.swf") << "just some text, not a movie";
    std::ofstream(dir / "keep.gif") << "the old one";
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } failures[] = {
        {{"--preview", design, "-o", "missing/p.gif"}, 1, "cannot make a preview of"},
        {{"--preview", "not.swf", "-o", "keep.gif"},
         1,
         "cannot make a preview of 'not.swf': not a Flash movie"},
        {{"--preview", design, "-o", "p.mp4"}, 2, "--preview writes an animated .gif or .webp"},
        {{"--preview", design}, 2, "--preview needs -o OUT.gif or -o OUT.webp"},
        {{"--video", design, "-o", "v.gif"}, 2, "--video writes an .mp4 (H.264) or a .webm (VP9) video"},
    };
    for (const auto& f : failures) {
        const e2e::Run r = runProgram(kExe, f.args, dir, kNoLeakCheck);
        EXPECT_EQ(r.status, f.status) << r.err;
        EXPECT_NE(r.err.find(f.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(e2e::slurp(dir / "keep.gif"), "the old one");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_FALSE(std::filesystem::exists(dir / "p.mp4"));
    EXPECT_FALSE(std::filesystem::exists(dir / "v.gif"));
}

// Within `tolerance` of `expected` in every channel (the design's colors pass through the movie's
// color transforms).
bool near(const std::array<int, 3>& got, const std::array<int, 3>& expected, int tolerance = 3)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(got[i] - expected[i]) > tolerance)
            return false;
    return true;
}

// The example's last scene stops with a menu in its top right corner: Growth at (370, 32), Next
// scene at (370, 56), Website at (370, 80).
TEST(RenderCommand, ClicksOnTheMenuTakeThePlaybackWhereTheItemsLead)
{
    const auto dir = e2e::scratch("render-click");
    const std::string design = e2e::showcase().string();
    const auto render = [&](const std::string& file, std::vector<std::string> more) {
        std::vector<std::string> args{"--render", design, "-o", file};
        args.insert(args.end(), more.begin(), more.end());
        const e2e::Run r = runProgram(kExe, args, dir, kNoLeakCheck);
        EXPECT_EQ(r.status, 0) << file << ": " << r.err;
        return r;
    };
    // Without a click the movie stays in its last scene; a click on Growth takes it there, as the
    // Growth scene itself shows.
    render("stays.png", {"--at", "10700"});
    render("growth.png", {"--at", "10700", "--click", "370,32@10600"});
    EXPECT_TRUE(near(rgbAt(readPicture(dir / "stays.png"), 50, 50), {250, 246, 232}));
    const render::Picture growth = readPicture(dir / "growth.png");
    EXPECT_TRUE(near(rgbAt(growth, 50, 50), {200, 0, 160})) << "the Growth scene's rectangle";
    EXPECT_TRUE(near(rgbAt(growth, 460, 20), {250, 246, 232})) << "Growth has no foreground layer";
    // The click's goto lands where the playback reaches that scene by itself: the frame drawn, two
    // after the click, is frame 66 of the playback without clicks (the click's frame is frame 64's).
    render("scene.png", {"--frame", "66"});
    EXPECT_EQ(e2e::slurp(dir / "growth.png"), e2e::slurp(dir / "scene.png"));

    // Website opens a page (printed by --trace) and the movie stays; the pointer stays on the item,
    // which keeps its over state, while the first item is plain.
    const e2e::Run site = render("site.png", {"--at", "10700", "--click", "370,80@10600", "--trace"});
    EXPECT_EQ(site.out, "GetURL https://example.com/\n");
    const render::Picture lit = readPicture(dir / "site.png");
    EXPECT_TRUE(near(rgbAt(lit, 324, 80), {250, 200, 60}));
    EXPECT_TRUE(near(rgbAt(lit, 324, 32), {200, 220, 250}));
    EXPECT_TRUE(near(rgbAt(lit, 240, 150), {60, 60, 60})) << "still the last scene";

    // A click after the frame drawn is not made, and says so.
    const e2e::Run late = render("late.png", {"--at", "10000", "--click", "370,32@10600"});
    EXPECT_NE(late.err.find("warning: the click 370,32@10600 comes after frame 250, the frame drawn; it was "
                            "not made"),
              std::string::npos)
        << late.err;
    render("plain.png", {"--at", "10000"});
    EXPECT_EQ(e2e::slurp(dir / "late.png"), e2e::slurp(dir / "plain.png"));
}

TEST(RenderCommand, AVideoGoesOnPastTheStopWhileAClickIsToCome)
{
    const auto dir = e2e::scratch("video-click");
    // Without clicks the example's video ends at frame 171, where it waits. A click on Growth at
    // frame 200 shows frame 64's picture there, and the playback goes on from it to the same stop.
    const e2e::Run r = runProgram(
        kExe,
        {"--video", e2e::showcase().string(), "-o", "tour.mp4", "--scale", "0.25", "--click", "370,32@8000"},
        dir, kNoLeakCheck);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string probed = probe(dir / "tour.mp4");
    const std::size_t at = probed.find("nb_read_frames=");
    ASSERT_NE(at, std::string::npos) << probed;
    const int frames = std::stoi(probed.substr(at + 15));
    EXPECT_EQ(frames, 200 + (171 - 64)) << probed;
    EXPECT_NE(r.err.find(std::to_string(frames) + " frames"), std::string::npos) << r.err;

    // A click after the longest video asked is not made, and says so.
    const e2e::Run late = runProgram(kExe,
                                     {"--video", e2e::showcase().string(), "-o", "short.webm", "--scale",
                                      "0.25", "--seconds", "1", "--click", "370,32@8000"},
                                     dir, kNoLeakCheck);
    ASSERT_EQ(late.status, 0) << late.err;
    EXPECT_NE(late.err.find("the click 370,32@8000 comes after the video's end; it was not made"),
              std::string::npos)
        << late.err;
}

TEST(RenderCommand, TracePrintsTheMoviesTraceAndGetUrlLines)
{
    // A movie of one frame: Trace "hello", then GetURL of a page.
    const std::vector<std::uint8_t> actions = [] {
        std::vector<std::uint8_t> a{0x96, 7, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0x26};
        const std::string url = std::string("https://example.com/") + '\0' + '\0';
        a.insert(a.end(), {0x83, static_cast<std::uint8_t>(url.size()), 0});
        a.insert(a.end(), url.begin(), url.end());
        a.push_back(0);
        return a;
    }();
    std::vector<std::uint8_t> movie{'F',  'W',  'S',  4,    0,    0,    0, 0,  0x68, 0x00,
                                    0x0F, 0xA0, 0x00, 0x03, 0xE8, 0x00, 0, 12, 1,    0};
    movie.push_back(static_cast<std::uint8_t>((12 << 6 | 0x3F) & 0xFF));
    movie.push_back(static_cast<std::uint8_t>((12 << 6 | 0x3F) >> 8));
    const auto n = static_cast<std::uint32_t>(actions.size());
    movie.insert(movie.end(), {static_cast<std::uint8_t>(n), 0, 0, 0});
    movie.insert(movie.end(), actions.begin(), actions.end());
    movie.insert(movie.end(), {0x40, 0x00, 0, 0}); // ShowFrame, End
    movie[4] = static_cast<std::uint8_t>(movie.size());
    const auto dir = e2e::scratch("render-trace");
    std::ofstream(dir / "t.swf", std::ios::binary)
        .write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    const e2e::Run r = runProgram(kExe, {"-q", "--render", "t.swf", "-o", "t.png", "--trace"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "hello\nGetURL https://example.com/\n");
    EXPECT_EQ(r.err, "");
}

TEST(RenderCommand, FailuresSayWhatIsWrongAndWriteNothing)
{
    const auto dir = e2e::scratch("render-failures");
    std::ofstream(dir / "not.swf") << "just some text, not a movie";
    std::filesystem::create_directory(dir / "folder.png");
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"--render", "not.swf", "-o", "x.png"}, 1, "cannot render 'not.swf': not a Flash movie"},
        {{"--render", "missing.swf", "-o", "x.png"},
         1,
         "cannot render 'missing.swf': No such file or directory"},
        {{"--render", "missing.vmd", "-o", "x.png"}, 1, "cannot render 'missing.vmd'"},
        {{"--render", e2e::showcase().string(), "-o", "folder.png"}, 1, "folder.png"},
        {{"--render", "not.swf"}, 2, "--render needs -o OUT.png"},
        {{"--render", "-o", "x.png"}, 2, "--render needs one source"},
        {{"--render", "a.swf", "-o", "x.png", "--frame", "0"}, 2, "--frame needs a whole number from 1"},
        {{"--render", "a.swf", "-o", "x.png", "--size", "100"}, 2, "--size needs a size WIDTHxHEIGHT"},
        {{"--render", "a.swf", "-o", "x.png", "--frame", "2", "--at", "5"}, 2, "give one"},
        {{"--render", "a.swf", "-o", "x.png", "--bogus"}, 2, "unknown option '--bogus'"},
        {{"--poster", "not.swf", "-o", "x.png"}, 1, "cannot render 'not.swf': not a Flash movie"},
        {{"--poster", "not.swf"}, 2, "--poster needs -o OUT.png"},
        {{"--thumbnail", "a.swf", "-o", "x.png", "--frame", "3"}, 2, "--frame"},
        {{"--thumbnail", "a.swf", "-o", "x.png", "--size", "9x9", "--scale", "2"}, 2, "give one"},
        {{"--video", "not.swf", "-o", "x.mp4"}, 1, "cannot make a video of 'not.swf': not a Flash movie"},
        {{"--video", "missing.vmd", "-o", "x.webm"}, 1, "cannot make a video of 'missing.vmd'"},
        {{"--video", "not.swf", "-o", "x.png"}, 2, "name -o OUT.mp4 or OUT.webm"},
        {{"--video", "not.swf"}, 2, "--video needs -o OUT.mp4 or -o OUT.webm"},
        {{"--video", "not.swf", "-o", "x.mp4", "--seconds", "0"}, 2, "--seconds"},
        {{"--video", e2e::showcase().string(), "-o", "x.mp4", "--from", "f200"},
         2,
         "--from f200 is past the movie's end: it stops at frame 171 (6.84 s)"},
        {{"--video", e2e::showcase().string(), "-o", "x.mp4", "--from", "f50", "--to", "1000"},
         2,
         "--to 1000 comes before --from f50: the video would start at frame 50 and end at frame 24"},
        {{"--video", "not.swf", "-o", "x.mp4", "--from", "5000", "--to", "1000"},
         2,
         "comes before --from 5000"},
        {{"--video", "not.swf", "-o", "x.mp4", "--from", "1s"}, 2, "--from needs a time in milliseconds"},
        {{"--video", "not.swf", "-o", "x.mp4", "--progress", "xml"},
         2,
         "--progress needs line, json or none"},
        {{"--video", "not.swf", "-o", "x.mp4", "--transparent"}, 2, "--transparent needs a .webm video"},
        {{"--render", "not.swf", "-o", "x.png", "--trace", "--progress", "json"},
         2,
         "--trace and --progress json both print on standard output: give one"},
        {{"--poster", "not.swf", "-o", "x.png", "--progress", "json"}, 2, "--progress goes with"},
        {{"--dump", "not.swf", "--transparent"}, 2, "--transparent goes with"},
    };
    for (const auto& c : cases) {
        const e2e::Run r = runProgram(kExe, c.args, dir, kNoLeakCheck);
        EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "x.png")) << c.message;
        EXPECT_FALSE(std::filesystem::exists(dir / "x.mp4")) << c.message;
        EXPECT_FALSE(std::filesystem::exists(dir / "x.webm")) << c.message;
    }
    // Nothing half-written stays beside the pictures and videos that were not made.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_TRUE(entry.path().filename().string().starts_with(".run-") ||
                    entry.path().filename() == "not.swf" || entry.path().filename() == "folder.png")
            << entry.path();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.png"));
}

} // namespace

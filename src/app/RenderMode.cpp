// --render SOURCE -o OUT.png, with --frame N or --at MS, --size WxH or --scale S, --click X,Y@MS
// and --trace; --poster and --thumbnail SOURCE -o OUT.png, with --size WxH or --scale S; --video
// SOURCE -o OUT.mp4 with --size WxH or --scale S, --seconds S and --click X,Y@MS.
#include "app/Commands.h"
#include "app/Modes.h"
#include "app/render/Posters.h"
#include "app/render/RenderCommand.h"
#include "app/render/VideoCommand.h"
#include "app/render/VideoEncoder.h"

namespace app {

namespace {

std::string checkPicture(const Command& command)
{
    if (!command.has(option::kOutput))
        return std::string(command.mode->name) + (command.is(mode::kVideo)
                                                      ? " needs -o OUT.mp4 or -o OUT.webm, the video to write"
                                                      : " needs -o OUT.png, the picture to write");
    if (command.has(option::kSize) && command.has(option::kScale))
        return "--size and --scale both choose the picture's size: give one";
    return "";
}

// What every picture of a source takes: the source, the picture and its size.
RenderRequest pictureRequest(const Command& command)
{
    RenderRequest request;
    request.source = command.operands[0];
    request.output = command.text(option::kOutput).value_or("");
    if (const std::optional<SizeValue> size = command.size(option::kSize))
        request.size = std::pair(static_cast<int>(size->width), static_cast<int>(size->height));
    request.scale = command.number(option::kScale);
    return request;
}

std::vector<StageClick> clicksOf(const Command& command)
{
    std::vector<StageClick> clicks;
    for (const ClickValue& c : command.clicks(option::kClick))
        clicks.push_back({c.x, c.y, c.ms});
    return clicks;
}

} // namespace

std::string checkRenderMode(const Command& command)
{
    if (command.has(option::kFrame) && command.has(option::kAt))
        return "--frame and --at both choose the frame: give one";
    return checkPicture(command);
}

int runRenderMode(const Command& command)
{
    RenderRequest request = pictureRequest(command);
    if (const std::optional<std::int64_t> frame = command.count(option::kFrame))
        request.frame = static_cast<std::uint64_t>(*frame);
    request.atMs = command.number(option::kAt);
    request.trace = command.has(option::kTrace);
    request.clicks = clicksOf(command);
    return runRenderCommand(request);
}

std::string checkPosterMode(const Command& command)
{
    return checkPicture(command);
}

int runPosterMode(const Command& command)
{
    RenderRequest request = pictureRequest(command);
    request.poster = true;
    return runRenderCommand(request);
}

int runThumbnailMode(const Command& command)
{
    RenderRequest request = pictureRequest(command);
    request.poster = true;
    if (!request.size && !request.scale)
        request.fit = kThumbnailBox;
    return runRenderCommand(request);
}

std::string checkVideoMode(const Command& command)
{
    if (std::string problem = checkPicture(command); !problem.empty())
        return problem;
    if (!videoFormatOf(command.text(option::kOutput).value_or("")))
        return "--video writes an .mp4 (H.264) or a .webm (VP9) video: name -o OUT.mp4 or OUT.webm";
    return "";
}

int runVideoMode(const Command& command)
{
    const RenderRequest picture = pictureRequest(command);
    VideoRequest request;
    request.source = picture.source;
    request.output = picture.output;
    request.size = picture.size;
    request.scale = picture.scale;
    request.seconds = command.number(option::kSeconds).value_or(kDefaultVideoSeconds);
    request.clicks = clicksOf(command);
    return runVideoCommand(request);
}

} // namespace app

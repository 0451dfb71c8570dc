// --render SOURCE -o OUT.png, with --frame N or --at MS, --size WxH or --scale S, --click X,Y@MS
// and --trace; --poster and --thumbnail SOURCE -o OUT.png, with --size WxH or --scale S; --video
// SOURCE -o OUT.mp4 with --size WxH or --scale S, --from T, --to T, --seconds S, --progress HOW,
// --transparent and --click X,Y@MS; --preview SOURCE -o OUT.gif with the same but --click.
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
    request.transparent = command.has(option::kTransparent);
    return request;
}

std::vector<StageClick> clicksOf(const Command& command)
{
    std::vector<StageClick> clicks;
    for (const ClickValue& c : command.clicks(option::kClick))
        clicks.push_back({c.x, c.y, c.ms});
    return clicks;
}

std::optional<PlaybackMoment> momentOf(const Command& command, std::string_view option)
{
    const std::optional<MomentValue> moment = command.moment(option);
    if (!moment)
        return std::nullopt;
    PlaybackMoment out;
    if (moment->frame)
        out.frame = static_cast<std::uint64_t>(*moment->frame);
    out.ms = moment->ms;
    out.text = command.text(option).value_or("");
    return out;
}

// --to before --from, when both are frames or both times (a frame against a time needs the movie's
// frame rate: the run checks it).
std::string checkRange(const Command& command)
{
    const std::optional<MomentValue> from = command.moment(option::kFrom);
    const std::optional<MomentValue> to = command.moment(option::kTo);
    if (!from || !to)
        return "";
    const bool before = from->frame && to->frame     ? *to->frame < *from->frame
                        : !from->frame && !to->frame ? to->ms <= from->ms
                                                     : false;
    if (before)
        return "--to " + *command.text(option::kTo) + " comes before --from " + *command.text(option::kFrom) +
               ": the video would end before it starts";
    return "";
}

ProgressStyle progressOf(const Command& command)
{
    const std::string how = command.text(option::kProgress).value_or("line");
    return how == "json" ? ProgressStyle::Json : how == "none" ? ProgressStyle::None : ProgressStyle::Line;
}

// What --video and --preview share: the source, the file, the size, the part of the playback and how
// long it may be (`defaultSeconds` unless --seconds or --to says), the progress and the background.
VideoRequest playbackRequest(const Command& command, double defaultSeconds)
{
    const RenderRequest picture = pictureRequest(command);
    VideoRequest request;
    request.source = picture.source;
    request.output = picture.output;
    request.size = picture.size;
    request.scale = picture.scale;
    request.from = momentOf(command, option::kFrom);
    request.to = momentOf(command, option::kTo);
    request.seconds = command.number(option::kSeconds);
    if (!request.seconds && !request.to)
        request.seconds = defaultSeconds;
    request.progress = progressOf(command);
    request.transparent = picture.transparent;
    return request;
}

} // namespace

std::string checkRenderMode(const Command& command)
{
    if (command.has(option::kFrame) && command.has(option::kAt))
        return "--frame and --at both choose the frame: give one";
    if (command.has(option::kTrace) && progressOf(command) == ProgressStyle::Json)
        return "--trace and --progress json both print on standard output: give one";
    return checkPicture(command);
}

int runRenderMode(const Command& command)
{
    RenderRequest request = pictureRequest(command);
    if (const std::optional<std::int64_t> frame = command.count(option::kFrame))
        request.frame = static_cast<std::uint64_t>(*frame);
    request.atMs = command.number(option::kAt);
    request.trace = command.has(option::kTrace);
    request.progress = progressOf(command);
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
    const std::optional<VideoFormat> format = videoFormatOf(command.text(option::kOutput).value_or(""));
    if (!format || isAnimatedPicture(*format))
        return "--video writes an .mp4 (H.264) or a .webm (VP9) video: name -o OUT.mp4 or OUT.webm";
    if (command.has(option::kTransparent) && !keepsAlpha(*format))
        return "--transparent needs a .webm video (VP9 keeps transparency; H.264 in .mp4 has none)";
    return checkRange(command);
}

int runVideoMode(const Command& command)
{
    VideoRequest request = playbackRequest(command, kDefaultVideoSeconds);
    request.clicks = clicksOf(command);
    return runVideoCommand(request);
}

std::string checkPreviewMode(const Command& command)
{
    if (!command.has(option::kOutput))
        return "--preview needs -o OUT.gif or -o OUT.webp, the animation to write";
    if (std::string problem = checkPicture(command); !problem.empty())
        return problem;
    const std::optional<VideoFormat> format = videoFormatOf(command.text(option::kOutput).value_or(""));
    if (!format || !isAnimatedPicture(*format))
        return "--preview writes an animated .gif or .webp: name -o OUT.gif or OUT.webp";
    return checkRange(command);
}

int runPreviewMode(const Command& command)
{
    VideoRequest request = playbackRequest(command, kDefaultPreviewSeconds);
    if (!request.size && !request.scale)
        request.fit = kThumbnailBox;
    request.mostFrameRate = kPreviewFrameRate;
    return runVideoCommand(request);
}

} // namespace app

// --render SOURCE -o OUT.png, with --frame N or --at MS, --size WxH or --scale S, and --trace.
#include "app/Commands.h"
#include "app/Modes.h"
#include "app/render/RenderCommand.h"

namespace app {

std::string checkRenderMode(const Command& command)
{
    if (!command.has(option::kOutput))
        return "--render needs -o OUT.png, the picture to write";
    if (command.has(option::kFrame) && command.has(option::kAt))
        return "--frame and --at both choose the frame: give one";
    if (command.has(option::kSize) && command.has(option::kScale))
        return "--size and --scale both choose the picture's size: give one";
    return "";
}

int runRenderMode(const Command& command)
{
    RenderRequest request;
    request.source = command.operands[0];
    request.output = command.text(option::kOutput).value_or("");
    if (const std::optional<std::int64_t> frame = command.count(option::kFrame))
        request.frame = static_cast<std::uint64_t>(*frame);
    request.atMs = command.number(option::kAt);
    if (const std::optional<SizeValue> size = command.size(option::kSize))
        request.size = std::pair(static_cast<int>(size->width), static_cast<int>(size->height));
    request.scale = command.number(option::kScale);
    request.trace = command.has(option::kTrace);
    return runRenderCommand(request);
}

} // namespace app

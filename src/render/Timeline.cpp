/*
 * Builds a timeline by cutting a flat tag list at ShowFrame tags and recording each FrameLabel
 * against the frame it falls in. Label lookups compare names without regard to case.
 */
#include "render/Timeline.h"

#include "render/BitReader.h"
#include "render/TagCodes.h"

#include <algorithm>
#include <cctype>

namespace render {

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    // Sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<std::size_t> Timeline::frameOfLabel(const std::string& label) const
{
    // Labels are searched in file order, so when names repeat (in any case) the first one wins.
    for (const auto& [name, frame] : labels)
        if (sameIgnoringCase(name, label))
            return frame;
    return std::nullopt;
}

Timeline makeTimeline(const std::vector<Tag>& tags, std::size_t declaredFrames)
{
    Timeline timeline;
    Frame current;
    for (const Tag& t : tags) {
        if (t.code == tag::ShowFrame) {
            timeline.frames.push_back(std::move(current));
            current = Frame{};
            if (declaredFrames != 0 && timeline.frames.size() >= declaredFrames)
                break;
            continue;
        }
        if (t.code == tag::FrameLabel) {
            BitReader in(t.body);
            // The label belongs to the frame being built, whose index equals the number of frames
            // already closed. The label tag also stays in that frame's tags.
            timeline.labels.emplace_back(in.string(), timeline.frames.size());
        }
        current.tags.push_back(t);
    }
    // Trailing tags with no closing ShowFrame form a last frame only if the count allows it.
    // Example: with a declared count of 3, the tags A, ShowFrame, B, ShowFrame give [A], [B] and
    // then an empty padded third frame.
    if (!current.tags.empty() && (declaredFrames == 0 || timeline.frames.size() < declaredFrames))
        timeline.frames.push_back(std::move(current));
    // A timeline always has at least one frame, even with no tags and a declared count of 0.
    if (timeline.frames.empty())
        timeline.frames.emplace_back();
    while (timeline.frames.size() < declaredFrames)
        timeline.frames.emplace_back();
    return timeline;
}

} // namespace render

/*
 * Holds a timeline as bytes: a head stream, then a queue of parts, each a still-growing clip with
 * the bytes of the tags added after it. Without a sink, the bytes are kept and writeTo or
 * appendParts emits them. After startOutput, handOn drains the head and gives the front clip the
 * sink. Everything behind that clip waits until it finishes. Tags that hold large data are kept in
 * dataHolders_ while the bytes are held.
 */
#include "flash/FTimeline.h"

#include <stdexcept>

namespace flash {

namespace {
// A flowing timeline hands its bytes on in blocks of this size.
constexpr std::size_t kBlock = std::size_t{1} << 18;
} // namespace

void FTimeline::add(const FObj& tag)
{
    // A reference cannot be kept past the call, and a growing clip must be kept until it finishes.
    if (tag.keepsGrowing())
        throw std::logic_error("a clip that is still being recorded must be handed over to its timeline");
    // If the front clip has finished since the last call, the sink catches up before new bytes are
    // queued behind it.
    if (sink_ != nullptr && !parts_.empty() && frontFinished())
        handOn();
    if (tag.isShowFrame())
        ++frameCount_;
    if (!tag.holdsLargeData()) {
        tag.writeTo(tail());
        drainWhenLarge();
        return;
    }
    // A large-data tag is serialised on its own, then copied into the tail.
    FSWFStream own;
    tag.writeTo(own);
    FByteParts parts;
    parts.add(own);
    for (const auto& part : parts.parts())
        tail().writeBytes(part.data(), part.size());
    drainWhenLarge();
}

void FTimeline::add(std::unique_ptr<FObj> tag)
{
    // A growing clip starts a new part; the tags added later go into that part's own after stream.
    if (tag->keepsGrowing()) {
        if (sink_ != nullptr && !parts_.empty() && frontFinished())
            handOn();
        if (tag->isShowFrame())
            ++frameCount_;
        parts_.push_back({std::move(tag), FSWFStream()});
        // With no clip ahead of it, the new clip can be given the sink at once.
        if (sink_ != nullptr && parts_.size() == 1)
            handOn();
        return;
    }
    if (!tag->holdsLargeData()) {
        add(*tag);
        return;
    }
    if (sink_ != nullptr && !parts_.empty() && frontFinished())
        handOn();
    if (tag->isShowFrame())
        ++frameCount_;
    tag->writeTo(tail());
    // While the bytes flow, the tag is dropped once drained; otherwise it is kept until handOn
    // clears dataHolders_.
    if (isFlowing())
        head_.drainTo(*sink_); // the data has gone on: the tag is no longer needed
    else
        dataHolders_.push_back(std::move(tag));
}

void FTimeline::drainWhenLarge()
{
    // The head is drained in blocks of 1 << 18 = 262144 bytes.
    if (isFlowing() && head_.byteSize() >= kBlock)
        head_.drainTo(*sink_);
}

std::size_t FTimeline::byteSize() const
{
    // The total is the head plus, for each part, the clip's tag size and its trailing bytes.
    std::size_t size = head_.byteSize();
    for (const Part& part : parts_)
        size += part.clip->tagSize() + part.after.byteSize();
    return size;
}

bool FTimeline::holdsLargeData() const
{
    if (!dataHolders_.empty())
        return true;
    for (const Part& part : parts_)
        if (part.clip->holdsLargeData())
            return true;
    return false;
}

void FTimeline::writeTo(FSWFStream& out) const
{
    // With no clips, the head is the whole timeline.
    if (parts_.empty()) {
        out.appendCopy(head_);
        return;
    }
    FByteParts parts;
    appendParts(parts);
    for (const auto& part : parts.parts())
        out.writeBytes(part.data(), part.size());
}

void FTimeline::appendParts(FByteParts& parts) const
{
    // The order is the head, then each clip followed by the tags added after it.
    parts.add(head_);
    for (const Part& part : parts_) {
        part.clip->appendParts(parts);
        parts.add(part.after);
    }
}

void FTimeline::startOutput(FByteSink& sink)
{
    // A second call throws.
    if (sink_ != nullptr)
        throw std::logic_error("a timeline is given its sink once");
    sink_ = &sink;
    handOn();
}

void FTimeline::handOn()
{
    head_.drainTo(*sink_);
    while (!parts_.empty()) {
        Part& front = parts_.front();
        if (!frontOffered_) {
            if (front.clip->keepsGrowing()) {
                // The first time the front clip is reached, it is offered the sink; if it is still
                // growing afterwards, later bytes wait in its after stream.
                front.clip->startOutput(*sink_);
                frontOffered_ = true;
                if (front.clip->keepsGrowing())
                    return;
            } else {
                // Finished while held: written whole.
                FByteParts pieces;
                front.clip->appendParts(pieces);
                for (const auto& piece : pieces.parts())
                    sink_->write(piece);
            }
        } else if (front.clip->keepsGrowing()) {
            return;
        }
        // The clip is in the sink: what follows it is the head now.
        head_ = std::move(front.after);
        parts_.pop_front();
        frontOffered_ = false;
        head_.drainTo(*sink_);
    }
    // Reached only when every part has gone out, so the kept large-data tags are no longer needed.
    dataHolders_.clear();
}

void FTimeline::finish()
{
    // Every held clip is finished in order; with a sink, handOn then writes all that remains.
    for (Part& part : parts_)
        part.clip->finish();
    if (sink_ != nullptr)
        handOn();
}

} // namespace flash

#include "flash/FTimeline.h"

#include <stdexcept>

namespace flash {

void FTimeline::add(const FObj& tag)
{
    if (tag.keepsGrowing())
        throw std::logic_error("a clip that is still being recorded must be handed over to its timeline");
    if (tag.isShowFrame())
        ++frameCount_;
    if (!tag.holdsLargeData()) {
        tag.writeTo(bytes_);
        return;
    }
    FSWFStream own;
    tag.writeTo(own);
    FByteParts parts;
    parts.add(own);
    for (const auto& part : parts.parts())
        bytes_.writeBytes(part.data(), part.size());
}

void FTimeline::add(std::unique_ptr<FObj> tag)
{
    if (tag->holdsLargeData()) {
        if (tag->isShowFrame())
            ++frameCount_;
        tag->writeTo(bytes_);
        dataHolders_.push_back(std::move(tag));
        return;
    }
    if (!tag->keepsGrowing()) {
        add(*tag);
        return;
    }
    if (tag->isShowFrame())
        ++frameCount_;
    kept_.push_back({bytes_.byteSize(), std::move(tag)});
}

void FTimeline::addMove(std::uint16_t depth, const FMatrix* matrix, const FCXFormWAlpha* colourTransform)
{
    FCTPlaceObject2::writeMove(bytes_, depth, matrix, colourTransform);
}

std::size_t FTimeline::byteSize() const
{
    std::size_t size = bytes_.byteSize();
    for (const Kept& kept : kept_)
        size += kept.tag->tagSize();
    return size;
}

void FTimeline::writeTo(FSWFStream& out) const
{
    if (kept_.empty()) {
        out.appendCopy(bytes_);
        return;
    }
    // The timeline's own bytes, cut where the kept tags go.
    FByteParts parts;
    appendParts(parts);
    for (const auto& part : parts.parts())
        out.writeBytes(part.data(), part.size());
}

void FTimeline::appendParts(FByteParts& parts) const
{
    if (kept_.empty()) {
        parts.add(bytes_);
        return;
    }
    std::vector<std::span<const std::uint8_t>> own;
    bytes_.appendParts(own);
    std::size_t position = 0; // of the next piece in own
    auto keptIt = kept_.begin();
    auto emitKeptUpTo = [&](std::size_t limit) {
        for (; keptIt != kept_.end() && keptIt->position <= limit; ++keptIt)
            keptIt->tag->appendParts(parts);
    };
    for (std::span<const std::uint8_t> piece : own) {
        while (keptIt != kept_.end() && keptIt->position < position + piece.size()) {
            const std::size_t cut = keptIt->position - position;
            if (cut != 0)
                parts.addBytes(piece.first(cut));
            piece = piece.subspan(cut);
            position += cut;
            emitKeptUpTo(position);
        }
        emitKeptUpTo(position);
        if (!piece.empty())
            parts.addBytes(piece);
        position += piece.size();
    }
    emitKeptUpTo(position);
}

} // namespace flash

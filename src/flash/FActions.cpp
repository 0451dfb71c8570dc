/*
 * Serializes script actions into tag bodies. Codes of 0x80 and above get a checked 16-bit length
 * before their payload, and a DoAction body is the list's actions followed by a zero end byte.
 */
#include "flash/FActions.h"

#include "flash/FErrors.h"
#include "flash/FTagCodes.h"

namespace flash {

namespace {

void writeHeader(FSWFStream& out, std::uint8_t code, std::size_t length, const char* what)
{
    out.writeU8(code);
    // The length counts payload bytes only, not the code or this field, and checkedU16 rejects
    // values that do not fit 16 bits.
    out.writeU16(checkedU16(static_cast<std::int64_t>(length), what));
}

} // namespace

std::size_t FActionRecord::byteSize() const
{
    // Measures by writing the whole record into a throwaway stream, so each call costs a full
    // serialization.
    FSWFStream probe;
    writeTo(probe);
    probe.flushBits();
    return probe.byteSize();
}

void FActionSimple::writeTo(FSWFStream& out) const
{
    out.writeU8(code_);
}

void FActionGetURL::writeTo(FSWFStream& out) const
{
    // Built apart so its byte count is known before the header that precedes it.
    FSWFStream payload;
    url_.writeTo(payload);
    target_.writeTo(payload);
    writeHeader(out, 0x83, payload.byteSize(), "GetURL length");
    out.appendStream(std::move(payload));
}

void FActionSetTarget::writeTo(FSWFStream& out) const
{
    // Plus one for the zero byte that ends the name.
    writeHeader(out, 0x8B, target_.length() + 1, "SetTarget length");
    target_.writeTo(out);
}

void FActionWaitForFrame2::writeTo(FSWFStream& out) const
{
    writeHeader(out, 0x8D, 1, "WaitForFrame2 length");
    out.writeU8(skipCount_);
}

void FActionPush::writeTo(FSWFStream& out) const
{
    // Plus two for the type byte and the string's closing zero byte.
    writeHeader(out, 0x96, value_.length() + 2, "Push length");
    out.writeU8(0); // a string
    value_.writeTo(out);
}

FActionJump::FActionJump(int offset) : offset_(checkedS16(offset, "Jump branch offset")) {}

void FActionJump::writeTo(FSWFStream& out) const
{
    writeHeader(out, 0x99, 2, "Jump length");
    // Two's complement: an offset of -5 goes out as 0xFFFB.
    out.writeU16(static_cast<std::uint16_t>(offset_));
}

FActionIf::FActionIf(int offset) : offset_(checkedS16(offset, "If branch offset")) {}

void FActionIf::writeTo(FSWFStream& out) const
{
    writeHeader(out, 0x9D, 2, "If length");
    out.writeU16(static_cast<std::uint16_t>(offset_));
}

void FActionGotoFrame2::writeTo(FSWFStream& out) const
{
    writeHeader(out, 0x9F, 1, "GotoFrame2 length");
    out.writeU8(play_ ? 1 : 0);
}

void FActionList::writeTo(FSWFStream& out) const
{
    for (const auto& action : actions_)
        action->writeTo(out);
}

void FCTDoAction::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::DoAction, [&](FSWFStream& body) {
        actions_.writeTo(body);
        body.writeU8(0);
    });
}

} // namespace flash

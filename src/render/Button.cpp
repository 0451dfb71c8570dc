/*
 * Reads the bodies of button definitions into Button. Both forms start with character records
 * ended by a zero flags byte. The plain form takes all remaining bytes as one action list under
 * kOverDownToOverUp. The second form adds a menu flag, an offset to its actions, color transforms
 * in each record, and a chain of condition entries, each prefixed with its size.
 * readButtonColorTransforms assigns colors to records already read, in their order.
 */
#include "render/Button.h"

namespace render {

namespace {

constexpr std::uint8_t kStateBits = 0x0F;

// Reads records up to the end marker; false when they are cut short.
bool readRecords(BitReader& in, Button& button, bool withColor)
{
    while (true) {
        const std::uint8_t flags = in.u8();
        // Overrun is tested before the zero check, because a cut-short read also yields 0 and
        // would otherwise pass as the end marker.
        if (in.overrun())
            return false;
        if (flags == 0)
            return true;
        ButtonRecord record;
        // The low four bits name the states in which the record is shown.
        record.states = flags & kStateBits;
        record.characterId = in.u16();
        record.depth = in.u16();
        record.matrix = readMatrix(in);
        if (withColor)
            record.color = readColorTransformWithAlpha(in);
        if (in.overrun())
            return false;
        button.records.push_back(record);
    }
}

} // namespace

Expected<Button> readButton(BitReader& in)
{
    Button button;
    if (!readRecords(in, button, false))
        return readError("the button's records are cut short");
    button.actions.push_back({kOverDownToOverUp, in.rest()});
    return button;
}

Expected<Button> readButton2(BitReader& in)
{
    Button button;
    button.trackAsMenu = in.u8() & 1;
    // The offset counts from its own field, so the position is taken before it is read; with start
    // 1 and offset 20, the entries begin at byte 21.
    const std::size_t start = in.position();
    const std::uint16_t actionOffset = in.u16();
    if (!readRecords(in, button, true))
        return readError("the button's records are cut short");
    if (actionOffset == 0)
        return button;
    const std::size_t skip = start + actionOffset;
    if (skip < in.position())
        return button; // an offset into the records: no actions
    in.skip(skip - in.position());
    while (!in.atEnd()) {
        const std::uint16_t size = in.u16();
        ButtonActions entry;
        entry.conditions = in.u16();
        // The size includes the 4 bytes of the size and condition fields, so size 10 leaves 6
        // bytes of actions. Size 0 marks the last entry, which takes all remaining bytes.
        entry.actions = size == 0 ? in.rest() : in.bytes(size >= 4 ? size - 4 : 0);
        if (in.overrun())
            break;
        button.actions.push_back(entry);
        if (size == 0)
            break;
    }
    return button;
}

void readButtonColorTransforms(BitReader& in, Button& button)
{
    for (ButtonRecord& record : button.records) {
        const ColorTransform color = readColorTransform(in);
        // Reading stops at the first cut-short transform, leaving that record and later ones
        // unchanged.
        if (in.overrun())
            return;
        record.color = color;
    }
}

} // namespace render

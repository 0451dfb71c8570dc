// Button definitions: records, action offsets and transition conditions.
#include "FlashTestSupport.h"

#include "flash/FButtons.h"

namespace {

using namespace flashtest;
using namespace flash;

std::unique_ptr<FButtonRecord2> upRecord(std::optional<FCXFormWAlpha> transform)
{
    // Only the fourth flag is set, which gives the record's first byte 01. The record uses
    // character 2 at layer 1 with the identity matrix.
    return std::make_unique<FButtonRecord2>(false, false, false, true, 2, 1, FMatrix(), transform);
}

FCXFormWAlpha unchanged()
{
    // 256 is a factor of 1.0 in 8.8 fixed point for each channel.
    return FCXFormWAlpha::multiply({256, 256, 256, 256});
}

std::unique_ptr<FActionCondition> condition(const std::vector<int>& types,
                                            std::unique_ptr<FActionRecord> action)
{
    auto c = std::make_unique<FActionCondition>();
    for (int type : types)
        c->addCondition(type);
    c->addAction(std::move(action));
    return c;
}

std::function<Bytes()> button(std::vector<int> types)
{
    // The types are captured by value, so the builder still works after button() returns.
    return [types] {
        FDTDefineButton2 b(false);
        b.addButtonRecord(upRecord(unchanged()));
        b.addActionCondition(condition(types, std::make_unique<FActionStop>()));
        return bytesOf(b);
    };
}

TEST(ButtonsTest, Buttons)
{
    // The record bytes are state 01, character 02 00, layer 01 00, then the matrix and the
    // transform.
    const Bytes record = hex("01 02 00 01 00 00 69 00 40 10 04 00");
    const std::vector<GoldenCase> cases = {
        {"one record, one condition with Stop", button({6}),
         concat({hex("98 08 01 00 00 0F 00"), record, hex("00 00 00 08 00 07 00")})},
        {"types 2 and 9 give the condition bytes 81 00", button({2, 9}),
         concat({hex("98 08 01 00 00 0F 00"), record, hex("00 00 00 81 00 07 00")})},
        {"type 1 gives 00 01", button({1}),
         concat({hex("98 08 01 00 00 0F 00"), record, hex("00 00 00 00 01 07 00")})},
        {"unknown types set nothing", button({0, 10}),
         concat({hex("98 08 01 00 00 0F 00"), record, hex("00 00 00 00 00 07 00")})},
        {"two conditions: the first carries its size + 2, the last 0",
         [] {
             FDTDefineButton2 b(true);
             b.addButtonRecord(upRecord(unchanged()));
             b.addActionCondition(condition({6}, std::make_unique<FActionStop>()));
             b.addActionCondition(condition({9}, std::make_unique<FActionPush>(FString("a"))));
             return bytesOf(b);
         },
         concat({hex("A3 08 01 00 01 0F 00"), record,
                 hex("00 06 00 08 00 07 00 00 00 01 00 96 03 00 00 61 00 00")})},
        {"no conditions: action offset 0 and no condition records",
         [] {
             FDTDefineButton2 b(false);
             b.addButtonRecord(upRecord(unchanged()));
             return bytesOf(b);
         },
         concat({hex("92 08 01 00 00 00 00"), record, hex("00")})},
        {"a record without colour transform gets the one that changes nothing",
         [] {
             FDTDefineButton2 b(false);
             b.addButtonRecord(upRecord(std::nullopt));
             return bytesOf(b);
         },
         hex("8D 08 01 00 00 00 00 01 02 00 01 00 00 04 00")},
    };
    expectGolden(cases);
}

} // namespace

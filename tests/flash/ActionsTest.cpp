// Action records and the DoAction tag.
#include "FlashTestSupport.h"

#include "flash/FActions.h"

namespace {

using namespace flashtest;
using namespace flash;

// Each case builds one action record, writes it to a fresh stream and checks the bytes. It also
// checks that byteSize agrees with the number of bytes written, so a container that sums byteSize
// reserves exactly what the records write.
TEST(ActionsTest, ActionRecords)
{
    // The records are handed out as unique_ptr, so each case holds a factory and each loop pass
    // gets its own record.
    struct Case {
        const char* description;
        std::function<std::unique_ptr<FActionRecord>()> make;
        Bytes expected;
    };
    // Codes below 0x80 are the action code alone. From 0x80 up, the code is followed by a two-byte
    // little-endian length and then that many payload bytes. For example, SetTarget "ab" gives 8B,
    // then 03 00, then 61 62 and a zero terminator. An empty string still costs its terminator, so
    // SetTarget to the main timeline has length 01 00. Jump -5 is the 16-bit two's complement FB
    // FF.
    const Case cases[] = {
        {"Stop", [] { return std::make_unique<FActionStop>(); }, hex("07")},
        {"Add", [] { return std::make_unique<FActionAdd>(); }, hex("0A")},
        {"Equals", [] { return std::make_unique<FActionEquals>(); }, hex("0E")},
        {"Not", [] { return std::make_unique<FActionNot>(); }, hex("12")},
        {"StringEquals", [] { return std::make_unique<FActionStringEquals>(); }, hex("13")},
        {"GetVariable", [] { return std::make_unique<FActionGetVariable>(); }, hex("1C")},
        {"SetVariable", [] { return std::make_unique<FActionSetVariable>(); }, hex("1D")},
        {"SetTarget2", [] { return std::make_unique<FActionSetTarget2>(); }, hex("20")},
        {"StringAdd", [] { return std::make_unique<FActionStringAdd>(); }, hex("21")},
        {"GetURL with empty URL and target",
         [] { return std::make_unique<FActionGetURL>(FString(), FString()); }, hex("83 02 00 00 00")},
        {"GetURL", [] { return std::make_unique<FActionGetURL>(FString("u"), FString("_b")); },
         hex("83 05 00 75 00 5F 62 00")},
        {"SetTarget", [] { return std::make_unique<FActionSetTarget>(FString("ab")); },
         hex("8B 03 00 61 62 00")},
        {"SetTarget to the main timeline", [] { return std::make_unique<FActionSetTarget>(FString()); },
         hex("8B 01 00 00")},
        {"WaitForFrame2", [] { return std::make_unique<FActionWaitForFrame2>(1); }, hex("8D 01 00 01")},
        {"Push of the letter a", [] { return std::make_unique<FActionPush>(FString("a")); },
         hex("96 03 00 00 61 00")},
        {"Jump back 5", [] { return std::make_unique<FActionJump>(-5); }, hex("99 02 00 FB FF")},
        {"If forward 10", [] { return std::make_unique<FActionIf>(10); }, hex("9D 02 00 0A 00")},
        {"GotoFrame2 and play", [] { return std::make_unique<FActionGotoFrame2>(true); }, hex("9F 01 00 01")},
        {"GotoFrame2 and stop", [] { return std::make_unique<FActionGotoFrame2>(false); },
         hex("9F 01 00 00")},
    };
    for (const Case& c : cases) {
        const auto action = c.make();
        // written() flushes any partial bit byte before taking the bytes. Comparing hex strings
        // makes a failing case print readable bytes.
        EXPECT_EQ(hexOf(written([&](FSWFStream& s) { action->writeTo(s); })), hexOf(c.expected))
            << c.description;
        // The size covers the code, the length field and the payload, e.g. 5 for the empty GetURL
        // and 1 for Stop.
        EXPECT_EQ(action->byteSize(), c.expected.size()) << c.description;
    }
}

TEST(ActionsTest, DoAction)
{
    // The short tag header is code << 6 | length, stored little-endian. An empty script is only
    // the end marker, so 12 << 6 | 1 = 0x0301, written 01 03 00.
    const std::vector<GoldenCase> cases = {
        {"no actions: header and end marker", [] { return bytesOf(FCTDoAction()); }, hex("01 03 00")},
        {"Push \"mainplay\", GotoFrame2 and play",
         [] {
             FCTDoAction doAction;
             doAction.addAction(std::make_unique<FActionPush>(FString("mainplay")));
             doAction.addAction(std::make_unique<FActionGotoFrame2>(true));
             return bytesOf(doAction);
         },
         hex("12 03 96 0A 00 00 6D 61 69 6E 70 6C 61 79 00 9F 01 00 01 00")},
        {"a script of 63 bytes takes the long header",
         [] {
             FCTDoAction doAction;
             doAction.addAction(std::make_unique<FActionPush>(FString(std::string(57, 'x'))));
             return bytesOf(doAction);
         },
         concat({hex("3F 03 3F 00 00 00 96 3B 00 00"), Bytes(57, 'x'), hex("00 00")})},
    };
    // expectGolden resets character ids before each case, so each case's definitions start from
    // the same id.
    expectGolden(cases);
}

} // namespace

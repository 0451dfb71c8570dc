#include "OldProductions.h"

#include "OldLayout.h"

namespace modeltest {

Bytes oldDesignV49()
{
    OldLayout f(49);
    f.object(1120).i16(0).i32(400).i32(300).u8(1).i16(1);
    // Scene 1: its start event (type inside the event) holds a "go to next scene" link.
    f.object(1121).i16(1).object(1134).u8(6).object(1132).u8(1);
    f.actorFields(10000, 0, 0, 32000, 32000).i16(2);
    // A rectangle with a fade in its legacy script list, and a text actor.
    f.object(1115).i16(0).actorFields(0, 10, 20, 100, 50, 0, 0, 0, false);
    f.i16(1).object(1147).i32(0).i32(1000).u8(3).i16(10000).i16(0);
    f.i32(0x0000FF).u8(0).u8(0);
    f.object(1102).i16(0).actorFields(10000, 5, 5, 200, 30).i32(0);
    f.str("Helvetica").i32(1).i32(14).str("Old text").u8(0);
    f.i32(5000).i16(40).str("Old scene").i32(0xFFFFFF).u8(1).u8(0).u8(1).ref(0).null();
    f.i16(0).null().null();
    return f.bytes();
}

Bytes oldPlayerV54()
{
    OldLayout f(54, ufos::kPlayerSignature);
    f.object(1120).i16(0).i16(320).i16(200).u8(2).i16(1);
    f.object(1121).i16(0).actorFields(10000, 0, 0, 32000, 32000).i16(1);
    f.object(1140).i16(0).actorFields(10000, 10, 10, 150, 60);
    f.object(1102).i16(0).actorFields(10000, 0, 0, 150, 60).i32(0x00FF00);
    f.str("TimesRoman").u8(2).i32(16).str("").u8(0xFF);
    f.i16(2).str("first\r\nsecond").str("third");
    f.i32(3000).i16(50).str("Player scene").i32(0).u8(1).u8(0).u8(1).i32(0).ref(0).null();
    f.null().null();
    return f.bytes();
}

} // namespace modeltest

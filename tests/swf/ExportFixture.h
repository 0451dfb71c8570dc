// Builds small productions in memory and exports them to bytes for the export tests.
#pragma once

#include "support/SwfWalker.h"

#include "model/ActorGroup.h"
#include "model/DesignLayer.h"
#include "model/Production.h"
#include "model/Scene.h"
#include "model/StreamClasses.h"
#include "swf/SwfProductionManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace exporttest {

// A production of `scenes` empty scenes (each with its main layer), frame period 40 and the
// given duration.
inline std::unique_ptr<model::Production> production(int scenes = 1, std::int32_t duration = 100,
                                                     int width = 100, int height = 80)
{
    auto p = std::make_unique<model::Production>();
    p->setSize(width, height);
    // Scenes are named "Scene 1", "Scene 2", ... counting from one, all get the same duration, and
    // each is inserted with position -1 in loop order.
    for (int i = 0; i < scenes; ++i) {
        auto scene = std::make_unique<model::Scene>(p.get());
        scene->setName("Scene " + std::to_string(i + 1));
        scene->setDuration(duration);
        p->insertScene(std::move(scene), -1);
    }
    return p;
}

inline model::DesignLayer& mainLayer(model::Production& p, size_t scene = 0)
{
    // Answers a reference into p, so it is only usable while the production is still held by the
    // caller and has not yet been moved into exportBytes.
    return *p.sceneAt(scene)->mainLayer();
}

// Exports through the manager into a temporary file and answers the bytes.
inline std::vector<std::uint8_t> exportBytes(std::unique_ptr<model::Production> p,
                                             const std::string& name = "movie")
{
    swf::SwfProductionManager manager;
    // The production moves into the manager, and the manager is destroyed when this function
    // returns, so references taken earlier with mainLayer must not be used after this call.
    manager.setProduction(std::move(p));
    // Tests run in parallel processes: each test and process writes its own file.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder joins suite, test and process id, e.g. "ExportIdentity.TheExample.4321"; "none"
    // fills in for the suite and test names when no test is running.
    const std::string owner = std::string(test ? test->test_suite_name() : "none") + "." +
                              (test ? test->name() : "none") + "." + std::to_string(::getpid());
    const auto dir = std::filesystem::path(::testing::TempDir()) / "vemo_export" / owner;
    std::filesystem::create_directories(dir);
    // The path is TempDir/vemo_export/<owner>/<name>.swf, so two exports with the same name in one
    // test write the same file.
    const auto file = dir / (name + ".swf");
    manager.exportSwf(file.string());
    // The file is read back whole in binary mode once the export returns, and it is left on disk.
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A PlaceObject2 body, decoded.
struct Placement {
    // Each flag mirrors one bit of the PlaceObject2 flag byte, and a field keeps its default
    // whenever its flag is clear.
    bool move = false, hasCharacter = false, hasMatrix = false, hasColor = false, hasName = false;
    std::uint16_t depth = 0, characterId = 0;
    swftest::Matrix matrix;
    swftest::CxForm color;
    std::string name;
};

inline Placement placement(const swftest::SwfWalker& w, const swftest::Tag& tag)
{
    auto body = w.body(tag);
    swftest::BitReader in(body);
    Placement p;
    // Fields follow in the order their bits announce. Example: flags 0x06 give a depth, then a
    // character id, then a matrix, with move false.
    const std::uint8_t flags = in.u8();
    p.hasName = flags & 0x20;
    p.hasColor = flags & 0x08;
    p.hasMatrix = flags & 0x04;
    p.hasCharacter = flags & 0x02;
    p.move = flags & 0x01;
    p.depth = in.u16();
    if (p.hasCharacter)
        p.characterId = in.u16();
    if (p.hasMatrix)
        p.matrix = swftest::readMatrix(in);
    if (p.hasColor)
        p.color = swftest::readCxFormWithAlpha(in);
    // The 16-bit field under bit 0x10 is read and dropped so that the name after it is read from
    // the right place.
    if (flags & 0x10)
        in.u16();
    if (p.hasName)
        p.name = in.string();
    return p;
}

// The tags of one timeline (0 = the main one), in order, without its End tag.
inline std::vector<swftest::Tag> timeline(const swftest::SwfWalker& w, std::uint16_t spriteId)
{
    std::vector<swftest::Tag> out;
    // Filters the walker's flat tag list by timeline and keeps file order; code 0 is End, dropped
    // so callers see only content tags.
    for (const auto& t : w.tags())
        if (t.spriteId == spriteId && t.code != 0)
            out.push_back(t);
    return out;
}

inline std::uint16_t definedId(const swftest::SwfWalker& w, const swftest::Tag& t)
{
    auto body = w.body(t);
    // Reads the body's first two bytes as a little-endian id, e.g. 0x05 0x01 gives 261, so the tag
    // must be one whose body begins with its id.
    return static_cast<std::uint16_t>(body[0] | (body[1] << 8));
}

// The character that a timeline (0 = the main one) places under the instance name; 0, with a test
// failure, when none is.
inline std::uint16_t placedClip(const swftest::SwfWalker& w, std::uint16_t spriteId, const std::string& name)
{
    // Only PlaceObject2 tags (code 26) of that timeline are checked, and the first one that both
    // sets a character and carries the name wins.
    for (const auto& t : timeline(w, spriteId))
        if (t.code == 26) {
            const Placement p = placement(w, t);
            if (p.hasCharacter && p.hasName && p.name == name)
                return p.characterId;
        }
    // ADD_FAILURE does not stop the test, which goes on with id 0, so callers must cope with 0.
    ADD_FAILURE() << "no clip named " << name << " in timeline " << spriteId;
    return 0;
}

// The clip of a scene (0 = the first): the main timeline places it as "s0", "s1", ...
inline std::uint16_t sceneClip(const swftest::SwfWalker& w, int scene = 0)
{
    // Example: scene 2 looks for "s2" on the main timeline.
    return placedClip(w, 0, "s" + std::to_string(scene));
}

} // namespace exporttest

namespace exporttest {

// One action record: a code plus, for long actions (code 0x80 and up), its payload; short actions
// have an empty payload.
struct Action {
    std::uint8_t code = 0;
    std::vector<std::uint8_t> payload;
    // Bytes the record takes in the list: for long actions the code, two length bytes and the
    // payload, e.g. a 0x96 with a 5-byte payload takes 8; short ones take 1.
    std::size_t size() const { return code >= 0x80 ? 3 + payload.size() : 1; }
    // The string of a Push of a string.
    std::string pushed() const { return std::string(payload.begin() + 1, payload.end() - 1); }
    // Reads the payload's first two bytes as a signed little-endian value, e.g. 0xFE 0xFF gives
    // -2.
    std::int16_t offset() const { return static_cast<std::int16_t>(payload[0] | (payload[1] << 8)); }
};

// The action records of an action list, up to its end marker.
inline std::vector<Action> parseActions(std::span<const std::uint8_t> body)
{
    std::vector<Action> out;
    size_t i = 0;
    // Stops at the first zero code byte or at the end of the body, whichever comes first.
    while (i < body.size() && body[i] != 0) {
        Action a;
        a.code = body[i++];
        if (a.code >= 0x80) {
            // Long actions carry a little-endian 16-bit length, e.g. 0x96 0x04 0x00 means that
            // four payload bytes follow.
            const size_t len = body[i] | static_cast<size_t>(body[i + 1]) << 8;
            i += 2;
            a.payload.assign(body.begin() + static_cast<long>(i), body.begin() + static_cast<long>(i + len));
            i += len;
        }
        out.push_back(std::move(a));
    }
    return out;
}

inline std::vector<Action> actionsOf(const swftest::SwfWalker& w, const swftest::Tag& doAction)
{
    return parseActions(w.body(doAction));
}

// Push "x" as text: "push x"; other actions by their code.
inline std::string describe(const std::vector<Action>& actions)
{
    std::string out;
    for (const auto& a : actions) {
        if (!out.empty())
            out += "; ";
        char code[8];
        // Codes without a case below are shown as two upper-case hex digits, e.g. 0x0A as "0A".
        std::snprintf(code, sizeof code, "%02X", a.code);
        switch (a.code) {
        case 0x96:
            out += "push " + a.pushed();
            break;
        case 0x8B:
            // The target text drops the payload's last byte.
            out += "settarget " + std::string(a.payload.begin(), a.payload.end() - 1);
            break;
        case 0x9F:
            // Only the first payload byte is shown: nonzero reads as gotoandplay, zero as
            // gotoandstop.
            out += a.payload[0] ? "gotoandplay" : "gotoandstop";
            break;
        case 0x07:
            out += "stop";
            break;
        case 0x20:
            out += "settarget2";
            break;
        case 0x1D:
            out += "setvariable";
            break;
        case 0x83:
            out += "geturl";
            break;
        default:
            out += code;
        }
    }
    return out;
}

} // namespace exporttest

namespace exporttest {

// A DefineShape3 body, decoded: styles and records with the pen followed.
struct ShapeRecord {
    enum Kind { Move, Straight, Curved } kind = Move;
    // Move records set the pen absolutely and may pick styles; edge records hold deltas from the
    // pen.
    std::int32_t x = 0, y = 0;   // move: absolute; edges: anchor delta
    std::int32_t cx = 0, cy = 0; // curved: control delta
    // Style indexes are kept as stored; fill0 has no has-flag, so a 0 there means either not set
    // or set to 0.
    std::uint32_t fill0 = 0, fill1 = 0, line = 0;
    bool hasFill1 = false, hasLine = false;
};

struct Shape {
    std::uint16_t id = 0;
    swftest::Rect bounds;
    // One type byte per fill style, in definition order; the contents of each style are skipped.
    std::vector<std::uint8_t> fillTypes;
    std::vector<std::uint16_t> lineWidths;
    std::vector<ShapeRecord> records;
    // The extremes the pen's anchor points reach, and whether it ends where it started.
    std::int32_t minY = 0, maxY = 0, minX = 0, maxX = 0;
    // Compares the final pen with the start of the last move only, so for a shape with several
    // subpaths only the last subpath decides.
    bool closed = false;
};

inline Shape decodeShape(std::span<const std::uint8_t> body)
{
    swftest::BitReader in(body);
    Shape s;
    // The layout is an id, the bounds rect, the byte-aligned style arrays, and then the bit-packed
    // records.
    s.id = in.u16();
    s.bounds = swftest::readRect(in);
    in.align();
    unsigned fills = in.u8();
    // A count byte of 255 escapes to a 16-bit count that follows it.
    if (fills == 255)
        fills = in.u16();
    for (unsigned i = 0; i < fills; ++i) {
        const std::uint8_t type = in.u8();
        s.fillTypes.push_back(type);
        if (type == 0x00) {
            // Type 0x00 has four colour bytes, which are skipped.
            in.skip(4);
        } else if (type == 0x10 || type == 0x12) {
            // Types 0x10 and 0x12 hold a matrix, then a count of entries of five bytes each; every
            // other type holds a 16-bit id and a matrix.
            swftest::readMatrix(in);
            in.align();
            const unsigned n = in.u8();
            in.skip(n * 5);
        } else {
            in.u16();
            swftest::readMatrix(in);
            in.align();
        }
    }
    unsigned lines = in.u8();
    if (lines == 255)
        lines = in.u16();
    for (unsigned i = 0; i < lines; ++i) {
        s.lineWidths.push_back(in.u16());
        // Each line style is a 16-bit width followed by four skipped colour bytes.
        in.skip(4);
    }
    // These are the bit widths of the style indexes in the records below.
    const unsigned fillBits = in.bits(4), lineBits = in.bits(4);
    std::int32_t penX = 0, penY = 0, startX = 0, startY = 0;
    bool first = true;
    // track widens the extremes to the pen; its first call sets all four, so a shape with no
    // points keeps zeros. Curve control points are never tracked, only anchors.
    auto track = [&] {
        s.minX = first ? penX : std::min(s.minX, penX);
        s.maxX = first ? penX : std::max(s.maxX, penX);
        s.minY = first ? penY : std::min(s.minY, penY);
        s.maxY = first ? penY : std::max(s.maxY, penY);
        first = false;
    };
    for (;;) {
        ShapeRecord r;
        if (in.bits(1) == 0) {
            const unsigned newStyles = in.bits(1), line = in.bits(1), fill1 = in.bits(1), fill0 = in.bits(1),
                           move = in.bits(1);
            // A non-edge record with all five flags clear ends the shape.
            if (!newStyles && !line && !fill1 && !fill0 && !move)
                break;
            r.kind = ShapeRecord::Move;
            if (move) {
                // A 5-bit width comes first, e.g. 7 means both coordinates are 7-bit signed
                // values.
                const unsigned n = in.bits(5);
                r.x = in.signedBits(n);
                r.y = in.signedBits(n);
                // A move sets both the pen and the start that closed is judged against.
                penX = startX = r.x;
                penY = startY = r.y;
                track();
            }
            if (fill0)
                r.fill0 = in.bits(fillBits);
            if (fill1) {
                r.fill1 = in.bits(fillBits);
                r.hasFill1 = true;
            }
            if (line) {
                r.line = in.bits(lineBits);
                r.hasLine = true;
            }
        } else if (in.bits(1) == 1) {
            r.kind = ShapeRecord::Straight;
            // Deltas use the 4-bit value plus 2, e.g. 3 gives 5-bit deltas.
            const unsigned n = in.bits(4) + 2;
            // A set flag means both deltas follow; otherwise a second bit picks y only or x only,
            // and the other delta stays 0.
            if (in.bits(1) == 1) {
                r.x = in.signedBits(n);
                r.y = in.signedBits(n);
            } else if (in.bits(1) == 1) {
                r.y = in.signedBits(n);
            } else {
                r.x = in.signedBits(n);
            }
            penX += r.x;
            penY += r.y;
            track();
        } else {
            r.kind = ShapeRecord::Curved;
            const unsigned n = in.bits(4) + 2;
            r.cx = in.signedBits(n);
            r.cy = in.signedBits(n);
            r.x = in.signedBits(n);
            r.y = in.signedBits(n);
            // The pen moves by the control delta plus the anchor delta, e.g. control (10,0) and
            // anchor (0,10) move it by (10,10).
            penX += r.cx + r.x;
            penY += r.cy + r.y;
            track();
        }
        s.records.push_back(r);
    }
    s.closed = penX == startX && penY == startY;
    return s;
}

// The shapes defined anywhere in the movie, in file order.
inline std::vector<Shape> shapesOf(const swftest::SwfWalker& w)
{
    std::vector<Shape> out;
    for (const auto& t : w.tags())
        if (t.code == 32)
            out.push_back(decodeShape(w.body(t)));
    return out;
}

// The first placement (with a character) of each character, by id.
inline Placement firstPlacementOf(const swftest::SwfWalker& w, std::uint16_t id)
{
    // Searches every timeline in file order, not only the main one, and answers a default
    // Placement with characterId 0 when nothing matches, without failing the test.
    for (const auto& t : w.tags())
        if (t.code == 26) {
            Placement p = placement(w, t);
            if (p.hasCharacter && p.characterId == id)
                return p;
        }
    return {};
}

} // namespace exporttest

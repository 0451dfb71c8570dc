// The faces that stand in for device fonts (text fields without outlines, "_sans", "_serif",
// "_typewriter" and system face names): the installed sans, serif and monospace faces found
// through fontconfig, their glyphs made into outlines of 1024 units per em as embedded fonts hold.
#pragma once

#include "render/Shape.h"
#include "render/Warnings.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace render {

enum class StandIn : std::uint8_t { Sans, Serif, Monospace };

// The stand-in for a device font name: serif for "_serif" and serif faces (Times, Georgia, ...),
// monospace for "_typewriter" and fixed-width faces (Courier, ...), sans for the rest.
StandIn standInFor(const std::string& fontName);

struct DeviceGlyph {
    Shape outline;      // 1024 units per em, y downward
    double advance = 0; // the same units
};

class DeviceFace {
public:
    virtual ~DeviceFace() = default;
    // Per em of 1024 units.
    virtual double ascent() const = 0;
    virtual double descent() const = 0;
    // The glyph of a Windows-1252 character; nullptr when the face has none.
    virtual const DeviceGlyph* glyph(unsigned char code) = 0;
};

class DeviceFonts {
public:
    explicit DeviceFonts(Warnings& warnings);
    ~DeviceFonts();
    DeviceFonts(const DeviceFonts&) = delete;
    DeviceFonts& operator=(const DeviceFonts&) = delete;

    // The face, opened on first use; nullptr (with a warning) when no font can be had.
    DeviceFace* face(StandIn kind, bool bold, bool italic);

private:
    Warnings& warnings_;
    std::map<int, std::unique_ptr<DeviceFace>> faces_;
};

} // namespace render

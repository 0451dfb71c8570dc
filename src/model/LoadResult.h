// What loading a design or player file answers: the production, or why there is none. A value, so
// that whoever asked decides how to say it: the window in its message boxes, the command line in one
// line, the dump in its output. Loading itself shows nothing.
#pragma once

#include "platform/Expected.h"
#include "platform/Notice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace model {

class Production;

// A load that gave up.
struct LoadFailure {
    enum class Kind {
        WrongExtension,   // the path names neither a design file (.vmd) nor a player file (.vmx)
        CannotOpen,       // the file could not be opened; `reason` is the system's
        NotDesignFile,    // wrong signature, or no complete header
        Cancelled,        // the user declined to open an older format
        NewerFormat,      // a format version above the one this program writes
        PlayerFileTooNew, // a player file of a version that only its design file can replace
        Corrupted,        // reading the objects failed; `reason` is the reader's message
        Empty,            // the file holds no production
    };
    Kind kind = Kind::CannotOpen;
    std::string file;          // the file as the user gave it
    bool player = false;       // a player file (.vmx) was read
    std::string reason;        // the system's or the reader's words, where the kind has them
    std::uint16_t version = 0; // the format version of the file's header (0: none was read)
    // What reading announced before it gave up (repairs, an unknown class), in order.
    std::vector<platform::Notice> notices;
};

// A load that succeeded. The production is installed in the manager, which owns it.
struct LoadedDesign {
    Production* production = nullptr;
    std::string file;                      // the file read (a player file's design file, when that was read)
    bool player = false;                   // a player file (.vmx) was read
    std::uint16_t version = 0;             // the file's format version
    std::vector<platform::Notice> notices; // what was repaired while reading, in order
};

using LoadResult = platform::Expected<LoadedDesign, LoadFailure>;

} // namespace model

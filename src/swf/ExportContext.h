// The export context: what every export object of one export reaches. Valid only while an export
// runs (a ProductionSwf is alive); one export at a time.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace flash {
class FObjCollection;
}
namespace model {
class Actor;
}

namespace swf {

class MovieMedia;
class SwfFontDictionary;

struct ExportContext {
    flash::FObjCollection* movie = nullptr;
    SwfFontDictionary* fonts = nullptr;
    MovieMedia* media = nullptr;
    // What a warning said was left out of the movie, so that it is said once.
    std::unordered_set<const void*> reportedLeftOut;
    // Names given to model actors, numbered in the order they were first asked for, so that the
    // same design always gives the same movie.
    std::unordered_map<const model::Actor*, int> actorNames;
};

ExportContext& exportContext();

// A name made of a letter and a number: "l3", "s0", "a12".
std::string numberedName(char prefix, int number);

// "a" and a number that stays the same for the model actor during the export.
std::string uniqueActorName(const model::Actor& actor);

} // namespace swf

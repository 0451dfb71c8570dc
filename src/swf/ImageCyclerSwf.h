// The export of an image cycler: a sequence of picture files shown one at a time in the cycler's box.
// Each picture becomes a bitmap and a box shape, defined once in the movie the first time the cycler
// shows it; a change of picture replaces the character at the cycler's depth (with its matrix and
// color transform), any other change moves it as for any actor.
//
// The files are named prefix + number + extension. The numbers may start at 0 or at 1 and be plain
// or zero-padded to 2, 3 or 4 digits: the first of these conventions under which the first picture
// is found holds for all of the cycler's pictures with that prefix. A picture that is not found is
// drawn as the half-transparent red box, with a warning that lists the places looked at.
#pragma once

#include "swf/ActorSwf.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace model {
class ImageCycler;
}

namespace swf {

class ImageCyclerSwf : public ActorSwf {
public:
    // A way of numbering picture files.
    struct Numbering {
        int first = 0;  // the number of the first picture: 0 or 1
        int digits = 1; // zero-padded to this many digits (1: plain)
    };
    // In the order they are tried.
    static constexpr Numbering kNumberings[] = {{0, 1}, {0, 2}, {0, 3}, {0, 4},
                                                {1, 1}, {1, 2}, {1, 3}, {1, 4}};
    // After this many missing pictures a cycler's further pictures are not looked for.
    static constexpr int kMostMissing = 16;

    explicit ImageCyclerSwf(model::ImageCycler& cycler);

    // Cyclers take depths above the actors of their clip, so that those keep theirs.
    bool takesIndex() const override { return false; }
    void begin(int index) override;
    void exportFrame() override;

    // The file name of picture `picture` (counted from 0) under a numbering.
    static std::string fileName(const std::string& prefix, std::int64_t picture, const std::string& extension,
                                Numbering numbering);

private:
    model::ImageCycler& cycler() const;
    // The shape that shows the picture, made and defined the first time.
    std::uint16_t shapeFor(const std::string& prefix, std::int32_t picture);
    std::uint16_t makeShape(const std::string& prefix, std::int32_t picture);
    std::uint16_t substitute();
    void warnMissing(std::int32_t picture, const std::string& why);

    flash::Twips width_, height_; // the box
    std::map<std::pair<std::string, std::int32_t>, std::uint16_t> shapes_;
    std::map<std::string, std::optional<Numbering>> numberings_; // by prefix; none: no first picture
    std::optional<std::uint16_t> substitute_;
    int missing_ = 0;
};

} // namespace swf

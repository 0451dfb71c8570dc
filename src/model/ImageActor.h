// A picture from a file in the production's image folder.
#pragma once

#include "model/Actor.h"

#include <string>

namespace model {

// fileName_ is the design file that is saved. currentFileName_ is the file used in play: it is
// copied from fileName_ on reset and changed by set-image scripts.
class ImageActor : public Actor {
public:
    ImageActor() = default;

    std::int16_t classId() const override { return 1107; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    void resetForPlay() override;
    bool acceptsScript(bool timed, int kind) const override;
    std::string describe() const override;

    const std::string& fileName() const { return fileName_; }
    void setFileName(const std::string& f) { fileName_ = f; }
    const std::string& currentFileName() const { return currentFileName_; }
    void setCurrentFileName(const std::string& f) { currentFileName_ = f; }
    bool flagA() const { return flagA_; }
    void setFlagA(bool v) { flagA_ = v; }
    // resetForPlay sets this to true.
    bool imageShown() const { return imageShown_; }
    // Files from version 57 onward store this flag, and older files get it from the intensity when
    // they are read.
    bool transparent() const { return transparent_; }
    void setTransparent(bool v) { transparent_ = v; }

private:
    std::string currentFileName_;
    std::string fileName_;
    bool flagA_ = false;
    bool imageShown_ = false;
    bool transparent_ = false;
};

} // namespace model

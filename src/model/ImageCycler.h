// A picture sequence (prefix, number, extension) that cycles at a period, or a sound (isAudio),
// whose prefix names the sound and whose cycling flag loops it.
#pragma once

#include "model/Actor.h"

#include <string>

namespace model {

// Prefix and cycling each exist twice: the saved design value and a current value for play, which
// resetForPlay copies across and instant scripts change. index_ and lastChangeTime_ hold play
// state only, and reset sets both to 0.
class ImageCycler : public Actor {
public:
    ImageCycler() = default;

    std::int16_t classId() const override { return 1108; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    void resetForPlay() override;
    bool acceptsScript(bool timed, int kind) const override;
    std::string describe() const override;
    void runScripts(std::int32_t t) override;

    const std::string& prefix() const { return prefix_; }
    void setPrefix(const std::string& p) { prefix_ = p; }
    const std::string& currentPrefix() const { return currentPrefix_; }
    void setCurrentPrefix(const std::string& p) { currentPrefix_ = p; }
    std::int32_t index() const { return index_; }
    // There is no range check here. The next runScripts step resets any index at or past
    // imageCount_ to 0.
    void setIndex(std::int32_t i) { index_ = i; }
    std::int32_t imageCount() const { return imageCount_; }
    void setImageCount(std::int32_t n) { imageCount_ = n; }
    const std::string& extension() const { return extension_; }
    void setExtension(const std::string& e) { extension_ = e; }
    std::int32_t lastChangeTime() const { return lastChangeTime_; }
    bool reservedFlag() const { return reservedFlag_; }
    void setReservedFlag(bool v) { reservedFlag_ = v; }
    std::int32_t period() const { return period_; }
    // This is compared with the difference between play times in runScripts. A period of 0
    // advances the frame on every call at or after the last change.
    void setPeriod(std::int32_t p) { period_ = p; }
    bool currentCycling() const { return currentCycling_; }
    void setCurrentCycling(bool v) { currentCycling_ = v; }
    bool cycling() const { return cycling_; }
    void setCycling(bool v) { cycling_ = v; }
    bool isAudio() const { return isAudio_; }
    void setAudio(bool v) { isAudio_ = v; }

private:
    std::string currentPrefix_;
    std::string prefix_;
    std::int32_t index_ = 0;
    // With a count of 0 or 1, every step leaves the index at 0.
    std::int32_t imageCount_ = 0;
    std::string extension_;
    std::int32_t lastChangeTime_ = 0;
    bool reservedFlag_ = false;
    std::int32_t period_ = 1000;
    // The current value is off until resetForPlay copies in the design value, which defaults to
    // on.
    bool currentCycling_ = false;
    bool cycling_ = true;
    // This flag changes both the layout that is written and the scripts that are accepted, so it
    // must be set before writing.
    bool isAudio_ = false;
};

} // namespace model

// The export of a sound actor: no picture and no depth, only sound tags in its clip's frames. The
// sound's file is defined once in the movie (MP3); the actor starts it in the frame in which the
// model raises its play counter, looping while its looping flag is on, and stops it when looping is
// turned off, before it starts again, and when the scene ends.
#pragma once

#include "swf/ActorSwf.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace model {
class ImageCycler;
}

namespace swf {

class SoundActorSwf : public ActorSwf {
public:
    // A looping sound plays this many times, which is as long as any scene lasts.
    static constexpr std::uint16_t kLoops = 65535;

    explicit SoundActorSwf(model::ImageCycler& sound);

    bool takesIndex() const override { return false; }
    void begin(int index) override;
    void exportFrame() override;
    void sceneEnding(ActorGroupSwf& sceneClip) override;

    // The files a sound's name is looked for as: the name itself when it has an extension, else the
    // name with each of the sound extensions.
    static std::vector<std::string> candidateNames(const std::string& name);

private:
    model::ImageCycler& sound() const;
    void startSound();
    void stopAll(ActorGroupSwf& clip);
    // The file of the name, or none (warned once per name).
    std::optional<std::string> fileOf(const std::string& name);

    std::int32_t plays_ = 0;
    bool looping_ = false;
    struct Playing {
        std::uint16_t soundId;
        std::string file;
        bool operator<(const Playing& other) const { return soundId < other.soundId; }
    };
    std::set<Playing> playing_; // started and not stopped since
    std::set<std::string> warned_;
};

} // namespace swf

// The pictures and sounds that image cyclers and sound actors bring into the movie. Each file is
// defined once, the first time a scene needs it, in a group of definitions that stands in the movie
// just before that scene's clip: a cycler that changes its picture or a sound that starts in the
// middle of a scene has its definition in place before the clip is played.
//
// It also keeps the sound track of the movie (which file starts or stops in which frame of which
// scene), so that an export that makes its own sound track, a video, can take it from here and decode
// the files with audio::decodeSound.
#pragma once

#include "swf/PictureBitmaps.h"

#include "flash/FObj.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace flash {
class FObjCollection;
class FTagGroup;
} // namespace flash

namespace swf {

class MovieMedia {
public:
    struct Picture {
        std::uint16_t bitmapId = 0;
        int width = 0, height = 0; // pixels
    };
    struct Sound {
        std::uint16_t soundId = 0;
        int rate = 0, channels = 0;
        std::uint32_t sampleCount = 0;
    };
    enum class SoundChange { Start, Stop };
    struct SoundEvent {
        std::size_t scene = 0;
        std::int64_t frame = 0; // of the scene, from 0
        SoundChange change = SoundChange::Start;
        std::string file; // as found on disk
        bool loops = false;
    };

    // Opens the group of definitions for a scene, in the movie before the scene's clip, when the
    // scene holds cyclers or sounds (the movie holds back what follows an open group).
    void beginScene(flash::FObjCollection& movie, std::size_t scene, bool holdsMedia);
    // Closes the scene's group: the scene's clip is complete, so the group can go into the movie
    // before it.
    void endScene();
    // The frame of the scene that is being exported (from 0).
    void setFrame(std::int64_t frame) { frame_ = frame; }
    // Adds a definition to the group of the scene being exported.
    void addDefinition(std::unique_ptr<flash::FObj> definition);

    // The picture file's bitmap, defined once; or the reason it cannot be shown.
    std::variant<Picture, std::string> picture(const std::string& file, PictureFormat format);
    // The sound file, defined once as an MP3 sound; or the reason it cannot be played.
    std::variant<Sound, std::string> sound(const std::string& file);

    void recordSound(SoundChange change, const std::string& file, bool loops);
    const std::vector<SoundEvent>& soundEvents() const { return soundEvents_; }

private:
    flash::FTagGroup* group_ = nullptr; // owned by the movie; null once the scene has ended
    std::size_t scene_ = 0;
    std::int64_t frame_ = 0;
    std::map<std::string, std::variant<Picture, std::string>> pictures_;
    std::map<std::string, std::variant<Sound, std::string>> sounds_;
    std::vector<SoundEvent> soundEvents_;
};

} // namespace swf

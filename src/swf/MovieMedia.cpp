/*
 * Collects the picture and sound definitions of each scene into an FTagGroup placed in the movie,
 * and records the movie's sound changes. beginScene opens the group when the scene holds media.
 * picture and sound build each file once, send the new definition through addDefinition into that
 * group, and cache either the result or the failure text by file name. endScene finishes the
 * group. A file not yet cached must be asked for between beginScene and endScene of a
 * media-holding scene, or addDefinition throws. recordSound stamps each change with the scene from
 * beginScene and the frame from setFrame.
 */
#include "swf/MovieMedia.h"

#include "audio/AudioError.h"
#include "audio/MovieSound.h"
#include "flash/FObjCollection.h"
#include "flash/FSounds.h"
#include "flash/FTagGroup.h"
#include "graphics/FileBytes.h"
#include "platform/Diagnostics.h"

#include <algorithm>
#include <stdexcept>

namespace swf {

void MovieMedia::beginScene(flash::FObjCollection& movie, std::size_t scene, bool holdsMedia)
{
    // Cleared first, so a scene without media cannot add to the previous scene's group.
    group_ = nullptr;
    if (holdsMedia) {
        auto group = std::make_unique<flash::FTagGroup>();
        // The raw pointer is taken before ownership moves to the movie.
        group_ = group.get();
        movie.addObject(std::move(group));
    }
    scene_ = scene;
    frame_ = 0;
}

void MovieMedia::endScene()
{
    // A finished group may be dropped by the movie once it has been written.
    if (group_ != nullptr)
        group_->finish();
    group_ = nullptr;
}

void MovieMedia::addDefinition(std::unique_ptr<flash::FObj> definition)
{
    // This is reached when a scene not flagged as holding media asks for a file that is not cached
    // yet.
    if (group_ == nullptr)
        throw std::logic_error("a definition for a scene that was found to hold no cyclers or sounds");
    group_->addObject(std::move(definition));
}

std::variant<MovieMedia::Picture, std::string> MovieMedia::picture(const std::string& file,
                                                                   PictureFormat format)
{
    // Failures are cached too, so a bad file is read only once and later calls get the same text.
    if (auto known = pictures_.find(file); known != pictures_.end())
        return known->second;
    std::variant<PictureBitmap, std::string> made = makePictureBitmap(file, format);
    std::variant<Picture, std::string> result;
    if (auto* bitmap = std::get_if<PictureBitmap>(&made)) {
        // The id is read before the bitmap is moved into the group.
        result = Picture{bitmap->bitmap->characterId(), bitmap->width, bitmap->height};
        addDefinition(std::move(bitmap->bitmap));
    } else {
        result = std::get<std::string>(made);
    }
    return pictures_.emplace(file, std::move(result)).first->second;
}

std::variant<MovieMedia::Sound, std::string> MovieMedia::sound(const std::string& file)
{
    if (auto known = sounds_.find(file); known != sounds_.end())
        return known->second;
    std::variant<Sound, std::string> result;
    if (std::optional<std::vector<std::uint8_t>> bytes = graphics::readFileBytes(file)) {
        try {
            audio::MovieSound made = audio::makeMovieSound(*bytes);
            // The raw file bytes are released once decoded.
            bytes.reset();
            // The integer division drops leftover seconds from the minute count.
            if (made.cut)
                platform::warning("sound file " + file + " plays longer than " +
                                  std::to_string(audio::kMaxSoundSeconds / 60) +
                                  " minutes; the movie keeps its first " +
                                  std::to_string(audio::kMaxSoundSeconds / 60) + " minutes");
            // The seek value is clamped to fit the int16 field: 40000 becomes 32767 and -5 becomes
            // 0.
            auto definition = std::make_unique<flash::FDTDefineSound>(
                *flash::soundRateOf(made.rate), made.channels == 2, made.sampleCount,
                static_cast<std::int16_t>(std::clamp(made.seekSamples, 0, 0x7FFF)), std::move(made.mp3));
            result = Sound{definition->characterId(), made.rate, made.channels, made.sampleCount};
            addDefinition(std::move(definition));
        } catch (const audio::AudioError& e) {
            result = "sound file " + file + " cannot be played: " + e.what();
        }
    } else {
        result = "sound file " + file + " cannot be read";
    }
    return sounds_.emplace(file, std::move(result)).first->second;
}

void MovieMedia::recordSound(SoundChange change, const std::string& file, bool loops)
{
    soundEvents_.push_back(SoundEvent{scene_, frame_, change, file, loops});
}

} // namespace swf

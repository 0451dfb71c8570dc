/*
 * Emits start and stop sound tags for a sound actor into its clip. They follow the model's play
 * counter and looping flag, read every frame. begin takes both as the baseline; exportFrame starts
 * the sound when the counter rises and stops all of the actor's sounds when looping turns off.
 * Each start turns the actor's current name into a file through candidateNames and the sound file
 * search, then asks the shared movie media for the sound's definition. Every start and stop is
 * also recorded with the media. Warnings about a name are given once per actor through warned_.
 */
#include "swf/SoundActorSwf.h"

#include "flash/FSounds.h"
#include "model/ImageCycler.h"
#include "platform/Diagnostics.h"
#include "platform/Text.h"
#include "platform/WindowsPath.h"
#include "swf/ActorGroupSwf.h"
#include "swf/ExportContext.h"
#include "swf/ImageFiles.h"
#include "swf/MovieMedia.h"
#include "swf/UserNames.h"

namespace swf {

namespace {
// Tried in this order for a name without an extension; any case matches.
constexpr const char* kSoundExtensions[] = {".wav", ".au", ".aif", ".aiff", ".mp3"};
} // namespace

SoundActorSwf::SoundActorSwf(model::ImageCycler& sound) : ActorSwf(sound) {}

model::ImageCycler& SoundActorSwf::sound() const
{
    return static_cast<model::ImageCycler&>(actor_);
}

std::vector<std::string> SoundActorSwf::candidateNames(const std::string& name)
{
    const platform::WindowsPath path = platform::parseWindowsPath(name);
    // An empty path gives an empty last component with no dot, so every extension is tried.
    const std::string last = path.components.empty() ? std::string() : path.components.back();
    const std::size_t dot = last.rfind('.');
    // A dot first or last is no extension: "bell.mp3" is kept as it is, while ".wav" and "bell"
    // get each extension appended in turn.
    if (dot != std::string::npos && dot != 0 && dot + 1 < last.size())
        return {name};
    std::vector<std::string> names;
    for (const char* extension : kSoundExtensions)
        names.push_back(name + extension);
    return names;
}

void SoundActorSwf::begin(int index)
{
    index_ = index;
    // A count already raised before the scene begins starts nothing, since only rises after this
    // baseline do.
    plays_ = sound().index();
    looping_ = sound().currentCycling();
}

void SoundActorSwf::exportFrame()
{
    const bool looping = sound().currentCycling();
    // Without a parent clip there is nowhere to put the stop tags, so the playing set is left as
    // it is.
    if (looping_ && !looping && parent_)
        stopAll(*parent_);
    looping_ = looping;
    const std::int32_t plays = sound().index();
    if (plays > plays_)
        startSound();
    plays_ = plays;
}

void SoundActorSwf::sceneEnding(ActorGroupSwf& sceneClip)
{
    stopAll(sceneClip);
}

std::optional<std::string> SoundActorSwf::fileOf(const std::string& name)
{
    FileSearch all;
    for (const std::string& candidate : candidateNames(name)) {
        FileSearch search = findSoundFile(candidate);
        if (search.found)
            return search.found;
        // The places of every candidate are gathered, so the warning names everything that was
        // looked for.
        all.tried.insert(all.tried.end(), search.tried.begin(), search.tried.end());
    }
    // warned_ is shared with the definition failure in startSound, so a name is warned about at
    // most once for either reason.
    if (warned_.insert(name).second) {
        const std::string places = placesTried(all);
        platform::warning(actorText(actor_, exportedScene()) + ": sound file \"" +
                          platform::storedNameToUtf8(name) + "\" " +
                          (places.empty() ? "names no file" : "not found (looked for " + places + ")") +
                          "; the movie plays nothing there");
    }
    return std::nullopt;
}

void SoundActorSwf::startSound()
{
    if (!parent_)
        return;
    const std::string name = sound().currentPrefix();
    const std::optional<std::string> file = fileOf(name);
    if (!file)
        return;
    MovieMedia& media = *exportContext().media;
    const std::variant<MovieMedia::Sound, std::string> defined = media.sound(*file);
    if (const auto* reason = std::get_if<std::string>(&defined)) {
        if (warned_.insert(name).second)
            platform::warning(actorText(actor_, exportedScene()) + ": " + *reason +
                              "; the movie plays nothing there");
        return;
    }
    const auto id = std::get<MovieMedia::Sound>(defined).soundId;
    // One actor plays its sound once at a time: a new start ends the one before.
    if (playing_.count(Playing{id, *file}) != 0) {
        parent_->addTag(flash::FCTStartSound::stop(id));
        media.recordSound(MovieMedia::SoundChange::Stop, *file, false);
    }
    parent_->addTag(
        flash::FCTStartSound::start(id, looping_ ? std::optional<std::uint16_t>(kLoops) : std::nullopt));
    media.recordSound(MovieMedia::SoundChange::Start, *file, looping_);
    playing_.insert(Playing{id, *file});
}

void SoundActorSwf::stopAll(ActorGroupSwf& clip)
{
    // The stop tags go to the clip passed in, which at scene end is the scene clip rather than the
    // parent.
    for (const Playing& p : playing_) {
        clip.addTag(flash::FCTStartSound::stop(p.soundId));
        exportContext().media->recordSound(MovieMedia::SoundChange::Stop, p.file, false);
    }
    playing_.clear();
}

} // namespace swf

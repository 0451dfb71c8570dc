/*
 * Drives a Mixer one video frame at a time. nextFrame first applies that frame's events, then
 * mixes exactly that frame's share of samples into buffer_. buffer_ is reused, so the returned
 * span is resized by the next call. apply turns a StartSound into a mixer voice, a stop or
 * nothing. sound decodes and resamples each id once and caches null for an id that fails, so its
 * warning is given only once.
 */
#include "render/SoundTrack.h"

#include "audio/AudioError.h"
#include "render/SoundDecoder.h"
#include "render/TagCodes.h"

#include <cmath>
#include <string>

namespace render {

SoundTrack::SoundTrack(const Movie& movie, int sampleRate, double frameRate)
    : movie_(movie), sampleRate_(sampleRate), frameRate_(frameRate)
{
    // One warning for each code the movie reports in otherSoundTags.
    for (const std::uint16_t code : movie.otherSoundTags())
        movie.warnings().add(tag::name(code) + " is not played: the sound track holds the movie's event " +
                             "sounds (StartSound) only");
}

std::span<const float> SoundTrack::nextFrame(std::span<const SoundEvent> events)
{
    for (const SoundEvent& e : events)
        apply(e);
    ++frames_;
    // Counted from the start, so that frames of a fractional length never drift.
    const auto end =
        static_cast<std::uint64_t>(std::llround(static_cast<double>(frames_) * sampleRate_ / frameRate_));
    // The min keeps count at 0, rather than wrapping, if end ever falls below the samples already
    // made.
    const std::uint64_t count = end - std::min(end, samplesMade_);
    samplesMade_ += count;
    buffer_.resize(static_cast<std::size_t>(count) * audio::kMixChannels);
    mixer_.mix(buffer_);
    return buffer_;
}

void SoundTrack::apply(const SoundEvent& event)
{
    if (event.kind == SoundEventKind::StopAll) {
        mixer_.stopAll();
        return;
    }
    const StartSound& start = event.start;
    const SoundInfo& info = start.info;
    // A stop stops every voice keyed by this sound id and starts nothing.
    if (info.syncStop) {
        mixer_.stop(start.soundId);
        return;
    }
    if (info.noMultiple && mixer_.playing(start.soundId))
        return;
    std::shared_ptr<const audio::MixSound> sound = this->sound(start.soundId);
    if (!sound)
        return;
    if (info.hasEnvelope)
        movie_.warnings().add("the envelope of StartSound (sound " + std::to_string(start.soundId) +
                              ") is left out: the sound plays at its own level");
    // In and out points count samples at 44.1 kHz.
    const auto toFrames = [this](std::uint32_t point) {
        // 64-bit arithmetic, since a 32-bit point times the rate can exceed 32 bits. Example: at
        // 48000 Hz, point 44100 becomes frame 48000.
        return static_cast<std::size_t>(static_cast<std::uint64_t>(point) *
                                        static_cast<std::uint64_t>(sampleRate_) / kSoundPointRate);
    };
    audio::Mixer::Voice voice;
    voice.key = start.soundId;
    voice.sound = std::move(sound);
    voice.from = info.inPoint ? toFrames(*info.inPoint) : 0;
    if (info.outPoint)
        voice.to = toFrames(*info.outPoint);
    voice.times = info.loops;
    mixer_.start(std::move(voice));
}

std::shared_ptr<const audio::MixSound> SoundTrack::sound(std::uint16_t id)
{
    if (const auto known = sounds_.find(id); known != sounds_.end())
        return known->second;
    // The null entry is inserted before decoding. If decoding fails, the entry stays null and
    // later calls return at the find above without warning again.
    std::shared_ptr<const audio::MixSound>& made = sounds_[id];
    const SoundDefinition* definition = movie_.sound(id);
    if (!definition) {
        movie_.warnings().add("StartSound names sound " + std::to_string(id) +
                              ", which is never defined (or cannot be read); nothing plays there");
        return nullptr;
    }
    const std::string what = "DefineSound (character " + std::to_string(id) + ")";
    Expected<audio::Pcm> pcm = decodeDefinedSound(*definition);
    if (!pcm) {
        movie_.warnings().add(what + " is not played: " + pcm.error().message);
        return nullptr;
    }
    try {
        made = std::make_shared<const audio::MixSound>(audio::toMixSound(*pcm, sampleRate_));
    } catch (const audio::AudioError& e) {
        movie_.warnings().add(what + " is not played: " + e.what());
    }
    return made;
}

} // namespace render

// The export of a whole production: owns the movie being built and the scene exports, writes the
// opening frames of the main timeline (loading message, preloader, the scene dispatcher) and lets
// each scene record its frames.
#pragma once

#include "swf/ActorGroupSwf.h"

#include "flash/FObjCollection.h"

#include <memory>
#include <vector>

namespace model {
class Production;
}

namespace swf {

class MovieMedia;
class SwfFontDictionary;

class ProductionSwf : public SEventHandlerSwf {
public:
    // Creates the movie and the font dictionary and publishes both as the export context.
    explicit ProductionSwf(model::Production& production);
    ~ProductionSwf() override;
    ProductionSwf(const ProductionSwf&) = delete;
    ProductionSwf& operator=(const ProductionSwf&) = delete;

    // One scene export per scene, each with its tree of actor exports; then the fonts the texts
    // need, the first objects of the movie.
    virtual void prepareScenes();
    virtual void beginScene(size_t sceneIndex);
    virtual void exportSceneFrame(size_t sceneIndex);
    virtual void endScene(size_t sceneIndex);

    // Frames 1 to 3 of the main timeline, for a production of sceneCount scenes.
    void addOpeningFrames(size_t sceneCount);

    flash::FObjCollection& movie() { return *movie_; }
    // The pictures and sounds of cyclers and sound actors, with the movie's sound track.
    const MovieMedia& media() const { return *media_; }
    // Whether any scene holds a sound actor.
    bool hasSounds() const { return hasSounds_; }
    const std::vector<std::unique_ptr<SceneSwf>>& scenes() const { return scenes_; }

private:
    model::Production& production_;
    std::unique_ptr<flash::FObjCollection> movie_;
    std::unique_ptr<SwfFontDictionary> fonts_;
    std::unique_ptr<MovieMedia> media_;
    std::vector<std::unique_ptr<SceneSwf>> scenes_;
    std::int64_t frame_ = 0; // of the scene being exported
    bool hasSounds_ = false;
    std::vector<bool> sceneHoldsMedia_; // per scene: whether it holds cyclers or sounds
};

// The dispatcher's actions for a production of sceneCount scenes (frame 3 of the main timeline). With
// stopSounds, it first stops every sound, so that no sound goes on into the next scene.
void addDispatchActions(flash::FCTDoAction& list, size_t sceneCount, bool stopSounds = false);

} // namespace swf

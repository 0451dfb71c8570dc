// The one production manager of the process: it owns the production and the preview state. The
// manager registers itself as the current one while it exists.
#pragma once

#include "model/Basics.h"
#include "model/LoadResult.h"
#include "platform/Notice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ufos {
class ObjInputStream;
class ObjOutputStream;
} // namespace ufos

namespace model {

class Production;
class Scene;

class ProductionManager {
public:
    ProductionManager();
    virtual ~ProductionManager();
    ProductionManager(const ProductionManager&) = delete;
    ProductionManager& operator=(const ProductionManager&) = delete;

    // The newest manager that still exists, or null.
    static ProductionManager* currentManager();

    virtual void setProductionSize(int width, int height);
    // The production's stage (Production::getSize), none without a production.
    virtual std::optional<Point> productionSize() const;
    virtual Scene* currentScene() const { return currentScene_; }
    // setCurrentScene, keeping the modified flag.
    virtual void showScene(Scene* scene);
    virtual bool dirty() const { return dirty_; }
    virtual void setDirty(bool d) { dirty_ = d; }
    // Stores the scene and runs it to the preview time; answers the modified flag noted before.
    virtual bool setCurrentScene(Scene* scene);
    virtual void setModified(bool modified);
    virtual int time() const;
    // setTime, keeping the modified flag.
    virtual void rewind(float t);
    // Clamps t to the current scene's limited duration (10000 without one) and runs the scene to it.
    virtual bool setTime(float t);
    virtual void setPreviewEvent(int type);
    virtual int previewEvent() const { return previewEvent_; }
    virtual Scene* current() const { return overrideScene_ ? overrideScene_ : currentScene_; }
    virtual void setOverride(Scene* scene) { overrideScene_ = scene; }
    virtual void startScene(Scene* scene);
    virtual Production* production() const { return production_.get(); }
    // Installs the production, leaving the modified flag as it was.
    virtual void setProduction(std::unique_ptr<Production> production);
    // Destroys the old production, installs the new one and shows its first scene; answers the
    // modified flag noted before.
    virtual bool replaceProduction(std::unique_ptr<Production> production);
    virtual void setPath(const std::string& path) { path_ = path; }
    virtual std::string path() const { return path_; }
    // A new production with one scene named "Scene 1"; clears the modified flag.
    virtual std::unique_ptr<Production> newProduction();
    virtual void setMode(std::uint8_t mode) { mode_ = mode; }
    // mode, unless it is 2: then flag.
    virtual bool effectiveFlag() const { return mode_ == 2 ? flag_ : mode_ != 0; }
    virtual void setFlag(bool on);
    virtual bool flag() const { return flag_; }
    virtual void restartScene();
    virtual void deleteScene(Scene* scene);

    std::uint8_t mode() const { return mode_; }
    float previewTime() const { return time_; }

    // --- What the model tells the user ---------------------------------------------------------

    // Notices (repairs, warnings about a design) go to whoever runs the manager: the window shows
    // them as boxes, the command line as warnings. During a load they are collected into its result
    // instead. Without a handler, a notice is a warning on the console.
    using NoticeHandler = std::function<void(const platform::Notice&)>;
    void setNoticeHandler(NoticeHandler handler) { noticeHandler_ = std::move(handler); }
    void notify(const platform::Notice& notice);
    // A question the model puts (whether to go on); answered by the handler, yes without one.
    using QuestionHandler = std::function<bool(const platform::Notice&)>;
    void setQuestionHandler(QuestionHandler handler) { questionHandler_ = std::move(handler); }
    bool ask(const platform::Notice& question);
    // Asked by an interactive load of a file of an older format (its version given): whether to
    // open it. Without a handler the file is opened.
    using OlderFormatQuestion = std::function<bool(std::uint16_t version)>;
    void setOlderFormatQuestion(OlderFormatQuestion question) { olderFormatQuestion_ = std::move(question); }

    // --- Design and player files -------------------------------------------------------------

    // Checks that every action has a target actor; tells the report of the first that has none
    // (notify) and answers false. True without a production.
    virtual bool verifyIntegrity();
    // Saves the design file at the path (and the player file with it); the image and sound
    // folders are created first. A player path becomes the design file's. False when a save failed.
    virtual bool saveAll(bool withPlayer);
    // Creates the production's image and sound folders beside the design file, telling of new ones.
    virtual void createResourceDirectories();
    // Writes the production to base + ".vmd" (design) or base + ".vmx" / ".cab" (player). The file
    // is replaced only when every byte was written; a failure is told (notify) and answered with false.
    virtual bool save(const std::string& base, std::int32_t signature);
    // save, for a file name given whole.
    bool saveFile(const std::string& fileName, std::int32_t signature);
    // Opens the path: the design file, or for a player file the design file of the same name when
    // it loads, else the player file. Extensions count in any case, and the file opened is the one
    // named (a design file beside a player file is found ignoring case); a path with another
    // extension is refused. The file's folder becomes the current directory. Interactive: an older
    // format is asked about (setOlderFormatQuestion).
    virtual LoadResult open();
    // Loads base + ".vmd" (design) or base + ".vmx" (player). Only an interactive load asks about an
    // older format; no load shows anything: what went wrong is in the result.
    virtual LoadResult load(const std::string& base, std::int32_t signature, bool interactive);
    // Offsets 10 to 19 of a file: the stamp, the length and a constant.
    virtual void readPrologue(ufos::ObjInputStream& in);
    virtual void writePrologue(ufos::ObjOutputStream& out);

    // load, for a file name given whole.
    LoadResult loadFile(const std::string& fileName, std::int32_t signature, bool interactive);

    // The 32-bit stamp carried from the last file read into the next file written. Process-wide.
    static std::int32_t stamp();
    static void setStamp(std::int32_t stamp);

private:
    // loadFile, whose result names shownName: the file as the user gave it.
    LoadResult loadFile(const std::string& fileName, const std::string& shownName, std::int32_t signature,
                        bool interactive);
    // ".vmd" for a design file; ".cab" or ".vmx" for a player file, as the production asks.
    std::string playerOrDesignExtension(std::int32_t signature) const;

    NoticeHandler noticeHandler_;
    QuestionHandler questionHandler_;
    OlderFormatQuestion olderFormatQuestion_;
    std::vector<platform::Notice>* loadNotices_ = nullptr; // while a load collects them

    std::unique_ptr<Production> production_;
    Scene* currentScene_ = nullptr;
    Scene* overrideScene_ = nullptr;
    std::int32_t previewEvent_ = 6;
    bool dirty_ = false;
    std::string path_;
    float time_ = 0;
    std::uint8_t mode_ = 2;
    bool flag_ = false;
};

// What the model tells the user, through the current manager (collected into a load's result while
// one runs); a warning on the console when there is no manager. And the questions it puts: answered
// by the current manager's handler, yes without one.
void notify(const platform::Notice& notice);
bool ask(const platform::Notice& question);

} // namespace model

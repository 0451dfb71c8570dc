// The one production manager of the process: it owns the production and the preview state. The
// manager registers itself as the current one while it exists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

    // The manager that exists now, or null.
    static ProductionManager* currentManager();

    virtual void setProductionSize(int width, int height);
    virtual void getProductionSize(int& width, int& height) const;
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
    virtual bool replaceProduction(std::unique_ptr<Production> production, int& width, int& height);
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

    // --- Design and player files -------------------------------------------------------------

    // Why the last load gave up.
    enum class LoadFailure {
        None,
        CannotOpen,       // the file could not be opened (the reason is the last load error)
        NotDesignFile,    // wrong signature, or no complete header
        Cancelled,        // the user declined to open an older format
        NewerFormat,      // a format version above the one this program writes
        PlayerFileTooNew, // a player file of a version that only the design file can replace
        Corrupted,        // reading the objects failed
        Empty,            // the file holds no production
        WrongExtension,   // the path names neither a design file (.vmd) nor a player file (.vmx)
    };

    // Checks that every action has a target actor; shows the report of the first that has none
    // and answers false. True without a production.
    virtual bool verifyIntegrity();
    // Saves the design file at the path (and the player file with it); the image and sound
    // folders are created first. A player path becomes the design file's. False when a save failed.
    virtual bool saveAll(bool withPlayer);
    // Creates the production's image and sound folders beside the design file, announcing new ones.
    virtual void createResourceDirectories();
    // Writes the production to base + ".vmd" (design) or base + ".vmx" / ".cab" (player). The file
    // is replaced only when every byte was written; a failure is shown and answered with false.
    virtual bool save(const std::string& base, std::int32_t signature);
    // save, for a file name given whole.
    bool saveFile(const std::string& fileName, std::int32_t signature);
    // Opens the path: the design file, or for a player file the design file of the same name when
    // it loads, else the player file. Extensions count in any case, and the file opened is the one
    // named (a design file beside a player file is found ignoring case); a path with another
    // extension is refused. The file's folder becomes the current directory.
    virtual bool open();
    // Loads base + ".vmd" (design) or base + ".vmx" (player); interactive loads show what went wrong.
    virtual bool load(const std::string& base, std::int32_t signature, bool interactive);
    // Offsets 10 to 19 of a file: the stamp, the length and a constant.
    virtual void readPrologue(ufos::ObjInputStream& in);
    virtual void writePrologue(ufos::ObjOutputStream& out);

    // load, for a file name given whole.
    bool loadFile(const std::string& fileName, std::int32_t signature, bool interactive);
    LoadFailure lastLoadFailure() const { return loadFailure_; }
    // The reader's message when the objects could not be read; the system's reason when the file
    // could not be opened.
    const std::string& lastLoadError() const { return loadError_; }
    // The format version of the last file whose header was read (0 when none).
    std::uint16_t lastLoadVersion() const { return loadVersion_; }

    // The 32-bit stamp carried from the last file read into the next file written. Process-wide.
    static std::int32_t stamp();
    static void setStamp(std::int32_t stamp);

private:
    // loadFile, whose boxes name shownName: the file as the user gave it.
    bool loadFile(const std::string& fileName, const std::string& shownName, std::int32_t signature,
                  bool interactive);
    // ".vmd" for a design file; ".cab" or ".vmx" for a player file, as the production asks.
    std::string playerOrDesignExtension(std::int32_t signature) const;

    LoadFailure loadFailure_ = LoadFailure::None;
    std::string loadError_;
    std::uint16_t loadVersion_ = 0;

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

} // namespace model

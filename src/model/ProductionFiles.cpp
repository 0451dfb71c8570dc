// The production manager's file operations: opening, loading and saving design and player files.
#include "model/ProductionManager.h"
#include "platform/Diagnostics.h"

#include "model/Production.h"
#include "model/ProductionVerifier.h"
#include "model/Scene.h"
#include "model/StreamClasses.h"
#include "platform/Cursor.h"
#include "platform/FileNames.h"
#include "platform/Notice.h"
#include "platform/Printable.h"
#include "platform/WindowsPath.h"
#include "ufos/ByteStreams.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"
#include "ufos/UfosException.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace model {

namespace {

std::int32_t& processStamp()
{
    static std::int32_t stamp = 0;
    return stamp;
}

// The oldest format version this program reads without converting, and the newest player file
// that may stand in for a design file.
constexpr int kCurrentVersion = ufos::kDesignVersion;
constexpr int kNewestEditablePlayerVersion = 54;
// Files before this version counted plays from zero.
constexpr int kPlayCountFromOneVersion = 33;
// Where the length of a file is patched in: after the header and the stamp.
constexpr std::uint64_t kLengthOffset = 14;

// A path taken apart as the system's path splitter does: the folder (with its last separator),
// the name and the extension (with its dot).
struct PathParts {
    std::string directory;
    std::string name;
    std::string extension;
};

PathParts splitPath(const std::string& path)
{
    PathParts parts;
    const size_t slash = path.find_last_of('/');
    const size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    parts.directory = path.substr(0, fileStart);
    const std::string file = path.substr(fileStart);
    const size_t dot = file.find_last_of('.');
    parts.name = dot == std::string::npos ? file : file.substr(0, dot);
    parts.extension = dot == std::string::npos ? std::string() : file.substr(dot);
    return parts;
}

// The folder as an absolute path (with its separator), so that it stays right once it is the
// current directory.
std::string absoluteDirectory(const std::string& directory)
{
    if (directory.empty() || directory.front() == '/')
        return directory;
    std::error_code error;
    std::string absolute = std::filesystem::absolute(directory, error).string();
    if (error)
        return directory;
    if (absolute.back() != '/')
        absolute += '/';
    return absolute;
}

// The design file beside a player file: the same name with the design extension, found as on
// Windows (the name as written first, then ignoring case).
std::optional<std::string> designFileOf(const std::string& playerFile)
{
    const std::filesystem::path design(platform::withExtension(playerFile, ".vmd"));
    const std::optional<std::filesystem::path> found =
        platform::findIgnoringCase(design.parent_path(), {design.filename().string()});
    if (!found)
        return std::nullopt;
    return found->string();
}

} // namespace

std::int32_t ProductionManager::stamp()
{
    return processStamp();
}

void ProductionManager::setStamp(std::int32_t stamp)
{
    processStamp() = stamp;
}

bool ProductionManager::verifyIntegrity()
{
    if (!production_)
        return true;
    IntegrityVerifier verifier;
    production_->accept(verifier);
    if (verifier.passed())
        return true;
    notify({verifier.report(), "Design requires changes before proceeding", platform::MbIcon::Error});
    return false;
}

void ProductionManager::readPrologue(ufos::ObjInputStream& in)
{
    setStamp(in.readI32());
    in.readI32(); // the length
    in.readI16(); // a constant
}

void ProductionManager::writePrologue(ufos::ObjOutputStream& out)
{
    out.writeI32(stamp());
    out.writeI32(0); // the length, patched when the production is written
    out.writeI16(7);
}

LoadResult ProductionManager::open()
{
    // Only a design or player file is loaded: another file is not taken for the design of the
    // same name.
    if (!platform::isDesignFileName(path_)) {
        LoadFailure failure;
        failure.kind = LoadFailure::Kind::WrongExtension;
        failure.file = path_;
        failure.reason = "not a design file (.vmd) or a player file (.vmx)";
        return platform::Unexpected(std::move(failure));
    }
    const PathParts parts = splitPath(path_);
    const std::string directory = absoluteDirectory(parts.directory);
    // Image names and a relative movie destination are relative to the design file's folder.
    if (!directory.empty() && ::chdir(directory.c_str()) != 0)
        platform::warning("cannot change to the folder " + platform::quoted(directory) + ": " +
                          std::strerror(errno));
    // The name as the user gave it, in a folder that stays right in the new current directory.
    const std::string file = directory + parts.name + parts.extension;
    if (!platform::hasExtension(path_, ".vmx"))
        return loadFile(file, path_, ufos::kDesignSignature, true);
    // A player file was chosen: its design file, when there is one, is what the user edits.
    if (const std::optional<std::string> design = designFileOf(file)) {
        LoadResult loaded = loadFile(*design, *design, ufos::kDesignSignature, false);
        if (loaded) {
            path_ = *design;
            return loaded;
        }
    }
    return loadFile(file, path_, ufos::kPlayerSignature, true);
}

LoadResult ProductionManager::load(const std::string& base, std::int32_t signature, bool interactive)
{
    return loadFile(base + (signature == ufos::kDesignSignature ? ".vmd" : ".vmx"), signature, interactive);
}

LoadResult ProductionManager::loadFile(const std::string& fileName, std::int32_t signature, bool interactive)
{
    return loadFile(fileName, fileName, signature, interactive);
}

LoadResult ProductionManager::loadFile(const std::string& fileName, const std::string& shownName,
                                       std::int32_t signature, bool interactive)
{
    registerStreamClasses();
    LoadFailure failure;
    failure.file = shownName;
    failure.player = signature == ufos::kPlayerSignature;
    const auto fail = [&failure](LoadFailure::Kind kind) {
        failure.kind = kind;
        return LoadResult(platform::Unexpected(std::move(failure)));
    };

    std::string reason = platform::whyUnreadable(fileName);
    std::unique_ptr<ufos::FileInputStream> input;
    if (reason.empty()) {
        errno = 0;
        input = std::make_unique<ufos::FileInputStream>(fileName);
        if (!input->good())
            reason = errno ? std::strerror(errno) : "the file could not be read";
    }
    if (!reason.empty()) {
        failure.reason = reason;
        return fail(LoadFailure::Kind::CannotOpen);
    }
    ufos::ObjInputStream in(std::move(input), signature);
    const int version = in.version();
    if (!in.isValid())
        return fail(LoadFailure::Kind::NotDesignFile);
    failure.version = static_cast<std::uint16_t>(version);
    if (version < kCurrentVersion && interactive && olderFormatQuestion_ &&
        !olderFormatQuestion_(failure.version))
        return fail(LoadFailure::Kind::Cancelled);
    if (version > kCurrentVersion) // a refusal, not a warning: the file is not opened
        return fail(LoadFailure::Kind::NewerFormat);
    if (version > kNewestEditablePlayerVersion && signature == ufos::kPlayerSignature)
        return fail(LoadFailure::Kind::PlayerFileTooNew);

    platform::WaitCursor wait;
    setModified(false);
    // What the model and the stream announce while reading is collected into the result.
    std::vector<platform::Notice> notices;
    struct Collect {
        std::vector<platform::Notice>*& into;
        ~Collect() { into = nullptr; }
    } collect{loadNotices_ = &notices};
    std::unique_ptr<Production> production;
    // Whatever a failed read created stays with the stream, which destroys it.
    try {
        readPrologue(in);
        production = in.take(in.readObjectAs<Production>());
    } catch (const ufos::UfosException& e) {
        failure.reason = e.message();
    } catch (const std::exception& e) {
        failure.reason = e.what();
    } catch (...) {
        failure.reason = "Unexpected";
    }
    notices.insert(notices.end(), in.notices().begin(), in.notices().end());
    if (!failure.reason.empty()) {
        production.reset();
        setProduction(nullptr);
        failure.notices = std::move(notices);
        return fail(LoadFailure::Kind::Corrupted);
    }
    if (!production) {
        failure.notices = std::move(notices);
        return fail(LoadFailure::Kind::Empty);
    }
    Production* loadedProduction = production.get();
    setProduction(std::move(production));
    loadedProduction->postLoad();
    rewind(0);
    if (version < kPlayCountFromOneVersion) {
        loadedProduction->setPlayCount(static_cast<std::uint8_t>(loadedProduction->playCount() + 1));
        for (const auto& scene : loadedProduction->scenes())
            scene->setPlayCount(static_cast<std::uint8_t>(scene->playCount() + 1));
    }
    setModified(version < kCurrentVersion);
    LoadedDesign loaded;
    loaded.production = loadedProduction;
    loaded.file = shownName;
    loaded.player = failure.player;
    loaded.version = failure.version;
    loaded.notices = std::move(notices);
    return loaded;
}

bool ProductionManager::save(const std::string& base, std::int32_t signature)
{
    if (!production_)
        return false;
    return saveFile(base + playerOrDesignExtension(signature), signature);
}

std::string ProductionManager::playerOrDesignExtension(std::int32_t signature) const
{
    if (signature == ufos::kDesignSignature)
        return ".vmd";
    return production_ && production_->cabinet() ? ".cab" : ".vmx";
}

bool ProductionManager::saveFile(const std::string& fileName, std::int32_t signature)
{
    if (!production_)
        return false;
    const bool design = signature == ufos::kDesignSignature;
    // The file is written beside its destination and takes its place only when it is complete, so
    // that a full disk never leaves a broken design behind.
    const std::string temporary = fileName + ".saving";
    std::string reason;
    {
        auto output = std::make_unique<ufos::FileOutputStream>(temporary);
        ufos::FileOutputStream* file = output.get();
        ufos::ObjOutputStream out(std::move(output), signature,
                                  design ? ufos::kDesignVersion : ufos::kPlayerVersion);
        if (!out.good()) {
            reason = std::strerror(errno);
        } else {
            platform::WaitCursor wait;
            writePrologue(out);
            out.writeObject(production_.get());
            const std::uint64_t end = out.output().position();
            out.output().seek(kLengthOffset);
            out.writeU32(static_cast<std::uint32_t>(end));
            out.output().seek(end);
            out.writeU32(0); // the trailer
            errno = 0;
            if (!file->close())
                reason = errno ? std::strerror(errno) : "the file could not be written completely";
        }
    }
    if (reason.empty() && std::rename(temporary.c_str(), fileName.c_str()) != 0)
        reason = std::strerror(errno);
    if (!reason.empty()) {
        std::remove(temporary.c_str());
        notify({"The file\n\n" + fileName + "\n\ncould not be saved: " + reason + ".", "Save failed",
                platform::MbIcon::Error, platform::MbEncoding::Utf8});
        return false;
    }
    if (design)
        setModified(false);
    return true;
}

bool ProductionManager::saveAll(bool withPlayer)
{
    if (path_.empty())
        return false;
    // The design file keeps the name the user gave it; the player file's name follows its case.
    const std::string design =
        platform::hasExtension(path_, ".vmd") ? path_ : platform::withExtension(path_, ".vmd");
    createResourceDirectories();
    bool saved = saveFile(design, ufos::kDesignSignature);
    if (withPlayer)
        saved = saveFile(platform::withExtension(design, playerOrDesignExtension(ufos::kPlayerSignature)),
                         ufos::kPlayerSignature) &&
                saved;
    path_ = design;
    return saved;
}

void ProductionManager::createResourceDirectories()
{
    if (!production_)
        return;
    const std::string directory = splitPath(path_).directory;
    std::string created;
    auto create = [&](const std::string& name, const char* label) {
        const std::string folder = directory + name;
        if (::mkdir(folder.c_str(), 0777) == 0)
            created += folder + label;
    };
    create(production_->imageDirectory(), " [Images]\n");
    create(production_->audioDirectory(), " [Sounds]\n");
    if (created.empty())
        return;
    notify({"The directory(s):\n\n" + created +
                "\nhave just been created to store various extra files that your Vemo designs may "
                "require.\n\nWhen you add images or sounds to your design Vemo will import them to the "
                "appropriate directory.",
            "Image and Sound directories created", platform::MbIcon::Information,
            platform::MbEncoding::Utf8});
}

} // namespace model

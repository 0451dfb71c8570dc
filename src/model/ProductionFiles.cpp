// The production manager's file operations: opening, loading and saving design and player files.
#include "model/ProductionManager.h"
#include "platform/Diagnostics.h"

#include "model/Production.h"
#include "model/ProductionVerifier.h"
#include "model/Scene.h"
#include "model/StreamClasses.h"
#include "platform/Cursor.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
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

platform::MessageBoxStyle boxStyle(platform::MbIcon icon,
                                   platform::MbButtons buttons = platform::MbButtons::Ok)
{
    platform::MessageBoxStyle style;
    style.icon = icon;
    style.buttons = buttons;
    style.taskModal = true;
    style.topmost = true;
    return style;
}

// A box whose caption or text holds a file name: UTF-8, shown as it is.
platform::MessageBoxStyle fileBoxStyle(platform::MbIcon icon)
{
    platform::MessageBoxStyle style = boxStyle(icon);
    style.encoding = platform::MbEncoding::Utf8;
    return style;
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

const char* const kOlderFormatText =
    "[This message is normal after upgrading to a newer version of Vemo when the internal format of "
    ".vmd files has been modified to incorporate new features.]\n\nThis design file was created with an "
    "older version of the Vemo Studio.\n\nWhen saved Vemo will automatically convert it to the newer "
    "format and it will only play on the Vemo player that came with this copy of Vemo Studio. You should "
    "install the new player files to your webserver.\n\nProceed?";
const char* const kNewerFormatText =
    "You have attempted to open a design file with a format not supported by this version of Vemo "
    "studio.\n\nYou will need a more recent version of Vemo to edit this file.\n\n";
const char* const kPlayerFileText =
    "You can not edit this .vmx player file directly. You must instead open the .vmd design file with the "
    "same name.\nWhen the .vmd design file is saved it will update your .vmx player file.\n\nNote: you can "
    "open .vmx files created with versions of Vemo prior to version 4.2 but after saving you must edit your "
    "design files (.vmd) not player files (.vmx).";
const char* const kReadErrorText = "Error reading file - possible causes:\n\n- it was created with a "
                                   "newer version of Vemo studio\n\n- it may be corrupted";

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
    platform::messageBox(verifier.report(), "Design requires changes before proceeding",
                         boxStyle(platform::MbIcon::Error));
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

bool ProductionManager::open()
{
    // Only a design or player file is loaded: another file is not taken for the design of the
    // same name.
    if (!platform::isDesignFileName(path_)) {
        loadFailure_ = LoadFailure::WrongExtension;
        loadError_ = "not a design file (.vmd) or a player file (.vmx)";
        loadVersion_ = 0;
        platform::messageBox("The file is " + loadError_ + ".", path_, fileBoxStyle(platform::MbIcon::Error));
        return false;
    }
    const PathParts parts = splitPath(path_);
    const std::string directory = absoluteDirectory(parts.directory);
    // Image names and a relative movie destination are relative to the design file's folder.
    if (!directory.empty() && ::chdir(directory.c_str()) != 0)
        platform::warning("cannot change to the folder " + directory + ": " + std::strerror(errno));
    // The name as the user gave it, in a folder that stays right in the new current directory.
    const std::string file = directory + parts.name + parts.extension;
    if (!platform::hasExtension(path_, ".vmx"))
        return loadFile(file, path_, ufos::kDesignSignature, true);
    // A player file was chosen: its design file, when there is one, is what the user edits.
    if (const std::optional<std::string> design = designFileOf(file)) {
        if (loadFile(*design, *design, ufos::kDesignSignature, false)) {
            path_ = *design;
            return true;
        }
    }
    return loadFile(file, path_, ufos::kPlayerSignature, true);
}

bool ProductionManager::load(const std::string& base, std::int32_t signature, bool interactive)
{
    return loadFile(base + (signature == ufos::kDesignSignature ? ".vmd" : ".vmx"), signature, interactive);
}

bool ProductionManager::loadFile(const std::string& fileName, std::int32_t signature, bool interactive)
{
    return loadFile(fileName, fileName, signature, interactive);
}

bool ProductionManager::loadFile(const std::string& fileName, const std::string& shownName,
                                 std::int32_t signature, bool interactive)
{
    registerStreamClasses();
    loadFailure_ = LoadFailure::None;
    loadError_.clear();
    loadVersion_ = 0;

    std::string reason = platform::whyUnreadable(fileName);
    std::unique_ptr<ufos::FileInputStream> input;
    if (reason.empty()) {
        errno = 0;
        input = std::make_unique<ufos::FileInputStream>(fileName);
        if (!input->good())
            reason = errno ? std::strerror(errno) : "the file could not be read";
    }
    if (!reason.empty()) {
        if (interactive)
            platform::messageBox("The file could not be opened: " + reason + ".", shownName,
                                 fileBoxStyle(platform::MbIcon::None));
        loadFailure_ = LoadFailure::CannotOpen;
        loadError_ = reason;
        return false;
    }
    ufos::ObjInputStream in(std::move(input), signature);
    bool loaded = false;
    const int version = in.version();
    if (!in.isValid()) {
        loadFailure_ = LoadFailure::NotDesignFile;
    } else {
        loadVersion_ = static_cast<std::uint16_t>(version);
        if (version < kCurrentVersion && interactive &&
            platform::messageBox(kOlderFormatText, "Warning: Older format detected",
                                 boxStyle(platform::MbIcon::None, platform::MbButtons::OkCancel)) ==
                platform::MbResult::Cancel) {
            loadFailure_ = LoadFailure::Cancelled;
            return false;
        }
        if (version > kCurrentVersion) {
            // A refusal, not a warning: the file is not opened.
            if (interactive)
                platform::messageBox(kNewerFormatText, "Newer format detected",
                                     boxStyle(platform::MbIcon::Error));
            loadFailure_ = LoadFailure::NewerFormat;
            return false;
        }
        if (version > kNewestEditablePlayerVersion && signature == ufos::kPlayerSignature) {
            if (interactive)
                platform::messageBox(kPlayerFileText, "Open design files (.vmd) not player files (.vmx)",
                                     boxStyle(platform::MbIcon::None));
            loadFailure_ = LoadFailure::PlayerFileTooNew;
            return false;
        }

        platform::WaitCursor wait;
        setModified(false);
        std::unique_ptr<Production> production;
        bool failed = false;
        // Whatever a failed read created stays with the stream, which destroys it.
        try {
            readPrologue(in);
            production = in.take(in.readObjectAs<Production>());
        } catch (const ufos::UfosException& e) {
            failed = true;
            loadError_ = e.message();
        } catch (const std::exception& e) {
            failed = true;
            loadError_ = e.what();
        } catch (...) {
            failed = true;
            loadError_ = "Unexpected";
        }
        if (failed) {
            production.reset();
            if (interactive)
                platform::messageBox("Corrupted file", shownName, fileBoxStyle(platform::MbIcon::Error));
            setProduction(nullptr);
            loadFailure_ = LoadFailure::Corrupted;
        } else if (production) {
            Production* loadedProduction = production.get();
            setProduction(std::move(production));
            loadedProduction->postLoad();
            rewind(0);
            if (version < kPlayCountFromOneVersion) {
                loadedProduction->setPlayCount(static_cast<std::uint8_t>(loadedProduction->playCount() + 1));
                for (const auto& scene : loadedProduction->scenes())
                    scene->setPlayCount(static_cast<std::uint8_t>(scene->playCount() + 1));
            }
            loaded = true;
        } else {
            loadFailure_ = LoadFailure::Empty;
        }
    }
    if (!loaded && interactive)
        platform::messageBox(kReadErrorText, shownName, fileBoxStyle(platform::MbIcon::Error));
    if (loaded)
        setModified(version < kCurrentVersion);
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
        platform::messageBox("The file\n\n" + fileName + "\n\ncould not be saved: " + reason + ".",
                             "Save failed", fileBoxStyle(platform::MbIcon::Error));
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
    platform::messageBox(
        "The directory(s):\n\n" + created +
            "\nhave just been created to store various extra files that your Vemo designs may "
            "require.\n\nWhen you add images or sounds to your design Vemo will import them to the "
            "appropriate directory.",
        "Image and Sound directories created", fileBoxStyle(platform::MbIcon::Information));
}

} // namespace model

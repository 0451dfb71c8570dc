#include "app/window/FileDialog.h"

#include "platform/MessageBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/filename.H>

#include <filesystem>
#include <system_error>

namespace app {

namespace {

// Shows one chooser, starting in `folder` when one is given; answers the chosen name, or nothing.
std::optional<std::string> choose(const FileDialogRequest& request, const std::string& folder)
{
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    // The toolkit's own chooser, not the GTK one it would load when it can: that one spins in a loop of
    // GTK assertions once a path is typed into it.
    const bool gtk = Fl::option(Fl::OPTION_FNFC_USES_GTK);
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    Fl_Native_File_Chooser chooser;
    Fl::option(Fl::OPTION_FNFC_USES_GTK, gtk);
    chooser.type(save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE : Fl_Native_File_Chooser::BROWSE_FILE);
    chooser.title(save ? "Save As" : "Open");
    const std::string filter = request.filterName + "\t" + request.pattern;
    chooser.filter(filter.c_str());
    chooser.options(save ? Fl_Native_File_Chooser::SAVEAS_CONFIRM : Fl_Native_File_Chooser::NO_OPTIONS);
    if (!folder.empty())
        chooser.directory(folder.c_str());
    if (!request.fileName.empty())
        chooser.preset_file(request.fileName.c_str());
    if (chooser.show() != 0 || !chooser.filename() || !*chooser.filename())
        return std::nullopt;
    return std::string(chooser.filename());
}

} // namespace

std::optional<std::string> nativeFileDialog(const FileDialogRequest& request)
{
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    std::string folder;
    std::optional<std::string> path;
    for (;;) {
        path = choose(request, folder);
        if (!path)
            return std::nullopt;
        std::error_code error;
        if (save || std::filesystem::is_regular_file(*path, error))
            break;
        // A design file to open must exist: say so and ask again, in the same folder.
        platform::messageBox(std::string(fl_filename_name(path->c_str())) +
                                 "\nFile not found.\nCheck the file name and try again.",
                             "Open", {platform::MbIcon::Warning, platform::MbButtons::Ok});
        folder = std::filesystem::path(*path).parent_path().string();
    }
    if (save && !request.defaultExtension.empty() && *fl_filename_ext(path->c_str()) == '\0')
        *path += "." + request.defaultExtension;
    return path;
}

} // namespace app

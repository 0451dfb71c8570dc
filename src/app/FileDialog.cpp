#include "app/FileDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/filename.H>

namespace app {

std::optional<std::string> nativeFileDialog(const FileDialogRequest& request)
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
    if (!request.fileName.empty())
        chooser.preset_file(request.fileName.c_str());
    if (chooser.show() != 0 || !chooser.filename() || !*chooser.filename())
        return std::nullopt;
    std::string path = chooser.filename();
    if (save && !request.defaultExtension.empty() && *fl_filename_ext(path.c_str()) == '\0')
        path += "." + request.defaultExtension;
    return path;
}

} // namespace app

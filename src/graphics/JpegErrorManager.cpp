/*
 * Points libjpeg's error, warning and progress hooks at a JpegErrorManager. Errors, and too many
 * scans, store a message in the manager and longjmp to its jump buffer; warnings only add to its
 * count.
 */
#include "graphics/JpegErrorManager.h"

#include <cstddef>

namespace graphics {

namespace {

JpegErrorManager* managerOf(j_common_ptr cinfo)
{
    // pub is the first member, so the error manager pointer is the JpegErrorManager's address.
    return reinterpret_cast<JpegErrorManager*>(cinfo->err);
}

[[noreturn]] void onError(j_common_ptr cinfo)
{
    JpegErrorManager* manager = managerOf(cinfo);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level)
{
    // Negative levels are warnings; trace messages, at level 0 and up, are ignored.
    if (level < 0)
        ++managerOf(cinfo)->warnings;
}

void onProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    JpegErrorManager* manager = managerOf(cinfo);
    // This is checked each time libjpeg reports progress, so decoding stops once the scan number
    // passes the limit.
    if (dinfo->input_scan_number > manager->maxScans) {
        std::snprintf(manager->message, sizeof manager->message, "JPEG file has more than %d scans",
                      manager->maxScans);
        std::longjmp(manager->jump, 1);
    }
}

} // namespace

jpeg_error_mgr* JpegErrorManager::attach()
{
    static_assert(offsetof(JpegErrorManager, pub) == 0);
    // jpeg_std_error fills every hook first, so the overrides must follow it.
    jpeg_std_error(&pub);
    pub.error_exit = &onError;
    pub.emit_message = &onMessage;
    return &pub;
}

void JpegErrorManager::limitScans(j_decompress_ptr cinfo)
{
    progress.progress_monitor = &onProgress;
    cinfo->progress = &progress;
}

} // namespace graphics

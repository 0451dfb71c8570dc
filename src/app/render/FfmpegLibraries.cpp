/*
 * Opens FFmpeg's shared libraries by the sonames of the major versions the program was built
 * against and binds each function of the X-macro lists to its pointer in FfmpegLibraries or
 * FfmpegFilters. Each set is loaded in a function-local static on its first use and kept for the
 * rest of the process. The handles are never closed, so the bound pointers stay valid.
 */
#include "app/render/FfmpegLibraries.h"

#include "app/render/VideoEncoder.h"

#include <dlfcn.h>
#include <string>

namespace app {

namespace {

// Builds a soname from adjacent string literals: for example, "avutil" with
// LIBAVUTIL_VERSION_MAJOR N becomes "libavutil.so.N".
#define VEMO_SONAME(name, major) ("lib" name ".so." AV_STRINGIFY(major))

struct Library {
    const char* soname;
    void* handle = nullptr;
};

void* open(Library& library)
{
    // A library is opened only when its first function is bound; RTLD_NOW resolves all its symbols
    // at once, so a missing dependency fails here and not at a later call.
    if (!library.handle)
        library.handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
    if (!library.handle)
        throw VideoError(std::string("FFmpeg's library ") + library.soname +
                         " cannot be opened (Debian packages libavcodec59, libavformat59, libswscale6, "
                         "libavutil57, and for a GIF libavfilter8): " +
                         dlerror());
    return library.handle;
}

template <class Function>
void bindFunction(Function& pointer, Library& library, const char* name)
{
    // Each pointer gets its type from the header's declaration (decltype(&::name)), so the cast
    // gives it the signature the headers declare.
    pointer = reinterpret_cast<Function>(dlsym(open(library), name));
    if (!pointer)
        throw VideoError(std::string(library.soname) + " has no " + name);
}

FfmpegLibraries load()
{
    Library avutil{VEMO_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR)};
    Library avcodec{VEMO_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR)};
    Library avformat{VEMO_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)};
    Library swscale{VEMO_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR)};
    FfmpegLibraries f;
// Each X(library, name) entry becomes one bindFunction call; the first library or function that
// fails throws, and no FfmpegLibraries is returned.
#define VEMO_FFMPEG_LOAD(library, name) bindFunction(f.name, library, #name);
    VEMO_FFMPEG_FUNCTIONS(VEMO_FFMPEG_LOAD)
#undef VEMO_FFMPEG_LOAD
    return f;
}

FfmpegFilters loadFilters()
{
    Library avfilter{VEMO_SONAME("avfilter", LIBAVFILTER_VERSION_MAJOR)};
    FfmpegFilters f;
#define VEMO_FFMPEG_LOAD(library, name) bindFunction(f.name, library, #name);
    VEMO_FFMPEG_FILTER_FUNCTIONS(VEMO_FFMPEG_LOAD)
#undef VEMO_FFMPEG_LOAD
    return f;
}

} // namespace

const FfmpegFilters& ffmpegFilters()
{
    // If loading throws, the static stays uninitialized and the next call tries to load again.
    static const FfmpegFilters filters = loadFilters();
    return filters;
}

const FfmpegLibraries& ffmpegLibraries()
{
    static const FfmpegLibraries libraries = load();
    return libraries;
}

} // namespace app

// libjpeg's error handling for our callers: instead of ending the process, a libjpeg error jumps
// back to the setjmp point that the caller set, with the library's message kept. Warnings are
// counted, not printed.
//
// Use: set up a JpegErrorManager, attach it with `cinfo.err = manager.attach()`, and call setjmp on
// manager.jump in a function whose automatic objects are all trivially destructible (the jump must
// skip no destructor); keep every C++ object that must outlive the jump in the calling frame.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace graphics {

struct JpegErrorManager {
    jpeg_error_mgr pub{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    long warnings = 0;
    // Decompression stops with an error after this many scans (a bound on work per file).
    int maxScans = 1000;
    jpeg_progress_mgr progress{};

    jpeg_error_mgr* attach();
    // Installs the scan limit on a decompressor (after jpeg_create_decompress).
    void limitScans(j_decompress_ptr cinfo);
};

} // namespace graphics

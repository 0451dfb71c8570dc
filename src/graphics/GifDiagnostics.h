// The GIF reader's diagnostics: one line each on standard error, prefixed "gifread: ".
#pragma once

namespace graphics {

// Writes "gifread: " and the printf-style text (which carries its own line end, if any).
void gifMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace graphics

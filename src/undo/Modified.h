// The design's modified flag: true when the design differs from its file. Process-wide.
#pragma once

namespace undo {

bool isModified();
void setModified(bool modified);

} // namespace undo

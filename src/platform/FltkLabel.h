// Text shown in a toolkit label exactly as it stands.
#pragma once

#include <string>

namespace platform {

// The toolkit reads "@" in a label as the start of a symbol; doubling it shows the character itself.
// `utf8` is the text to show; the result is what to hand to the label.
std::string literalLabel(const std::string& utf8);

} // namespace platform

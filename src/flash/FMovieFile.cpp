#include "flash/FMovieFile.h"

#include "flash/FErrors.h"
#include "platform/ReplaceFile.h"

namespace flash {

void writeFileReplacing(const std::string& path, const std::vector<std::span<const std::uint8_t>>& parts)
{
    try {
        platform::replaceFileWith(path, [&parts](std::FILE* file) {
            for (const std::span<const std::uint8_t> part : parts)
                if (!part.empty() && std::fwrite(part.data(), 1, part.size(), file) != part.size())
                    return false;
            return true;
        });
    } catch (const platform::FileWriteError& e) {
        throw WriteError(e.what());
    }
}

} // namespace flash

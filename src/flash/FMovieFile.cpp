#include "flash/FMovieFile.h"

#include "flash/FErrors.h"
#include "platform/ReplaceFile.h"

namespace flash {

void writeFileReplacing(const std::string& path, std::initializer_list<const FSWFStream*> parts)
{
    try {
        platform::replaceFileWith(path, [parts](std::FILE* file) {
            for (const FSWFStream* part : parts)
                if (!part->writeToFile(file))
                    return false;
            return true;
        });
    } catch (const platform::FileWriteError& e) {
        throw WriteError(e.what());
    }
}

} // namespace flash

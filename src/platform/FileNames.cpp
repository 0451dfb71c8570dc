#include "platform/FileNames.h"

#include "platform/Text.h"

namespace platform {

std::string_view extensionOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot);
}

bool hasExtension(std::string_view path, std::string_view extension)
{
    return equalsIgnoreCase(extensionOf(path), extension);
}

bool isDesignFileName(std::string_view path)
{
    return hasExtension(path, ".vmd") || hasExtension(path, ".vmx");
}

} // namespace platform

/*
 * Keeps the export's single shared context and gives model actors stable numbered names.
 */
#include "swf/ExportContext.h"

namespace swf {

ExportContext& exportContext()
{
    static ExportContext context;
    return context;
}

std::string uniqueActorName(const model::Actor& actor)
{
    auto& names = exportContext().actorNames;
    // emplace leaves an existing entry as it is, so an actor keeps its first number. The third new
    // actor gets "a3".
    auto [it, added] = names.emplace(&actor, static_cast<int>(names.size()) + 1);
    return numberedName('a', it->second);
}

std::string numberedName(char prefix, int number)
{
    std::string name(1, prefix);
    name += std::to_string(number);
    return name;
}

} // namespace swf

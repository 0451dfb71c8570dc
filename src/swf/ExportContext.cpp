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
    auto [it, added] = names.emplace(&actor, static_cast<int>(names.size()) + 1);
    return "a" + std::to_string(it->second);
}

} // namespace swf

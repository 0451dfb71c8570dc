// A production that holds every kind of actor and script, built in memory.
#pragma once

#include "model/Production.h"

#include <memory>

namespace modeltest {

// Two scenes showing both common layers, every actor kind, events with timed, color, path and
// instant scripts, a scene script and a group. Resolved (postLoad) so that scene links are bound.
std::unique_ptr<model::Production> sampleProduction();

// A small production: one scene with a rectangle that fades in.
std::unique_ptr<model::Production> smallProduction();

} // namespace modeltest

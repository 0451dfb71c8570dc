// Enters every model class into the object stream's class-id table.
#pragma once

namespace model {

// Safe to call more than once.
void registerStreamClasses();

} // namespace model

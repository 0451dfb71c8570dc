/*
 * Registers both test classes under their class ids so streams can create them.
 */
#include "TestObjects.h"

#include "ufos/ClassRegistry.h"

namespace ufostest {

void registerTestClasses()
{
    ufos::registerClassOf<Node>(Node::kClassId);
    ufos::registerClassOf<Other>(Other::kClassId);
}

} // namespace ufostest

/*
 * Registers the two flags as named fields; mesh stays unregistered.
 */
#include "platform/navigation/NavMeshSource.h"

namespace sl {

SL_REGISTER(NavMeshSource) {
    c.field("walkable", &NavMeshSource::walkable);
    c.field("includeChildren", &NavMeshSource::includeChildren);
}

}  // namespace sl

/*
 * Registers the compiled-in resource data on the first call only; later calls do nothing.
 */
#include "resources/Resources.h"

#include <QtGlobal>

static void initializeResourceData()
{
    Q_INIT_RESOURCE(velmora_resources);
}

namespace resources {

void initialize()
{
    static const bool once = (initializeResourceData(), true);
    Q_UNUSED(once);
}

} // namespace resources

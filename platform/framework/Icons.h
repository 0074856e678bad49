#pragma once
// Icons and bitmaps by resource id, from resources/icons/<id>.png. Each
// program may define an id for itself in resources/icons/<program>/<id>.png
// (the device monitor's program icon 128 is not the console's icon 128).
#include <QIcon>

namespace framework {

// A null icon when the resource does not exist.
QIcon LoadIcon(int resourceId);

} // namespace framework

#pragma once
// Icons by resource id, from resources/icons/<id>.png.
#include <QIcon>

namespace framework {

// A null icon when the resource does not exist.
QIcon LoadIcon(int resourceId);

} // namespace framework

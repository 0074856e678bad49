#include "platform/framework/Icons.h"

#include "resources/Resources.h"

#include <QFile>

namespace framework {

QIcon LoadIcon(int resourceId)
{
    resources::initialize();
    const QString path = QStringLiteral(":/icons/%1.png").arg(resourceId);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

} // namespace framework

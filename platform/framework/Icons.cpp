/*
 * Looks up a program's own PNG under the application name first, then the shared one, and returns
 * a null icon when neither exists. Example: id 128 checks ":/icons/<app>/128.png" before
 * ":/icons/128.png".
 */
#include "platform/framework/Icons.h"

#include "resources/Resources.h"

#include <QCoreApplication>
#include <QFile>

namespace framework {

QIcon LoadIcon(int resourceId)
{
    resources::initialize();
    const QString own =
        QStringLiteral(":/icons/%1/%2.png").arg(QCoreApplication::applicationName(), QString::number(resourceId));
    if (QFile::exists(own))
        return QIcon(own);
    const QString shared = QStringLiteral(":/icons/%1.png").arg(resourceId);
    return QFile::exists(shared) ? QIcon(shared) : QIcon();
}

} // namespace framework

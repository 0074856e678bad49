// Stands in for the dialog side's control table until it is part of the
// framework library; weak, so the real one wins wherever it is linked.
#include "platform/framework/ControlFactory.h"

#include <QHash>

namespace framework {

namespace {
QHash<QString, ControlMaker> &table()
{
    static QHash<QString, ControlMaker> makers;
    return makers;
}
} // namespace

__attribute__((weak)) void registerControlClass(const QString &className, ControlMaker maker)
{
    table().insert(className.toLower(), std::move(maker));
}

__attribute__((weak)) ControlMaker controlMaker(const QString &className)
{
    return table().value(className.toLower());
}

} // namespace framework

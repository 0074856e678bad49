/*
 * Maps window class names to control makers in one table, guarded by a mutex. Names are
 * lower-cased on insert and on lookup, so "Button" and "BUTTON" find the same maker. The first
 * lookup registers the built-in kinds. createControl falls back to a plain QWidget, so callers
 * always get a widget.
 */
#include "platform/framework/ControlFactory.h"

#include "platform/framework/BasicControls.h"
#include "platform/framework/CommonControls.h"

#include <QHash>
#include <QMutex>
#include <QWidget>

namespace framework {

namespace {

QHash<QString, ControlMaker> &makers()
{
    static QHash<QString, ControlMaker> table;
    return table;
}

QMutex &makersMutex()
{
    static QMutex mutex;
    return mutex;
}

// Static libraries drop self-registering objects nobody references, so the
// control kinds are registered here, on first use.
void ensureBasicControls()
{
    // The static initialiser runs both registrations once, even with concurrent first lookups.
    static const bool registered = (registerBasicControls(), registerCommonControls(), true);
    Q_UNUSED(registered);
}

} // namespace

void registerControlClass(const QString &className, ControlMaker maker)
{
    QMutexLocker lock(&makersMutex());
    // Registering a name again replaces the earlier maker.
    makers().insert(className.toLower(), std::move(maker));
}

ControlMaker controlMaker(const QString &className)
{
    // Called before taking the lock, because registration takes the same mutex.
    ensureBasicControls();
    QMutexLocker lock(&makersMutex());
    return makers().value(className.toLower());
}

QWidget *createControl(QWidget *parent, const ControlTemplate &control)
{
    const ControlMaker maker = controlMaker(control.className);
    // A maker that returns null also gets the plain widget.
    QWidget *widget = maker ? maker(parent, control) : nullptr;
    return widget ? widget : new QWidget(parent);
}

} // namespace framework

#pragma once
// Dialogs build their controls through this table, keyed by the template's
// window class name (case-insensitive), so each control kind lives in its own
// file and registers itself.
#include "platform/framework/DialogTemplate.h"

#include <QString>
#include <functional>

class QWidget;

namespace framework {

using ControlMaker = std::function<QWidget *(QWidget *parent, const ControlTemplate &control)>;

void registerControlClass(const QString &className, ControlMaker maker);
// The maker for `className`, or an empty function when none is registered.
ControlMaker controlMaker(const QString &className);
// The control of `control`'s class as a child of `parent`; a plain widget
// when its class is not registered.
QWidget *createControl(QWidget *parent, const ControlTemplate &control);

} // namespace framework

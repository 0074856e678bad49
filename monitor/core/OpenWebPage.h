#pragma once
// Opening a device's own web page for the person who asked: when no
// browser could be started, a box says so instead of nothing happening.
#include <QString>

void OpenDeviceWebPage(const QString &url);

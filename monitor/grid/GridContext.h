#pragma once
// What the grids and list views reach outside themselves: the program's
// configuration document and its file, the link to the console, the main
// window's selection count and the Set DO dialog. The program installs it
// once at start-up; tests install their own.
#include "monitor/core/CfgDocument.h"
#include "monitor/core/DeviceData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct GridContext
{
    CCfgDocument *document = nullptr;
    QString configPath;
    // GET_DEVICE_INFO for one address to the console.
    std::function<void(const QString &address)> requestDeviceInfo;
    // A list view's selection changed: its kind index and the selected rows.
    std::function<void(int kind, int selected)> selectionChanged;
    // The Set DO dialog, run modally for `devices`; `doTexts` the row's
    // DO1 to DO4 cell texts.
    std::function<void(const QStringList &doTexts, const QList<CDeviceData> &devices)> openSetDo;
};

GridContext &TheGridContext();
void SetGridContext(GridContext context);

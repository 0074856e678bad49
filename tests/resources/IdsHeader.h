#pragma once
// A program's ids header read as text, in the layout the header describes:
// one `constexpr UINT NAME = number;` a line; the ID_ commands after an IDR_
// menu belong to it, the IDC_ controls after an IDD_ template to that one.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace resourceids {

struct Id
{
    QString name;
    int value = 0;
    int line = 0;
};

struct IdsHeader
{
    QList<Id> strings;                 // IDS_
    QList<Id> commandsWithoutMenu;     // ID_ before any IDR_ or IDD_
    QMap<int, QList<Id>> menuCommands; // ID_ by the IDR_ menu they follow
    QMap<int, QList<Id>> controls;     // IDC_ by the IDD_ template they follow; an
                                       // IDD_ without controls has an empty list
    QStringList problems;              // lines that break the layout
};

// Reads `path`; a header that cannot be read has one problem saying so.
IdsHeader readIdsHeader(const QString &path);

} // namespace resourceids

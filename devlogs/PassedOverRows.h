#pragma once
// The system log's word on rows of a device's page that a merge passed over
// for their dates, whoever downloaded the page.
#include <QString>

// `pageName` as the system log names the page ("PageLogEvent", ...).
void LogRowsPassedOver(const QString &address, const QString &pageName, int rows);

#pragma once
// The folder browser of the log settings, behind a seam so tests can
// answer it without a window.
#include <QString>
#include <functional>

class QWidget;

// The chosen folder, or empty when the user cancelled.
using LogFolderChooser = std::function<QString(QWidget *owner, const QString &title)>;

QString chooseLogFolder(QWidget *owner, const QString &title);
// Installs `chooser`; an empty one restores the desktop's folder dialog.
void setLogFolderChooser(LogFolderChooser chooser);

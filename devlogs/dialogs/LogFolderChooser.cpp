/*
 * Routes the log settings' folder browse through a replaceable chooser, so tests can answer it;
 * with none installed, or an empty one, the desktop's directory dialog asks instead.
 */
#include "devlogs/dialogs/LogFolderChooser.h"

#include <QFileDialog>

namespace {

LogFolderChooser &installed()
{
    static LogFolderChooser chooser;
    return chooser;
}

} // namespace

QString chooseLogFolder(QWidget *owner, const QString &title)
{
    if (installed())
        return installed()(owner, title);
    return QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
}

void setLogFolderChooser(LogFolderChooser chooser)
{
    installed() = std::move(chooser);
}

// The file dialog as the operator meets it: the Qt dialog itself, with the
// filters the program's filter text gives.
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/WindowStyles.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

using namespace framework;

namespace {

// Runs `filter` through a file dialog and gives the filters it showed.
QStringList shownFilters(const QString &filter)
{
    QStringList shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            shown = dialog->nameFilters();
            dialog->reject();
        }
    });
    closer.start(10);
    CFileDialog dialog(FALSE, QString(), QString(), OFN_HIDEREADONLY, filter);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    return shown;
}

} // namespace

TEST(FileDialog, EachFilterShowsItsPatternsOnce)
{
    const struct
    {
        const char *filter;
        QStringList shown;
    } cases[] = {
        {"Map Files(*.mapv4)|*.mapv4||", {"Map Files (*.mapv4)"}},
        {"Image Files(*.bmp;*.jpg)|*.bmp;*.jpg|All Files(*.*)|*.*||",
         {"Image Files (*.bmp *.jpg)", "All Files (*.*)"}},
        {"All Files (*.*)|*.*||", {"All Files (*.*)"}},
        {"Text|*.txt||", {"Text (*.txt)"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownFilters(QString::fromLatin1(c.filter)), c.shown) << c.filter;
}

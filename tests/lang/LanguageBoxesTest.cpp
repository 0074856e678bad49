// The console's boxes with a language library installed that an older
// release made: what it holds is translated, what it lacks stays English.
#include "engine/LangString.h"
#include "platform/core/MessageBoxService.h"
#include "platform/framework/Document.h"
#include "platform/framework/MessageBoxes.h"
#include "platform/framework/WinApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(LanguageBoxes, WhatTheLibraryLacksShowsInEnglish)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QFile library(folder + QStringLiteral("0404.Dll"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write("61360\t\xE7\x84\xA1\xE6\xB3\x95\xE9\x96\x8B\xE5\x95\x9F\xE6\x96\x87\xE4\xBB\xB6\n");
    library.close();
    ASSERT_TRUE(LoadLanguageLibrary(folder));
    platform::setMessageBoxService(nullptr);
    framework::installQtMessageBoxes();
    framework::AfxSetStringLoader(&LoadLangString);

    // The user reads each box and answers it with its first button: No to
    // the question, OK to the report.
    QStringList shown;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        shown << box->text();
        QAbstractButton *no = box->button(QMessageBox::No);
        (no ? no : box->buttons().value(0))->click();
    });
    user.start();

    framework::CDocument document;
    document.SetTitle(QStringLiteral("Plant"));
    document.SetModifiedFlag();
    EXPECT_TRUE(document.SaveModified());
    EXPECT_FALSE(document.OnOpenDocument(folder + QStringLiteral("missing.mapv4")));
    user.stop();
    framework::AfxSetStringLoader(nullptr);
    platform::setMessageBoxService(nullptr);
    LoadLanguageLibrary(QStringLiteral("/nonexistent/"));

    EXPECT_EQ(shown, (QStringList{QStringLiteral("Save changes to Plant?"), QStringLiteral("無法開啟文件")}));
}

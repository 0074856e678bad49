// Names travel 8-bit, in the code page of the language library in use: a
// name typed into the tree or the list that the code page cannot hold is
// refused by its characters; one it holds reaches the map, its file and the
// device monitor whole.
#include "MapViewsFixture.h"
#include "engine/LangString.h"

#include <QFile>

namespace {

QList<Node> room()
{
    return {MapViews::node(NodeKind::Group, 7200, 0, 1, "Room"),
            MapViews::node(NodeKind::Device, 7202, 7200, 2, "UPS-B", "127.0.0.3"),
            MapViews::node(NodeKind::Group, 7203, 7200, 2, "Cabinet")};
}

// An archive string as the map file keeps it: FF FE FF, the length in
// characters, UTF-16LE.
QByteArray archiveString(const QString &text)
{
    QByteArray bytes("\xFF\xFE\xFF", 3);
    bytes += char(text.size());
    bytes += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

class NameCodePage : public MapViews
{
protected:
    void TearDown() override
    {
        LoadLanguageLibrary(QString::fromStdString(m_folder.file("no-library/")));
        MapViews::TearDown();
    }

    // Chooses the language library, or none.
    void useLibrary(const char *name)
    {
        const std::string folder = name ? std::string("lang-") + name + "/" : "no-library/";
        if (name)
            m_folder.write(folder + name, "60855\tNone\n");
        ASSERT_EQ(LoadLanguageLibrary(QString::fromStdString(m_folder.file(folder))), name != nullptr);
    }

    void renameInTree(HTREEITEM item, const QString &text)
    {
        clickTree(item);
        m_tree->SendMessage(WM_COMMAND, ID_EDIT_RENAME, 0);
        CEdit *editor = tree().GetEditControl();
        ASSERT_NE(editor, nullptr);
        editor->SetWindowText(text);
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        harness::pumpUntil([&] { return !tree().GetEditControl(); });
        harness::pumpPosted();
    }

    void renameInList(uint32_t id, const QString &text)
    {
        clickTree(idOf("Room"));
        const int row = listRow(m_document->GetNodeName(id));
        ASSERT_GE(row, 0);
        clickList(row);
        m_list->SendMessage(WM_COMMAND, ID_EDIT_RENAME, 0);
        CEdit *editor = list().GetEditControl();
        ASSERT_NE(editor, nullptr);
        editor->SetWindowText(text);
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        harness::pumpUntil([&] { return !list().GetEditControl(); });
        harness::pumpPosted();
    }
};

} // namespace

TEST_F(NameCodePage, ANameIsRefusedByTheCharactersTheLanguagesCodePageCannotHold)
{
    openMapFile(room());
    useReportView();
    const uint32_t device = idOf("UPS-B");
    const uint32_t group = idOf("Cabinet");
    const struct
    {
        const char *library;
        QString refused;
        QString unheld;
        QString kept;
        std::string keptBytes; // the device name as the monitor's record carries it
    } cases[] = {
        {nullptr, "Küche-泵10", "'泵'", "Küche-10", "K\xFC" "che-10"},
        {"0804.Dll", "泵站-한국 한", "'한','국'", "Küche-泵10", "K\xA8\xB9" "che-\xB1\xC3" "10"},
        {"0404.Dll", "Küche-泵们", "'ü','们'", "泵站們", "\xAC\xA6\xAF\xB8\xAD\xCC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.library ? c.library : "no library");
        useLibrary(c.library);
        const QString box = "Error: Illegal Device/Group name !\n\nCannot use " + c.unheld
                            + ": not in the character set of the language in use.\n";
        const QString deviceName = m_document->GetNodeName(device);
        const QString groupName = m_document->GetNodeName(group);
        m_boxes.texts.clear();
        renameInTree(device, c.refused);
        renameInList(group, c.refused);
        EXPECT_EQ(m_boxes.texts, QStringList({box, box}));
        EXPECT_EQ(m_document->GetNodeName(device), deviceName);
        EXPECT_EQ(tree().GetItemText(device), deviceName);
        EXPECT_EQ(m_document->GetNodeName(group), groupName);
        EXPECT_EQ(list().GetItemText(listRow(groupName), 0), groupName);

        m_boxes.texts.clear();
        renameInTree(device, c.kept);
        renameInList(group, c.kept + u'G');
        EXPECT_TRUE(m_boxes.texts.isEmpty()) << qPrintable(m_boxes.texts.join(u'|'));
        EXPECT_EQ(m_document->GetNodeName(device), c.kept);
        EXPECT_EQ(tree().GetItemText(device), c.kept);
        EXPECT_EQ(m_document->GetNodeName(group), c.kept + u'G');
        // The list's rename reaches the tree by a posted message.
        EXPECT_TRUE(harness::pumpUntil([&] { return tree().GetItemText(group) == c.kept + u'G'; }))
            << qPrintable(tree().GetItemText(group));

        // The device monitor reads the name in the same code page.
        drainMonitor();
        ASSERT_TRUE(m_monitor.send(pipetest::message("GET_DEVICE_INFO", pipetest::addressRecord("127.0.0.3"))));
        EXPECT_EQ(monitorMessages(1),
                  std::vector<std::string>{pipetest::message(
                      "ECHO_DEVICE_INFO",
                      pipetest::deviceRecord({.group = "Room", .name = c.keptBytes, .ip = "127.0.0.3"}))});

        const QString path = QString::fromStdString(m_folder.file("saved.mapv4"));
        {
            platform::CAutoCriticalSection lock(&g_csDocument);
            ASSERT_TRUE(m_document->WriteMapFile(path));
        }
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        EXPECT_TRUE(bytes.contains(archiveString(c.kept)));
        EXPECT_TRUE(bytes.contains(archiveString(c.kept + u'G')));
    }
}

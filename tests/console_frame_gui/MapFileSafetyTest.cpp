// The map files behind the console's open, save and new map: which file a
// save writes, what the question before a new map names, and that no map
// of devices is lost to a restart, a failed save or a save over it. Files
// are compared byte for byte with maps written by hand from the layout.
#include "MainFrameFixture.h"
#include "engine/PelwickIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HangGuard.h"
#include "tests/support/MapFileBytes.h"
#include "tests/support/MapNodes.h"
#include "tests/harness/OtherUser.h"

#include <sys/stat.h>

namespace {

QList<Node> lastRunsMap()
{
    Node ups = mapnodes::treeNode(NodeKind::Device, 11, 10, 2, "UPS-A", "127.0.0.2");
    ups.m_cStatus = 5;
    ups.m_access.edit().m_strReadCommunity = QStringLiteral("public");
    return {mapnodes::treeNode(NodeKind::Group, 10, 0, 1, "Hall"), ups,
            mapnodes::treeNode(NodeKind::Device, 12, 0, 1, "UPS-B", "127.0.0.3")};
}

} // namespace

class MapFileSafety : public MainFrame
{
protected:
    QList<Node> liveNodes()
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        return m_document->m_nodeList;
    }
    QString rootText() { return m_tree->GetTreeCtrl().GetItemText(m_tree->GetTreeCtrl().GetRootItem()); }
    QStringList boxesWith(const QString &words) const { return m_boxes.texts().filter(words); }
    // The map as the console holds it now, written by hand.
    QByteArray liveMapBytes() { return mapbytes::map(liveNodes()); }
    // Start-up's default map is there.
    void startWithDefaultMap()
    {
        startConsole();
        ASSERT_TRUE(harness::pumpUntil([&] { return m_document->GetPathName() == inFolder("NewMap.mapv4"); }));
        harness::pumpPosted();
    }
    // The console with site.mapv4 opened by File > Open; the file's bytes.
    QByteArray openSiteMap()
    {
        const QByteArray site = mapbytes::map(lastRunsMap());
        filebytes::write(inFolder("site.mapv4"), site);
        startWithDefaultMap();
        m_dialogs.answers = {inFolder("site.mapv4")};
        command(framework::ID_FILE_OPEN);
        waitForNodes(3);
        return site;
    }
    void waitForNodes(qsizetype count)
    {
        ASSERT_TRUE(harness::pumpUntil([&] { return liveNodes().size() == count && m_tree->GetTreeCtrl().GetCount() == UINT(count + 1); }));
        harness::pumpPosted();
    }

    mainframe::ScriptedFileDialogs m_dialogs;
};

TEST_F(MapFileSafety, StartOpensTheDefaultMapOfTheLastRunAndSaveKeepsItsDevices)
{
    filebytes::write(inFolder("NewMap.mapv4"), mapbytes::map(lastRunsMap()));
    startConsole();
    waitForNodes(3);
    EXPECT_EQ(rootText(), "NewMap");
    EXPECT_EQ(liveNodes().value(1).m_cStatus, 0) << "loaded statuses start afresh";

    command(ID_FILE_SAVE_MAP);
    const QByteArray saved = filebytes::read(inFolder("NewMap.mapv4"));
    EXPECT_EQ(saved, liveMapBytes());
    EXPECT_TRUE(saved.contains(mapbytes::Bytes().text("UPS-A").b));
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << qPrintable(m_boxes.texts().join('\n'));
}

// What lies in the default map's place and is no map: a file whose header
// is damaged, a pipe no one writes, a link to /dev/zero.
enum class NotAMap { DamagedHeader, Pipe, LinkToZero };

class MapFileSafetyAtStart : public MapFileSafety, public testing::WithParamInterface<NotAMap>
{
};

// It is passed over at start, at once, and the map under its name is empty.
// The first save asks before it replaces it, and the default answer, which
// Enter gives, keeps it; Yes puts the map there.
TEST_P(MapFileSafetyAtStart, StartPassesOverWhatIsNoMapAndSaveAsksBeforeReplacingIt)
{
    const QString path = inFolder("NewMap.mapv4");
    const QByteArray damaged = QByteArray("\x95\x56\x34\x13 damaged header", 20);
    switch (GetParam()) {
    case NotAMap::DamagedHeader: filebytes::write(path, damaged); break;
    case NotAMap::Pipe: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
    case NotAMap::LinkToZero: ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); break;
    }
    const auto untouched = [&] {
        switch (GetParam()) {
        case NotAMap::DamagedHeader: return filebytes::read(path) == damaged;
        case NotAMap::Pipe: return QFileInfo(path).exists() && !QFileInfo(path).isFile() && !QFileInfo(path).isSymLink();
        case NotAMap::LinkToZero: return QFileInfo(path).symLinkTarget() == QStringLiteral("/dev/zero");
        }
        return false;
    };
    {
        hangguard::HangGuard guard("the start with no map in the default map's place");
        startWithDefaultMap();
    }
    EXPECT_EQ(rootText(), "NewMap");
    EXPECT_TRUE(liveNodes().isEmpty());
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << qPrintable(m_boxes.texts().join('\n'));
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        m_document->m_nodeList = {mapnodes::treeNode(NodeKind::Device, 0, 0, 1, "UPS-C", "127.0.0.4")};
    }

    {
        hangguard::HangGuard guard("Save over no map");
        command(ID_FILE_SAVE_MAP);
    }
    EXPECT_TRUE(untouched());
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_EQ(m_boxes.boxes()[0].text, path + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(m_boxes.boxes()[0].style & MB_DEFMASK, MB_DEFBUTTON2);

    m_boxes.answerNext(IDYES);
    command(ID_FILE_SAVE_MAP);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(filebytes::read(path), liveMapBytes());
}

namespace {

std::string nameOf(const testing::TestParamInfo<NotAMap> &info)
{
    switch (info.param) {
    case NotAMap::DamagedHeader: return "DamagedHeader";
    case NotAMap::Pipe: return "Pipe";
    case NotAMap::LinkToZero: return "LinkToZero";
    }
    return {};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(NoMap, MapFileSafetyAtStart,
                         testing::Values(NotAMap::DamagedHeader, NotAMap::Pipe, NotAMap::LinkToZero), nameOf);

TEST_F(MapFileSafety, SaveAsksBeforeAMapNotReadFromTheFileReplacesTheDevicesInIt)
{
    startWithDefaultMap();
    // The default map's file holds another run's devices; this map never read it.
    const QByteArray other = mapbytes::map(lastRunsMap());
    filebytes::write(inFolder("NewMap.mapv4"), other);

    m_boxes.answerNext(IDNO);
    command(ID_FILE_SAVE_MAP);
    EXPECT_EQ(filebytes::read(inFolder("NewMap.mapv4")), other);
    ASSERT_EQ(boxesWith("holds another map with 3 devices and groups").size(), 1)
        << qPrintable(m_boxes.texts().join('\n'));

    m_boxes.answerNext(IDYES);
    command(ID_FILE_SAVE_MAP);
    EXPECT_EQ(filebytes::read(inFolder("NewMap.mapv4")), mapbytes::map({}));
    // Now the file holds this map: the next save asks nothing.
    command(ID_FILE_SAVE_MAP);
    EXPECT_EQ(boxesWith("holds another map").size(), 2);
}

TEST_F(MapFileSafety, NewMapAsksAboutAndSavesTheFileTheMapIsIn)
{
    const QByteArray site = openSiteMap();
    EXPECT_EQ(rootText(), "site");
    m_dialogs.answers = {inFolder("other.mapv4")};
    command(ID_FILE_SAVE_MAP_AS);
    harness::pumpUntil([&] { return rootText() == "other"; });
    EXPECT_EQ(rootText(), "other");

    // An edit, then File > New: the question names the file the map is in,
    // and Yes saves it there.
    m_document->SetModifiedFlag(TRUE);
    const QByteArray edited = liveMapBytes();
    m_boxes.answerNext(IDYES);
    command(framework::ID_FILE_NEW);
    EXPECT_EQ(boxesWith("Save changes"), QStringList{"Save changes to other?"});
    EXPECT_EQ(filebytes::read(inFolder("other.mapv4")), edited);
    EXPECT_EQ(filebytes::read(inFolder("site.mapv4")), site);
    EXPECT_TRUE(liveNodes().isEmpty());
    EXPECT_TRUE(harness::pumpUntil([&] { return rootText() == "NewMap"; }));

    // A map never read from a file: the question names the default map,
    // whose file Yes writes, and the new map follows.
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        m_document->m_nodeList = {mapnodes::treeNode(NodeKind::Device, 0, 0, 1, "UPS-C", "127.0.0.4")};
    }
    m_document->SetModifiedFlag(TRUE);
    const QByteArray fresh = liveMapBytes();
    m_boxes.answerNext(IDYES);
    command(framework::ID_FILE_NEW);
    EXPECT_EQ(boxesWith("Save changes").value(1), "Save changes to NewMap?");
    EXPECT_EQ(filebytes::read(inFolder("NewMap.mapv4")), fresh);
    EXPECT_TRUE(liveNodes().isEmpty());
    EXPECT_FALSE(m_document->IsModified());
}

TEST_F(MapFileSafety, FailedSaveAsKeepsTheMapsFileNameAndChanges)
{
    const QByteArray site = openSiteMap();
    m_document->SetModifiedFlag(TRUE);

    m_dialogs.answers = {inFolder("no-such-folder/elsewhere")};
    EXPECT_EQ(filebytes::read(inFolder("site.mapv4")), site);
    command(ID_FILE_SAVE_MAP_AS);
    harness::pumpUntil([&] { return !boxesWith("Failed to save document").isEmpty(); });
    harness::pumpPosted();
    EXPECT_EQ(boxesWith("Failed to save document").size(), 1);
    EXPECT_EQ(rootText(), "site");
    EXPECT_EQ(m_document->GetPathName(), inFolder("site.mapv4"));
    EXPECT_TRUE(m_document->IsModified());
    EXPECT_EQ(mainframe::readValue("LoadMap", "MapFilePath").value_or(mainframe::Stored{}).text(), inFolder("site.mapv4"));

    // The next Save writes the map's own file.
    command(ID_FILE_SAVE_MAP);
    EXPECT_EQ(boxesWith("Failed to save document").size(), 1);
    EXPECT_EQ(filebytes::read(inFolder("site.mapv4")), liveMapBytes());
    EXPECT_FALSE(m_document->IsModified());
}

// Save As onto a name another user linked to a file of the user's, in a
// sticky folder every user may write or in one without the sticky bit: the
// user is told why nothing is saved there, rather than asked about the
// name; the file stays. The user's own link there leads the save, and the
// question, to its file.
TEST_F(MapFileSafety, SaveAsRefusesALinkAnotherUserOwnsAndNamesTheFileOfTheUsersOwn)
{
    const QByteArray site = openSiteMap();
    ASSERT_EQ(::chmod(QFile::encodeName(inFolder(QString())).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkdir(inFolder("docs")));
    const QByteArray docs = mapbytes::map(lastRunsMap().mid(0, 2));
    filebytes::write(inFolder("docs/site.mapv4"), docs);
    for (const auto &[shared, mode] : {std::pair{"sticky", mode_t(01777)}, std::pair{"open", mode_t(0777)}}) {
        SCOPED_TRACE(shared);
        const QString folder = inFolder(shared);
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        harness::runChecked(harness::asOtherUser(
            {"/bin/ln", "-s", inFolder("docs/site.mapv4").toStdString(), (folder + "/site.mapv4").toStdString()}));
        ASSERT_TRUE(QFile::link(inFolder("site.mapv4"), folder + "/mine.mapv4"));
        const qsizetype before = m_boxes.texts().size();

        m_boxes.answerNext(IDYES);
        m_dialogs.answers = {folder + "/site"};
        command(ID_FILE_SAVE_MAP_AS);
        EXPECT_EQ(filebytes::read(inFolder("docs/site.mapv4")), docs);
        EXPECT_EQ(m_boxes.texts().mid(before),
                  QStringList{"Failed to save document.\n" + folder + "/site.mapv4: " + folder
                              + "/site.mapv4 is a link of user nobody. A save does not follow another user's link, as "
                                "it may lead to a file of anyone's: save the map under another name."});

        m_boxes.answerNext(IDYES);
        m_dialogs.answers = {folder + "/mine"};
        command(ID_FILE_SAVE_MAP_AS);
        EXPECT_EQ(m_boxes.texts().mid(before + 1),
                  QStringList{folder + "/mine.mapv4 leads to " + inFolder("site.mapv4") + ".\n" + inFolder("site.mapv4")
                              + " already exists.\nDo you want to replace it?"});
        EXPECT_EQ(filebytes::read(inFolder("site.mapv4")), liveMapBytes());
        EXPECT_NE(liveMapBytes(), site) << "the save must be seen in the file";
        EXPECT_TRUE(QFileInfo(folder + "/mine.mapv4").isSymLink());
    }
}

// Save As into a folder another user owns, though only they may write it:
// they may rename in it, and the user is warned before anything is saved.
TEST_F(MapFileSafety, SaveAsIntoAFolderAnotherUserOwnsWarns)
{
    const QByteArray site = openSiteMap();
    ASSERT_EQ(::chmod(QFile::encodeName(inFolder(QString())).constData(), 0755), 0);
    const QString folder = inFolder("lent");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), harness::kOtherUid, harness::kOtherUid), 0);

    m_boxes.answerNext(IDNO);
    m_dialogs.answers = {folder + "/site"};
    command(ID_FILE_SAVE_MAP_AS);
    EXPECT_EQ(m_boxes.texts(),
              QStringList{folder + "/site.mapv4 lies in " + folder
                          + ", a folder where other users may rename and replace what is in it: another program could "
                            "put its own file or folder in the map's way while it is saved.\nDo you want to save it "
                            "there?"});
    EXPECT_FALSE(QFileInfo::exists(folder + "/site.mapv4"));
    EXPECT_EQ(m_document->GetPathName(), inFolder("site.mapv4"));
    EXPECT_EQ(filebytes::read(inFolder("site.mapv4")), site);
}

// While the replace question of a Save As is open, another user moves the
// folder the file lies in aside and puts a link to the user's own maps in
// its place: in a folder every user may write, and, their own folder, in a
// sticky one. The user is warned about the open folder; the save then
// replaces neither the file the question named nor the one of the same name
// the link leads to, and says why.
TEST_F(MapFileSafety, SaveAsRefusesAFolderMovedAsideWhileTheReplaceQuestionIsOpen)
{
    const QByteArray site = openSiteMap();
    m_document->SetModifiedFlag(TRUE);
    ASSERT_EQ(::chmod(QFile::encodeName(inFolder(QString())).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkdir(inFolder("docs")));
    const QByteArray docs = mapbytes::map(lastRunsMap().mid(0, 2));
    filebytes::write(inFolder("docs/site.mapv4"), docs);
    const QByteArray asked = mapbytes::map({});

    const struct
    {
        const char *shared;   // a folder every user may write
        mode_t sharedMode;
        const char *folder;   // the map's folder in it, moved aside
        bool theirs;          // the other user's folder, open to all; else the user's own, private
        const char *openFolder; // the folder the warning names
    } cases[] = {
        {"open", 0777, "open/sub", false, "open"},
        {"sticky", 01777, "sticky/theirs", true, "sticky/theirs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(QDir().mkdir(inFolder(c.shared)));
        ASSERT_EQ(::chmod(QFile::encodeName(inFolder(c.shared)).constData(), c.sharedMode), 0);
        const QString folder = inFolder(c.folder);
        if (c.theirs) {
            harness::makeFolderAsOtherUser(folder.toStdString());
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        } else {
            ASSERT_TRUE(QDir().mkdir(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        }
        const QString file = folder + "/site.mapv4";
        filebytes::write(file, asked);
        const QString aside = folder + "-aside";
        const qsizetype before = m_boxes.texts().size();

        m_boxes.answerNext(IDYES, [&] {
            harness::runChecked(harness::asOtherUser({"/bin/sh", "-c", "mv \"$0\" \"$1\" && ln -s \"$2\" \"$0\"",
                                                      folder.toStdString(), aside.toStdString(),
                                                      inFolder("docs").toStdString()}));
        });
        m_boxes.answerNext(IDYES);
        m_dialogs.answers = {folder + "/site"};
        command(ID_FILE_SAVE_MAP_AS);
        harness::pumpUntil([&] { return m_boxes.texts().size() >= before + 3; });
        harness::pumpPosted();

        EXPECT_EQ(filebytes::read(inFolder("docs/site.mapv4")), docs);
        EXPECT_EQ(filebytes::read(aside + "/site.mapv4"), asked);
        EXPECT_TRUE(QFileInfo(folder).isSymLink()) << "the other user moved it";
        EXPECT_EQ(m_boxes.texts().mid(before),
                  (QStringList{file + " holds another map with 0 devices and groups.\nDo you want to replace it with this map?",
                               file + " lies in " + inFolder(c.openFolder)
                                   + ", a folder where other users may rename and replace what is in it: another program "
                                     "could put its own file or folder in the map's way while it is saved.\nDo you want "
                                     "to save it there?",
                               "Failed to save document.\n" + file + ": Another program moved or replaced the folder "
                                   + folder + " while the map was being saved: " + file
                                   + " is no longer the file the save was to replace, and the map was not saved."}));
        EXPECT_EQ(m_document->GetPathName(), inFolder("site.mapv4"));
        EXPECT_TRUE(m_document->IsModified());
    }
    EXPECT_EQ(filebytes::read(inFolder("site.mapv4")), site);
}

TEST_F(MapFileSafety, NewMapEmptiesTheDeviceMonitorOnlyOnceItIsThere)
{
    startWithDefaultMap();
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        m_document->m_nodeList = {mapnodes::treeNode(NodeKind::Device, 0, 0, 1, "UPS-C", "127.0.0.4")};
    }
    m_document->SetModifiedFlag(TRUE);
    drainMonitor();

    m_boxes.answerNext(IDCANCEL);
    command(framework::ID_FILE_NEW);
    EXPECT_FALSE(monitorReceives(pipetest::message("DELETE_ALL_DEVICE"), 500));
    EXPECT_EQ(liveNodes().size(), 1);

    m_boxes.answerNext(IDNO);
    command(framework::ID_FILE_NEW);
    EXPECT_TRUE(monitorReceives(pipetest::message("DELETE_ALL_DEVICE")));
    EXPECT_TRUE(liveNodes().isEmpty());
}

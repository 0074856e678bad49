// Every id of a program's ids header names something that is there: a string
// id a text of the program's string table, a control id a control of its
// dialog template, a command id an item of its menu. The headers and the
// templates are read as data, so what is added later is checked as well.
#include "IdsHeader.h"

#include "platform/framework/DialogResource.h"
#include "platform/lang/StringTable.h"
#include "resources/Resources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using resourceids::IdsHeader;
using resourceids::readIdsHeader;

namespace {

struct Program
{
    const char *name;
    const char *idsHeader; // below the source folder
    const char *strings;   // the built-in string table, resources/strings/<strings>.txt
};

const Program kPrograms[] = {
    {"Pelwick", "engine/PelwickIds.h", "pelwick"},
    {"Quorlane", "monitor/core/QuorlaneIds.h", "quorlane"},
};

// The folders of the programs' own code, where ids are not to be declared.
const char *const kProgramFolders[] = {"engine", "console", "notify", "devlogs", "monitor", "uninstall"};

QString sourceDir()
{
    return qEnvironmentVariable("VELMORA_SOURCE_DIR") + u'/';
}

IdsHeader headerOf(const Program &program)
{
    return readIdsHeader(sourceDir() + QLatin1String(program.idsHeader));
}

// Every command id of a menu resource, its pop-ups' included; null when the
// menu is not there.
std::optional<QSet<int>> menuCommands(int menuId)
{
    QFile file(QStringLiteral(":/menus/%1.json").arg(menuId));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QSet<int> ids;
    const std::function<void(const QJsonArray &)> collect = [&](const QJsonArray &items) {
        for (const QJsonValue &item : items) {
            const QJsonObject object = item.toObject();
            if (object.contains(QStringLiteral("id")))
                ids.insert(object.value(QStringLiteral("id")).toInt());
            collect(object.value(QStringLiteral("items")).toArray());
        }
    };
    collect(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("items")).toArray());
    return ids;
}

class ResourceIds : public testing::Test
{
protected:
    void SetUp() override { resources::initialize(); }
};

} // namespace

TEST_F(ResourceIds, HeadersKeepTheirLayout)
{
    for (const Program &program : kPrograms) {
        const IdsHeader header = headerOf(program);
        EXPECT_TRUE(header.problems.isEmpty()) << program.idsHeader << ":\n" << qPrintable(header.problems.join(u'\n'));
        EXPECT_FALSE(header.strings.isEmpty() && header.controls.isEmpty() && header.menuCommands.isEmpty())
            << program.idsHeader << " declares no id the layout shows";
    }
}

TEST_F(ResourceIds, EveryStringIdHasADefaultText)
{
    for (const Program &program : kPrograms) {
        QString problem;
        const auto table = platform::StringTable::load(QStringLiteral(":/strings/%1.txt").arg(program.strings), &problem);
        ASSERT_TRUE(table) << program.name << ": " << qPrintable(problem);
        for (const resourceids::Id &id : headerOf(program).strings)
            EXPECT_FALSE(table->text(uint16_t(id.value)).isEmpty())
                << program.name << ": " << qPrintable(id.name) << " (" << id.value << ") has no text in "
                << program.strings << ".txt";
    }
}

// One language library serves both programs, so an id that both tables hold
// must mean one text: else a translation shows one program the other's words.
TEST_F(ResourceIds, TheProgramsShareNoIdWithAnotherText)
{
    QString problem;
    const auto pelwick = platform::StringTable::load(QStringLiteral(":/strings/pelwick.txt"), &problem);
    ASSERT_TRUE(pelwick) << qPrintable(problem);
    const auto quorlane = platform::StringTable::load(QStringLiteral(":/strings/quorlane.txt"), &problem);
    ASSERT_TRUE(quorlane) << qPrintable(problem);
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        const auto key = uint16_t(id);
        if (pelwick->contains(key) && quorlane->contains(key)) {
            EXPECT_EQ(pelwick->text(key), quorlane->text(key)) << "string " << id << " differs between the programs";
        }
    }
}

TEST_F(ResourceIds, EveryControlIdIsAControlOfItsTemplate)
{
    for (const Program &program : kPrograms) {
        const IdsHeader header = headerOf(program);
        for (auto it = header.controls.cbegin(); it != header.controls.cend(); ++it) {
            const auto dialog = framework::loadDialogTemplate(it.key(), QLatin1String(program.name));
            ASSERT_TRUE(dialog) << program.name << ": no resources/dialogs/" << it.key() << ".json";
            QSet<int> ids;
            for (const framework::ControlTemplate &control : dialog->controls)
                ids.insert(control.id);
            for (const resourceids::Id &id : it.value())
                EXPECT_TRUE(ids.contains(id.value)) << program.name << ": " << qPrintable(id.name) << " (" << id.value
                                                    << ") is no control of template " << it.key();
        }
    }
}

TEST_F(ResourceIds, EveryMenuCommandIsAnItemOfItsMenu)
{
    for (const Program &program : kPrograms) {
        const IdsHeader header = headerOf(program);
        for (auto it = header.menuCommands.cbegin(); it != header.menuCommands.cend(); ++it) {
            const auto commands = menuCommands(it.key());
            ASSERT_TRUE(commands) << program.name << ": no resources/menus/" << it.key() << ".json";
            for (const resourceids::Id &id : it.value())
                EXPECT_TRUE(commands->contains(id.value)) << program.name << ": " << qPrintable(id.name) << " ("
                                                          << id.value << ") is no item of menu " << it.key();
        }
    }
}

// A template is found by the number of its file, so that number is its id;
// a control id twice would make one of the two unreachable.
TEST_F(ResourceIds, EveryTemplateIsWellFormed)
{
    ASSERT_FALSE(QDir(QStringLiteral(":/dialogs")).entryList().isEmpty());
    // A program's own templates lie in a folder of its name.
    QDirIterator it(QStringLiteral(":/dialogs"), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto dialog = framework::parseDialogTemplate(file.readAll());
        ASSERT_TRUE(dialog) << qPrintable(name) << " is no dialog template";
        EXPECT_EQ(QStringLiteral("%1.json").arg(dialog->id), name);
        QSet<int> seen;
        for (const framework::ControlTemplate &control : dialog->controls) {
            if (control.id == -1)
                continue;
            EXPECT_FALSE(seen.contains(control.id)) << qPrintable(name) << ": control " << control.id << " twice";
            seen.insert(control.id);
        }
    }
    const QDir menus(QStringLiteral(":/menus"));
    for (const QString &name : menus.entryList({QStringLiteral("*.json")})) {
        QFile file(menus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonDocument menu = QJsonDocument::fromJson(file.readAll());
        ASSERT_TRUE(menu.isObject()) << qPrintable(name) << " is no menu";
        EXPECT_EQ(QStringLiteral("%1.json").arg(menu.object().value(QStringLiteral("id")).toInt()), name);
    }
}

// Ids live in the ids headers only, so the checks above see every one.
TEST_F(ResourceIds, ProgramCodeDeclaresNoIdsOfItsOwn)
{
    QSet<QString> headers;
    for (const Program &program : kPrograms)
        headers.insert(QDir::cleanPath(sourceDir() + QLatin1String(program.idsHeader)));
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*(constexpr|const|#define)\b.*\b(IDS|IDD|IDC|IDR|IDI|IDB|IDM|ID)_\w+\b(\s*=|\s+\d))"));
    static const QRegularExpression literalStringId(QStringLiteral(R"(LangString2?\(\s*\d)"));
    int files = 0;
    for (const char *folder : kProgramFolders) {
        QDirIterator it(sourceDir() + QLatin1String(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir::cleanPath(it.next());
            if (headers.contains(path))
                continue;
            ++files;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(path);
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (int i = 0; i < lines.size(); ++i) {
                EXPECT_FALSE(declaration.match(lines.at(i)).hasMatch())
                    << qPrintable(path) << ":" << i + 1 << " declares an id outside the ids header";
                EXPECT_FALSE(literalStringId.match(lines.at(i)).hasMatch())
                    << qPrintable(path) << ":" << i + 1 << " loads a string by a bare number";
            }
        }
    }
    EXPECT_GT(files, 0);
}

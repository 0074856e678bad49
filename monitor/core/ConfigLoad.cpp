#include "monitor/core/ConfigLoad.h"

#include "monitor/core/QuorlaneIds.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kAttempts = 4;
// Backups kept beside the file before a repair only removes it.
constexpr int kBackups = 100;

MonitorNotice box(UINT id, bool beep = false)
{
    MonitorNotice notice;
    notice.beepFirst = beep;
    notice.textId = id;
    return notice;
}

// The document layer's own report of a file it could not read.
MonitorNotice documentReport(CfgFileStatus status)
{
    MonitorNotice notice;
    notice.fixedText = status == CfgFileStatus::CannotOpen ? QStringLiteral("Failed to open document.")
                                                           : QStringLiteral("Unexpected file format.");
    notice.style = MB_OK | MB_ICONEXCLAMATION;
    return notice;
}

} // namespace

ConfigPaths BuildConfigPath()
{
    ConfigPaths paths;
    paths.folder = platform::programFolder();
    paths.name = QString::fromLatin1(CFG_FILE_NAME);
    paths.path = paths.folder + paths.name;
    return paths;
}

QString BackupPath(const ConfigPaths &paths, int n)
{
    const QString first = paths.path + QStringLiteral(".bak");
    return n <= 1 ? first : first + QString::number(n);
}

ConfigLoadResult LoadConfiguration(CCfgData &cfg, const ConfigPaths &paths, const CfgTextSource &texts)
{
    ConfigLoadResult result;
    // A file about to be replaced by defaults holds the user's devices: it
    // moves aside, beside any earlier backup, rather than going. `kept` is
    // then the line that says so.
    QString kept;
    const auto removeFile = [&] {
        if (QFileInfo(paths.path).isFile()) {
            for (int n = 1; n <= kBackups; ++n) {
                const QString backup = BackupPath(paths, n);
                if (QFileInfo::exists(backup) || QFileInfo(backup).isSymLink())
                    continue;
                if (!QFile::rename(paths.path, backup))
                    break;
                QFile::setPermissions(backup, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                kept = texts ? texts(IDS_CFG_BACKUP_KEPT).arg(QFileInfo(backup).fileName()) : QString();
                return true;
            }
        }
        return QFile::remove(paths.path);
    };
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const CfgFileStatus status = cfg.OpenConfigFile(paths.folder, paths.name);
        if (status != CfgFileStatus::Loaded) {
            result.notices << documentReport(status) << box(IDS_REMOVE_CFG);
            if (!removeFile()) {
                result.notices << box(IDS_REMOVE_CFG_FAIL_CLOSE);
                return result;
            }
            result.notices.last().detail = kept;
            cfg.CreateDefaultConfigFile(paths.folder, paths.name);
        }
        if (cfg.m_dwKey != CFG_KEY) {
            result.notices << box(IDS_CFG_FAIL, true);
            if (!removeFile()) {
                result.notices << box(IDS_CFG_KEY_NOT_REMOVED, true);
                return result;
            }
            result.notices.last().detail = kept;
            cfg.CreateDefaultConfigFile(paths.folder, paths.name);
            result.ok = true;
            return result;
        }
        if (cfg.m_dwVersion == CFG_VERSION) {
            if (platform::IsReadOnlyFile(paths.path)) {
                MonitorNotice notice;
                notice.fixedText = texts ? texts(IDS_CFG_READ_ONLY).arg(paths.name) : QString();
                notice.style = MB_OK | MB_ICONINFORMATION;
                result.notices << notice;
            }
            result.ok = true;
            return result;
        }
        // Another version: replaced by the next attempt; only the kept
        // backup is told.
        if (!removeFile()) {
            result.notices << box(IDS_CFG_VERSION_NOT_REMOVED, true);
            return result;
        }
        if (!kept.isEmpty()) {
            MonitorNotice notice;
            notice.fixedText = kept;
            notice.style = MB_OK | MB_ICONINFORMATION;
            result.notices << notice;
        }
    }
    result.notices << box(IDS_CFG_OPERATION_FAIL, true);
    return result;
}

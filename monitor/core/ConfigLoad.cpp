/*
 * Finds the configuration beside the program and loads it in up to four passes, gathering the
 * message boxes each step calls for instead of showing them. Each pass opens the file and then
 * checks its key and version. A file that fails to load, or has another key or another version, is
 * moved to the first free backup name (or deleted if that fails) before defaults take its place. A
 * refused or unreadable file is left as it is: the run goes on with defaults, and notSavedWhy says
 * why nothing may be saved. When ok is false, the caller shows the notices in order and ends.
 */
#include "monitor/core/ConfigLoad.h"

#include "engine/RefusedFile.h"
#include "monitor/core/QuorlaneIds.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Only a version mismatch whose file was removed starts another pass; every other path returns. So
// four such passes end in IDS_CFG_OPERATION_FAIL.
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
    notice.textId = status == CfgFileStatus::CannotOpen ? IDS_CFG_CANNOT_OPEN : IDS_CFG_FILE_FORMAT;
    notice.style = MB_OK | MB_ICONEXCLAMATION;
    return notice;
}

QString versionText(uint32_t version)
{
    // Zero-padded to eight hex digits: version 0x1A prints as 0x0000001a, so the old and current
    // versions print at the same width.
    return QStringLiteral("0x%1").arg(version, 8, 16, QLatin1Char('0'));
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
    // n of 1 or less (the default) gives <path>.bak, and n = 3 gives <path>.bak3; no backup name
    // ends in .bak1.
    return n <= 1 ? first : first + QString::number(n);
}

ConfigLoadResult LoadConfiguration(CCfgData &cfg, const ConfigPaths &paths, const CfgTextSource &texts)
{
    ConfigLoadResult result;
    const auto text = [&](UINT id) { return texts ? texts(id) : QString(); };
    // A file about to be replaced by defaults holds the user's devices: it
    // moves aside, beside any earlier backup, rather than going. `kept` is
    // then the line that says so; `removeError` why it could not go.
    QString kept;
    QString removeError;
    const auto removeFile = [&] {
        // Only a regular file, or a link to one, is moved aside. Anything else at the path goes
        // straight to deletion.
        if (QFileInfo(paths.path).isFile()) {
            for (int n = 1; n <= kBackups; ++n) {
                const QString backup = BackupPath(paths, n);
                // exists() follows links and is false for a dangling one, so the isSymLink test
                // also skips a name held by a broken link.
                if (QFileInfo::exists(backup) || QFileInfo(backup).isSymLink())
                    continue;
                // A failed rename ends the search instead of trying later names; the file is then
                // deleted below.
                if (!QFile::rename(paths.path, backup))
                    break;
                QFile::setPermissions(backup, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                kept = text(IDS_CFG_BACKUP_KEPT).arg(QFileInfo(backup).fileName());
                return true;
            }
        }
        // Reached when the path is not a regular file, when all 100 backup names are taken, or
        // when the rename failed.
        QFile file(paths.path);
        if (file.remove())
            return true;
        removeError = paths.path + QStringLiteral(": ") + file.errorString();
        return false;
    };
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QString reason;
        std::optional<platform::FileRefusal> refusal;
        const CfgFileStatus status = cfg.OpenConfigFile(paths.folder, paths.name, &reason, &refusal);
        if (status == CfgFileStatus::Refused || status == CfgFileStatus::NotReadable) {
            cfg.ResetToDefaults();
            MonitorNotice notice;
            notice.fixedText = status == CfgFileStatus::Refused
                                   ? RefusedFileReason(*refusal, text)
                                   : text(IDS_CFG_NOT_READABLE).arg(paths.path, reason);
            notice.detail = text(IDS_CFG_REFUSED_NOT_SAVED).arg(paths.name);
            notice.style = MB_OK | MB_ICONEXCLAMATION;
            result.notices << notice;
            result.notSavedWhy = notice.fixedText;
            // ok is true here because running on defaults is allowed; only saving is barred.
            result.ok = true;
            return result;
        }
        if (status != CfgFileStatus::Loaded) {
            MonitorNotice report = documentReport(status);
            // There was no file, and none could be made: nothing to remove
            // or replace, and nothing to run on.
            if (!QFileInfo::exists(paths.path) && !QFileInfo(paths.path).isSymLink()) {
                report.detail = text(IDS_CFG_CANNOT_CREATE).arg(paths.name, paths.folder, reason);
                MonitorNotice closing;
                closing.textId = IDS_QUORLANE_WILL_CLOSE;
                result.notices << report << closing;
                return result;
            }
            report.detail = reason.isEmpty() ? paths.path : paths.path + QStringLiteral(": ") + reason;
            MonitorNotice removing = box(IDS_REMOVE_CFG);
            removing.detail = paths.path;
            result.notices << report << removing;
            if (!removeFile()) {
                MonitorNotice failed = box(IDS_REMOVE_CFG_FAIL_CLOSE);
                failed.detail = removeError;
                result.notices << failed;
                return result;
            }
            // last() is the removing box added above. Its detail becomes the path, plus a second
            // line naming the backup when the file was moved.
            result.notices.last().detail = kept.isEmpty() ? paths.path : paths.path + u'\n' + kept;
            // After the defaults are written, this same pass goes on to the key and version
            // checks.
            cfg.CreateDefaultConfigFile(paths.folder, paths.name);
        }
        // A wrong key is handled within this pass and never retried. Once the file is removed, a
        // default file is made and ok is true.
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
                notice.fixedText = text(IDS_CFG_READ_ONLY).arg(paths.name);
                notice.style = MB_OK | MB_ICONINFORMATION;
                result.notices << notice;
            }
            result.ok = true;
            return result;
        }
        // Another version: replaced by the next attempt; when the old file
        // is kept, the box says why it was set aside.
        const QString otherVersion = text(IDS_CFG_OTHER_VERSION)
                                         .arg(paths.name, versionText(cfg.m_dwVersion), versionText(CFG_VERSION));
        if (!removeFile()) {
            result.notices << box(IDS_CFG_VERSION_NOT_REMOVED, true);
            return result;
        }
        // Only a file that was moved aside gets an information box; when an old-version file is
        // simply deleted, no box is added.
        if (!kept.isEmpty()) {
            MonitorNotice notice;
            notice.fixedText = otherVersion + u'\n' + kept;
            notice.style = MB_OK | MB_ICONINFORMATION;
            result.notices << notice;
        }
    }
    // Four passes all ended in removed version mismatches, so this is reported with a beep and ok
    // stays false.
    result.notices << box(IDS_CFG_OPERATION_FAIL, true);
    return result;
}

#include "monitor/core/ConfigLoad.h"

#include "monitor/core/QuorlaneIds.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>

namespace {

constexpr int kAttempts = 4;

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

ConfigLoadResult LoadConfiguration(CCfgData &cfg, const ConfigPaths &paths)
{
    ConfigLoadResult result;
    const auto removeFile = [&] { return QFile::remove(paths.path); };
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const CfgFileStatus status = cfg.OpenConfigFile(paths.folder, paths.name);
        if (status != CfgFileStatus::Loaded) {
            result.notices << documentReport(status) << box(IDS_REMOVE_CFG);
            if (!removeFile()) {
                result.notices << box(IDS_REMOVE_CFG_FAIL_CLOSE);
                return result;
            }
            cfg.CreateDefaultConfigFile(paths.folder, paths.name);
        }
        if (cfg.m_dwKey != CFG_KEY) {
            result.notices << box(IDS_CFG_FAIL, true);
            if (!removeFile()) {
                result.notices << box(IDS_CFG_KEY_NOT_REMOVED, true);
                return result;
            }
            cfg.CreateDefaultConfigFile(paths.folder, paths.name);
            result.ok = true;
            return result;
        }
        if (cfg.m_dwVersion == CFG_VERSION) {
            result.ok = true;
            return result;
        }
        // Another version: replaced without a word by the next attempt.
        if (!removeFile()) {
            result.notices << box(IDS_CFG_VERSION_NOT_REMOVED, true);
            return result;
        }
    }
    result.notices << box(IDS_CFG_OPERATION_FAIL, true);
    return result;
}

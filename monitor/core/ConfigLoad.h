#pragma once
// Finding, loading or repairing "Quorlane.cfg" at start-up. The steps run
// here; the boxes they call for come back in order for the caller to show.
#include "monitor/core/CfgData.h"
#include "monitor/core/MonitorNotice.h"

#include <QList>
#include <QString>

struct ConfigPaths
{
    QString folder; // the program's folder, ending in "/"
    QString name;   // "Quorlane.cfg"
    QString path;   // folder + name: where every save goes
};

// The configuration file beside the program.
ConfigPaths BuildConfigPath();

struct ConfigLoadResult
{
    // False: the program must end (with exit code 0) once the notices are shown.
    bool ok = false;
    QList<MonitorNotice> notices;
    // The file was not one to take from beside the program, or one the
    // user may not read: the program runs on defaults and must save nothing
    // over it, for this reason; empty when it may save.
    QString notSavedWhy;
};

// Where a replaced configuration is kept: beside it, as "Quorlane.cfg.bak",
// or "Quorlane.cfg.bak<n>" for the n-th while the earlier ones are kept.
QString BackupPath(const ConfigPaths &paths, int n = 1);

// Loads the configuration, replacing a file that cannot be read or has
// another key or version by a default one; the replaced file is kept as its
// backup (the notices say so, in the texts of `texts`). A read-only file is
// loaded and kept as it is; a notice says that changes will not be saved.
// A file that is not one to take (another user's, a link of theirs, a pipe)
// or that the user may not read is neither read nor replaced: the defaults
// are used and a notice says why.
// Fails when a file to replace can neither be moved aside nor removed.
ConfigLoadResult LoadConfiguration(CCfgData &cfg, const ConfigPaths &paths, const CfgTextSource &texts);

#pragma once
// The configuration document: the configuration with the document steps
// that its users call. Every save rewrites the whole file through a
// temporary file and a rename, readable by the owner only.
#include "monitor/core/CfgData.h"

class CCfgDocument : public CCfgData
{
public:
    // Default captions come from the program's texts.
    CCfgDocument();
    explicit CCfgDocument(CfgTextSource texts);

    // The document's own new-document step: nothing to clear, as on the
    // framework's (the configuration keeps what its constructor gave it).
    BOOL OnNewDocument() { return TRUE; }
    // Loads `path` whole; FALSE, with the document unchanged, when it
    // cannot be read or is damaged.
    BOOL OnOpenDocument(const QString &path);
    // Writes the document to `path`; FALSE, with the old file kept, on
    // failure. A message box tells the file and the reason, once for each
    // cause: saves the same cause stops after it are not told, until a save
    // succeeds or the cause changes. The document keeps what it holds, so
    // the next save (the one at the end too) tries again.
    BOOL OnSaveDocument(const QString &path);
    // The person asked for the saves that follow (a dialog's Apply): their
    // failure is told even when its cause has been told before.
    void TellNextSaveFailure() { m_toldFailure.clear(); }
    // The file at `path` was refused at start (`why`, told then): no save
    // goes over it this run, each failing for that reason.
    void RefuseSavesTo(const QString &path, const QString &why);

private:
    // The failure last told (file and reason); empty once a save succeeds.
    QString m_toldFailure;
    QString m_refusedPath;
    QString m_refusedWhy;
};

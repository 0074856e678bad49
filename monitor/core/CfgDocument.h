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
    // Writes the document to `path`; FALSE, with the old file kept, on failure.
    BOOL OnSaveDocument(const QString &path);
};

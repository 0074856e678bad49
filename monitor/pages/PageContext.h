#pragma once
// What the kind pages use of the device monitor: its configuration document
// and the file it is saved to, and the link to the console for the
// containers' device information requests.
#include "monitor/core/CfgDocument.h"

#include <QString>
#include <functional>

struct PageContext
{
    CCfgDocument &doc;
    QString cfgPath;
    // One pipe message: a command word and a record that begins with its own
    // length (or null). Nothing comes back; a write that fails is lost.
    std::function<void(const char *word, const void *record)> writeCommand;

    void SaveDocument() const { doc.OnSaveDocument(cfgPath); }
};

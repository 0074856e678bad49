#pragma once
// The console's document: the open network map inside the framework's
// document, so that the frame opens, saves and closes it and its views
// follow it.
#include "engine/OrbaMap.h"
#include "platform/framework/Document.h"

#include <QString>

class OrbaDocument : public framework::CDocument, public OrbaMap
{
public:
    // Starts the map's workers when the program runs.
    OrbaDocument();
    // The workers end before the document and its views go.
    ~OrbaDocument() override;

    void Serialize(platform::CArchive &ar) override { OrbaMap::Serialize(ar); }
    // The map emptied, then the views are told.
    void DeleteContents() override;
    // The framework's flag is the map's.
    void SetModifiedFlag(BOOL modified = TRUE) override { CDocument::SetModifiedFlag(modified); }
    BOOL IsModified() const override { return CDocument::IsModified(); }

    // The framework's new map, then the main window is asked for the default map.
    BOOL OnNewDocument() override;
    // Opens or saves the map at `path`; a failure is reported. Afterwards the
    // main window learns the list style and the map's name, except after a
    // file that could not be read, which changes nothing.
    BOOL OnOpenDocument(const QString &path) override;
    // The same for the map the program starts with, except that the device
    // monitor keeps its lists: they were kept with this map, and the monitor
    // may have connected before it opened or not.
    // The default map beside the program is read only as `trust` lets.
    BOOL OpenStartMap(const QString &path, platform::FileTrust trust = platform::FileTrust::Chosen);
    // Saves to `path`; a file there that this map was not read from or
    // written to is replaced only when the user says so.
    BOOL OnSaveDocument(const QString &path) override;
    // Saves to `path` chosen by Save As: any file there is replaced only
    // when the user says so.
    BOOL SaveMapAs(const QString &path);
    // The map is named by its file's title (site for ".../site.mapv4").
    void SetPathName(const QString &path) override;
    // Asks before a modified map is left; it offers no saving.
    BOOL CanCloseFrame(framework::CFrameWnd *frame) override;

private:
    BOOL openMap(const QString &path, bool emptyMonitor, platform::FileTrust trust = platform::FileTrust::Chosen);
    BOOL saveMap(const QString &path, bool askWhenThere);
    // Whether a save to `path` may replace the file `target` names, asking
    // when one is there that is not this map's own (or any, `askWhenThere`),
    // and when the folder lets every user replace it meanwhile.
    bool mayReplace(const QString &path, const platform::SaveTarget &target, bool askWhenThere);
};

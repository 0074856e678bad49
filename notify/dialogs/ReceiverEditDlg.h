#pragma once
// What the mail and the SMS "New Receiver" dialogs share: the prefix box and
// its text, the tag boxes, the template built from them into its box, and
// the combo boxes that take their selected text.
#include "notify/ReceiverTemplate.h"
#include "platform/framework/Dialog.h"

#include <QStringList>

#include <utility>
#include <vector>

class CReceiverEditDlg : public framework::CDialog
{
protected:
    using Tag = std::pair<int, bool TemplateChoice::*>;
    using Builder = QString (*)(const TemplateChoice &);

    // The template is read from and built into `templateText`, and shown in
    // box `templateBox`.
    CReceiverEditDlg(UINT idd, framework::CWnd *parent, std::vector<Tag> tags, int templateBox,
                     QString &templateText, Builder build);

    // Shows the stored template's choice in the prefix and tag boxes.
    void ShowTemplate();
    // Fills combo `id` with `items` and selects `current`, which becomes
    // `fallback` when it is none of them.
    void FillCombo(int id, const QStringList &items, QString &current, const QString &fallback);
    // Takes the selection of combo `id` into `target` whenever it changes.
    void TakeSelection(int id, QString &target);

private:
    void Rebuild();
    void OnPrefixBox();
    void OnTagBox(bool TemplateChoice::*tag, int id);
    void OnPrefixChange();

    std::vector<Tag> m_tags;
    int m_templateBox;
    QString &m_templateText;
    Builder m_build;
    TemplateChoice m_choice;
    bool m_bRewriting = false;
};

/*
 * Edits the Tervalon II settings record: ten threshold rows for the temperature and humidity of
 * four ports and for two VDC sensors, each a Critical and a Warning level with an Above/Below
 * choice. A table of control ids per row gives the threshold-rows base its edit list and radio
 * list in row order. fieldsOf maps a row onto the matching record fields, so that loading and
 * Apply run the same loop. Fourteen caption labels are bound by DoDataExchange and coloured by
 * InitLabels before the settings are loaded.
 */
#include "monitor/params/DlgTervalon2Para.h"

#include "monitor/core/CfgDocument.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/ParamDialogSupport.h"
#include "platform/framework/ControlNotify.h"

using namespace tervalon2_para_dialog;

namespace {

// Per row: Critical edit, Warning edit, Above radio.
struct Row
{
    int critical;
    int warning;
    int above;
};

// Row order here must match fieldsOf: rows 0 to 3 are temperature, rows 4 to 7 humidity, and rows
// 8 and 9 VDC.
constexpr Row kRowIds[CCDlgTervalon2Para::kRows] = {
    {1157, 1158, 1388}, {1161, 1162, 1401}, {1165, 1166, 1414}, {1169, 1170, 1427}, // temperature
    {1159, 1160, 1390}, {1163, 1164, 1403}, {1167, 1168, 1416}, {1171, 1172, 1429}, // humidity
    {1173, 1174, 1434}, {1175, 1176, 1439},                                         // VDC
};

// The count of 14 must equal the size of m_captions, since DoDataExchange indexes this array by
// caption position. The first four are the port captions that InitLabels colours differently.
constexpr int kCaptionIds[14] = {1379, 1392, 1405, 1418, 1082, 1083, 1084, 1085, 1396, 1397, 1406, 1408, 1393, 1395};

std::vector<int> editIds()
{
    // Yields 20 ids, Critical then Warning per row, so edit 2*row feeds m_fLevel[2*row].
    std::vector<int> ids;
    for (const Row &row : kRowIds)
        ids.insert(ids.end(), {row.critical, row.warning});
    return ids;
}

std::vector<int> radioIds()
{
    std::vector<int> ids;
    for (const Row &row : kRowIds)
        ids.push_back(row.above);
    return ids;
}

// The record's fields of row `row`.
struct RowFields
{
    float *critical;
    float *warning;
    int32_t *mode;
};

// Only rows 0 to 9 are valid, because anything from 8 up goes to the VDC arrays. For example, row
// 5 gives humidity index 1 and row 9 gives VDC index 1.
RowFields fieldsOf(CTervalon2SettingData &s, int row)
{
    if (row < 4)
        return {&s.m_fTempCritical[row], &s.m_fTempWarning[row], &s.m_nTempMode[row]};
    if (row < 8)
        return {&s.m_fHumCritical[row - 4], &s.m_fHumWarning[row - 4], &s.m_nHumMode[row - 4]};
    return {&s.m_fVdcCritical[row - 8], &s.m_fVdcWarning[row - 8], &s.m_nVdcMode[row - 8]};
}

} // namespace

CCDlgTervalon2Para::CCDlgTervalon2Para(const MonitorContext &context, framework::CWnd *parent)
    : CThresholdRowsDialog(IDD_TERVALON2_PARA, parent, editIds(), radioIds(), 0),
      m_context(context)
{
    MapControl(IDC_APPLY, framework::BN_CLICKED, [this] { OnBnClickedApply(); });
    MapControl(IDC_CANCEL, framework::BN_CLICKED, [this] { OnCancel(); });
}

void CCDlgTervalon2Para::DoDataExchange(framework::CDataExchange *dx)
{
    // The labels are bound before the base exchange, so they are attached before the base handles
    // the edits and radios.
    for (size_t i = 0; i < m_captions.size(); ++i)
        framework::DDX_Control(dx, kCaptionIds[i], m_captions[i]);
    CThresholdRowsDialog::DoDataExchange(dx);
}

BOOL CCDlgTervalon2Para::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangString2(IDS_T2_CAPTION));
    const std::pair<int, UINT> texts[] = {
        {1379, IDS_T2_EMD1}, {1392, IDS_T2_EMD2}, {1405, IDS_T2_EMD3}, {1418, IDS_T2_EMD4},
        {1393, IDS_T2_VDC1}, {1395, IDS_T2_VDC2}, {IDC_APPLY, IDS_T2_APPLY}, {IDC_CANCEL, IDS_T2_CANCEL},
    };
    for (const auto &[id, text] : texts)
        SetDlgItemText(id, LoadLangString2(text));
    for (const int id : {1381, 1394, 1407, 1420, 1386, 1399, 1412, 1425, 1432, 1437})
        SetDlgItemText(id, LoadLangString2(IDS_T2_CRITICAL));
    for (const int id : {1385, 1398, 1411, 1424, 1387, 1400, 1413, 1426, 1433, 1438})
        SetDlgItemText(id, LoadLangString2(IDS_T2_WARNING));
    for (const int id : {1082, 1083, 1084, 1085})
        SetDlgItemText(id, LoadLangString2(IDS_T2_TEMPERATURE));
    for (const int id : {1396, 1397, 1406, 1408})
        SetDlgItemText(id, LoadLangString2(IDS_T2_HUMIDITY));
    for (const Row &row : kRowIds) {
        SetDlgItemText(row.above, LoadLangString2(IDS_T2_ABOVE));
        // Each Below radio is the id after its Above radio.
        SetDlgItemText(row.above + 1, LoadLangString2(IDS_T2_BELOW));
    }
    InitLabels();
    LoadSettings();
    return TRUE;
}

void CCDlgTervalon2Para::InitLabels()
{
    for (size_t i = 0; i < m_captions.size(); ++i) {
        // The four port captions stand out from the quantity captions.
        const COLORREF back = i < 4 ? RGB(180, 220, 220) : RGB(200, 200, 200);
        m_captions[i].SetBorder(TRUE);
        m_captions[i].SetBkColor(back, 0, 0);
    }
}

void CCDlgTervalon2Para::LoadSettings()
{
    // Without a document the level and choice arrays keep their values, and ShowValues still
    // displays them.
    if (CCfgDocument *doc = m_context.document) {
        for (int row = 0; row < kRows; ++row) {
            const RowFields f = fieldsOf(doc->m_setTervalon2, row);
            m_fLevel[2 * row] = *f.critical;
            m_fLevel[2 * row + 1] = *f.warning;
            m_nChoice[row] = *f.mode;
        }
    }
    ShowValues();
}

void CCDlgTervalon2Para::OnBnClickedApply()
{
    CCfgDocument *doc = m_context.document;
    // Validation comes first, so a bad entry aborts the whole Apply with no field of the record
    // changed.
    if (!doc || !EditsValid())
        return;
    UpdateData(TRUE);
    ReadEdits();
    // fieldsOf writes through pointers into the document's record, so the loop updates the
    // configuration directly before it is saved.
    for (int row = 0; row < kRows; ++row) {
        const RowFields f = fieldsOf(doc->m_setTervalon2, row);
        *f.critical = m_fLevel[2 * row];
        *f.warning = m_fLevel[2 * row + 1];
        *f.mode = m_nChoice[row];
    }
    SaveParamDocument(m_context);
    // The dialog closes whatever SaveParamDocument returns.
    OnOK();
}

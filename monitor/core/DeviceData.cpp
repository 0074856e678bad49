/*
 * Writes and reads one device row in the file's fixed order: the scalar fields, then the six
 * fixed-size arrays element by element, then SNMPv3 setting 4 last.
 */
#include "monitor/core/DeviceData.h"

#include "monitor/core/CfgFields.h"

void CDeviceData::Serialize(platform::CArchive &ar)
{
    if (ar.IsStoring()) {
        ar << m_strGroup << m_strName << m_strIP << m_strNote << m_dwTypeCode << m_strReadCommunity << m_strV3User
           << m_strV3AuthPass << m_strV3PrivPass << m_nV3Setting1 << m_nV3Setting2 << m_nV3Setting3 << m_nSNMP
           << m_nV3Setting5 << m_strWriteCommunity << m_iDI1Setting << m_iDI2Setting << m_iDI3Setting
           << m_iDI4Setting << m_iDI5Setting << m_iDI6Setting << m_iDI7Setting << m_iDI8Setting;
        // m_nV3Setting4 is written after the arrays, not beside the other SNMPv3 settings. The
        // load below must keep this exact order, or every later value is misread.
        StoreCfgArray(ar, m_fAIUpper);
        StoreCfgArray(ar, m_fAILower);
        StoreCfgArray(ar, m_iAISwitch);
        StoreCfgArray(ar, m_iDOSetting);
        StoreCfgArray(ar, m_nFlags);
        StoreCfgArray(ar, m_fTempHumLevels);
        ar << m_nV3Setting4;
        return;
    }
    // Because the load fills a default row and assigns it whole at the end, m_byStatus is reset to
    // 0; the status is never stored.
    CDeviceData d;
    ar >> d.m_strGroup >> d.m_strName >> d.m_strIP >> d.m_strNote >> d.m_dwTypeCode >> d.m_strReadCommunity
        >> d.m_strV3User >> d.m_strV3AuthPass >> d.m_strV3PrivPass >> d.m_nV3Setting1 >> d.m_nV3Setting2
        >> d.m_nV3Setting3 >> d.m_nSNMP >> d.m_nV3Setting5 >> d.m_strWriteCommunity >> d.m_iDI1Setting
        >> d.m_iDI2Setting >> d.m_iDI3Setting >> d.m_iDI4Setting >> d.m_iDI5Setting >> d.m_iDI6Setting
        >> d.m_iDI7Setting >> d.m_iDI8Setting;
    LoadCfgArray(ar, d.m_fAIUpper);
    LoadCfgArray(ar, d.m_fAILower);
    LoadCfgArray(ar, d.m_iAISwitch);
    LoadCfgArray(ar, d.m_iDOSetting);
    LoadCfgArray(ar, d.m_nFlags);
    LoadCfgArray(ar, d.m_fTempHumLevels);
    ar >> d.m_nV3Setting4;
    *this = d;
}

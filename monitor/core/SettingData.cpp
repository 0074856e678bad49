/*
 * Moves each group kind's setting record to and from the archive. Storing streams the members
 * straight out; loading streams the same members, in the same order, into a default-built local
 * record and then assigns it over *this. Values come back by position alone, so the store and load
 * lists of a class must stay in step: inserting, dropping or swapping a member on one side only
 * makes every later value land in the wrong member, and files written before such a change no
 * longer read the same.
 */
#include "monitor/core/SettingData.h"

#include "monitor/core/CfgFields.h"

// Each load reads into a fresh record and takes it only when whole.

void CTervalonProEMDSettingData::Serialize(platform::CArchive &ar)
{
    if (ar.IsStoring()) {
        // Ten values in file order: temperature critical, warning and mode, the same three for
        // humidity, then the two alarm states and the two output states.
        ar << m_fTempCritical << m_fTempWarning << m_nTempMode << m_fHumCritical << m_fHumWarning << m_nHumMode
           << m_nAlarm1State << m_nAlarm2State << m_nDO1State << m_nDO2State;
        return;
    }
    CTervalonProEMDSettingData s;
    ar >> s.m_fTempCritical >> s.m_fTempWarning >> s.m_nTempMode >> s.m_fHumCritical >> s.m_fHumWarning
        >> s.m_nHumMode >> s.m_nAlarm1State >> s.m_nAlarm2State >> s.m_nDO1State >> s.m_nDO2State;
    *this = s;
}

void CSorvik1200SettingData::Serialize(platform::CArchive &ar)
{
    if (ar.IsStoring()) {
        StoreCfgArray(ar, m_fInletCritical);
        StoreCfgArray(ar, m_fInletWarning);
        StoreCfgArray(ar, m_fOutletCritical);
        StoreCfgArray(ar, m_fOutletWarning);
        // The two unused words are still written and read so that m_nMode keeps its place after
        // them.
        StoreCfgArray(ar, m_nUnused);
        StoreCfgArray(ar, m_nMode);
        return;
    }
    CSorvik1200SettingData s;
    LoadCfgArray(ar, s.m_fInletCritical);
    LoadCfgArray(ar, s.m_fInletWarning);
    LoadCfgArray(ar, s.m_fOutletCritical);
    LoadCfgArray(ar, s.m_fOutletWarning);
    LoadCfgArray(ar, s.m_nUnused);
    LoadCfgArray(ar, s.m_nMode);
    *this = s;
}

void CSorvik8000SettingData::Serialize(platform::CArchive &ar)
{
    if (ar.IsStoring()) {
        StoreCfgArray(ar, m_fCritical);
        StoreCfgArray(ar, m_fWarning);
        StoreCfgArray(ar, m_nMode);
        ar << m_nOutletState;
        return;
    }
    CSorvik8000SettingData s;
    LoadCfgArray(ar, s.m_fCritical);
    LoadCfgArray(ar, s.m_fWarning);
    LoadCfgArray(ar, s.m_nMode);
    ar >> s.m_nOutletState;
    *this = s;
}

void CTervalon2SettingData::Serialize(platform::CArchive &ar)
{
    if (ar.IsStoring()) {
        StoreCfgArray(ar, m_fTempCritical);
        StoreCfgArray(ar, m_fTempWarning);
        StoreCfgArray(ar, m_fHumCritical);
        StoreCfgArray(ar, m_fHumWarning);
        StoreCfgArray(ar, m_nTempMode);
        StoreCfgArray(ar, m_nHumMode);
        StoreCfgArray(ar, m_fVdcCritical);
        StoreCfgArray(ar, m_fVdcWarning);
        StoreCfgArray(ar, m_nVdcMode);
        return;
    }
    CTervalon2SettingData s;
    LoadCfgArray(ar, s.m_fTempCritical);
    LoadCfgArray(ar, s.m_fTempWarning);
    LoadCfgArray(ar, s.m_fHumCritical);
    LoadCfgArray(ar, s.m_fHumWarning);
    LoadCfgArray(ar, s.m_nTempMode);
    LoadCfgArray(ar, s.m_nHumMode);
    LoadCfgArray(ar, s.m_fVdcCritical);
    LoadCfgArray(ar, s.m_fVdcWarning);
    LoadCfgArray(ar, s.m_nVdcMode);
    *this = s;
}

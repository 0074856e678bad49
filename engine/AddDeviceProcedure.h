#pragma once
// The Add Device dialog's add procedure for one candidate: checks that the
// device answers with the candidate's credentials and registers this
// computer in its trap receiver table. Widget-free; the dialog shows the
// message of a refused candidate after every lock has been left.
#include "engine/Node.h"
#include "platform/snmplib/SnmpDll.h"

#include <QList>
#include <QString>

class OrbaMap;

struct AddOutcome
{
    bool accepted = false;
    QString message; // the error to show when not accepted
};

// SNMPv1 and SNMPv2c: the console's own table read and SET.
AddOutcome AddSnmpV1V2Candidate(const Node &candidate);

// SNMPv3, through the SNMP support library. One run serves one press of
// Add: a user name may be given to several devices only with the same
// security settings, within the run and across the map.
class SnmpV3AddRun
{
public:
    explicit SnmpV3AddRun(OrbaMap *document) : m_document(document) {}
    AddOutcome Add(const Node &candidate);

private:
    bool conflicts(const Node &a, const Node &b) const;

    OrbaMap *m_document;
    SnmpV3Block m_block{};
    QList<Node> m_registered;
};

#include "platform/snmplib/V3Session.h"

#include "platform/snmplib/DeviceTransport.h"
#include "platform/snmplib/EngineProbe.h"
#include "platform/snmplib/NetSnmpLibrary.h"
#include "platform/snmplib/UsmUsers.h"

#include <net-snmp/library/large_fd_set.h>

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace snmplib {

namespace {

constexpr long kTimeoutMicroseconds = 1000000;
constexpr int kRetries = 1;

struct Outcome
{
    bool done = false;
    int error = SNMPERR_SUCCESS;
    netsnmp_pdu *response = nullptr;
    // The request's msgID, and each resend's: only an answer names one.
    std::vector<long> msgIds;
};

int onAnswer(int operation, netsnmp_session *, int, netsnmp_pdu *pdu, void *magic)
{
    auto *outcome = static_cast<Outcome *>(magic);
    // A resend goes on waiting: net-snmp sends the request again after a
    // time-out, and at once with the boots and time that a notInTimeWindow
    // report has just taught it. Closing the session hands an outstanding
    // request over once more.
    if (operation == NETSNMP_CALLBACK_OP_RESEND && pdu)
        outcome->msgIds.push_back(pdu->msgid);
    if (operation == NETSNMP_CALLBACK_OP_RESEND || outcome->done)
        return 1;
    if (pdu && pdu->command == SNMP_MSG_REPORT) {
        outcome->error = snmpv3_get_report_type(pdu);
        // Where net-snmp shows such a report before it resends, the resend
        // or the end of retries comes next.
        outcome->done = !(operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE
                          && outcome->error == SNMPERR_NOT_IN_TIME_WINDOW);
        return 1;
    }
    outcome->done = true;
    if (operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE)
        outcome->response = snmp_clone_pdu(pdu);
    else
        outcome->error = operation == NETSNMP_CALLBACK_OP_TIMED_OUT ? SNMPERR_TIMEOUT : SNMPERR_GENERR;
    return 1;
}

// A report that decides nothing: one that no key authenticates, to a
// request that one does, or an unauthenticated notInTimeWindow report, which
// RFC 3414 never sends (a request without authentication has no time
// window). The request's msgID travels in clear, so anyone who sees the
// request may write such a report. RFC 3414 judges time and trust only on
// authentic messages: the report fails its checks as a forged answer would,
// and the request's resends and time-out go on. An agent tells a wrong
// password or an unknown user only this way, so those end with the time-out.
bool undecidingReport(const netsnmp_session *session, netsnmp_pdu *pdu)
{
    if (pdu->command != SNMP_MSG_REPORT || pdu->securityLevel >= SNMP_SEC_LEVEL_AUTHNOPRIV)
        return false;
    return session->securityLevel >= SNMP_SEC_LEVEL_AUTHNOPRIV
        || snmpv3_get_report_type(pdu) == SNMPERR_NOT_IN_TIME_WINDOW;
}

// An authenticated answer to the request (its HMAC checks out, and only an
// answer carries the request's msgID) whose engine counts behind the boots
// and time that an earlier authenticated answer taught us: the engine
// started again with its boots reset (a factory reset, a new agent board) or
// its clock set back. net-snmp refuses such answers, the report that would
// teach us the new time included, until RestartBootCounter() forgets what it
// learnt. The unauthenticated discovery report is never compared: anyone on
// the path may write any boots and time into it.
int afterParse(netsnmp_session *session, netsnmp_pdu *pdu, int result)
{
    if (pdu && undecidingReport(session, pdu))
        return 0; // dropped as a message that fails its checks
    auto *outcome = static_cast<Outcome *>(session->myvoid);
    if (!outcome || outcome->done || result != SNMPERR_USM_NOTINTIMEWINDOW || !pdu
        || std::find(outcome->msgIds.begin(), outcome->msgIds.end(), pdu->msgid) == outcome->msgIds.end()
        || !pdu->securityEngineID || pdu->securityEngineIDLen != session->securityEngineIDLen
        || std::memcmp(pdu->securityEngineID, session->securityEngineID, pdu->securityEngineIDLen) != 0)
        return 1;
    outcome->done = true;
    outcome->error = SNMPERR_NOT_IN_TIME_WINDOW;
    return 1;
}

// A session without network work: the engine is found by discoverEngine(),
// whose waits, unlike net-snmp's own probe, do not hold engineLock().
void *openSession(const V3Credentials &user, const std::string &address, int *error)
{
    netsnmp_transport *transport = deviceTransport(address);
    if (!transport) {
        *error = SNMPERR_BAD_ADDRESS;
        return nullptr;
    }
    netsnmp_session session;
    snmp_sess_init(&session);
    session.version = SNMP_VERSION_3;
    session.flags |= SNMP_FLAGS_DONT_PROBE;
    session.timeout = kTimeoutMicroseconds;
    session.retries = kRetries;
    session.securityModel = SNMP_SEC_MODEL_USM;
    session.securityName = const_cast<char *>(user.userName.c_str());
    session.securityNameLen = user.userName.size();
    session.securityLevel = user.securityLevel;
    if (user.authProtocol) {
        session.securityAuthProto = const_cast<oid *>(user.authProtocol);
        session.securityAuthProtoLen = user.authProtocolLength;
        std::memcpy(session.securityAuthKey, user.authKu.data(), user.authKu.size());
        session.securityAuthKeyLen = user.authKu.size();
    }
    if (user.privProtocol) {
        session.securityPrivProto = const_cast<oid *>(user.privProtocol);
        session.securityPrivProtoLen = user.privProtocolLength;
        std::memcpy(session.securityPrivKey, user.privKu.data(), user.privKu.size());
        session.securityPrivKeyLen = user.privKu.size();
    }
    // The session owns the transport from here, also when it fails.
    void *handle = snmp_sess_add(&session, transport, nullptr, afterParse);
    *error = handle ? SNMPERR_SUCCESS : SNMPERR_GENERR;
    return handle;
}

int waitMilliseconds(const timeval &t, int block)
{
    if (block)
        return static_cast<int>(kTimeoutMicroseconds / 1000);
    return static_cast<int>(t.tv_sec * 1000 + (t.tv_usec + 999) / 1000);
}

// Sends the request (owned) and runs the session until it is answered or
// timed out; `lock` (engineLock) is held except while waiting. `outcome`
// must outlive the session: closing it hands a request still outstanding,
// such as a retry, to the callback once more.
void exchange(void *session, netsnmp_pdu *request, std::unique_lock<std::mutex> &lock, Outcome &outcome)
{
    if (snmp_sess_async_send(session, request, onAnswer, &outcome) == 0) {
        snmp_free_pdu(request);
        outcome.error = snmp_sess_session(session)->s_snmp_errno;
        return;
    }
    // The session holds the request until it is answered or timed out.
    outcome.msgIds.push_back(request->msgid);
    snmp_sess_session(session)->myvoid = &outcome;
    const int socket = snmp_sess_transport(session)->sock;
    netsnmp_large_fd_set readable;
    netsnmp_large_fd_set_init(&readable, socket + 1);
    while (!outcome.done) {
        int count = 0;
        int block = 1; // in: no cap of our own; out: 0 when `wait` holds the time to wait
        timeval wait{};
        NETSNMP_LARGE_FD_ZERO(&readable);
        snmp_sess_select_info2(session, &count, &readable, &wait, &block);
        lock.unlock();
        pollfd p{socket, POLLIN, 0};
        const int ready = poll(&p, 1, waitMilliseconds(wait, block));
        lock.lock();
        if (ready > 0) {
            NETSNMP_LARGE_FD_ZERO(&readable);
            NETSNMP_LARGE_FD_SET(socket, &readable);
            snmp_sess_read2(session, &readable);
        }
        // Also after a read: a device that keeps sending what is no answer
        // must not keep the request from timing out.
        if (!outcome.done)
            snmp_sess_timeout(session);
    }
    netsnmp_large_fd_set_cleanup(&readable);
}

// Gives the session the device's engine: its ID, its boots and time, and
// the user's keys localised to it, lent until the exchange is done.
// net-snmp's own user from the session would stay in its list with the
// first keys for the name and engine, whatever passwords came later.
int adoptEngine(void *session, const EngineInfo &engine, const V3Credentials &user,
                std::unique_lock<std::mutex> &lock)
{
    netsnmp_session *s = snmp_sess_session(session);
    const size_t length = engine.engineId.size();
    SNMP_FREE(s->securityEngineID);
    SNMP_FREE(s->contextEngineID);
    s->securityEngineID = static_cast<u_char *>(netsnmp_memdup(engine.engineId.data(), length));
    s->contextEngineID = static_cast<u_char *>(netsnmp_memdup(engine.engineId.data(), length));
    if (!s->securityEngineID || !s->contextEngineID)
        return SNMPERR_MALLOC;
    s->securityEngineIDLen = s->contextEngineIDLen = length;
    set_enginetime(s->securityEngineID, static_cast<u_int>(length), engine.boots, engine.time, FALSE);
    s->flags |= SNMP_FLAGS_USER_CREATED;
    return UsmUsers::instance().lend(user, engine.engineId.data(), length, lock);
}

} // namespace

V3Reply v3Exchange(const V3Credentials &user, const std::string &address, netsnmp_pdu *request)
{
    PduPtr owned(request);
    V3Reply reply;
    ensureNetSnmp();
    const auto engine = discoverEngine(address, static_cast<int>(kTimeoutMicroseconds / 1000));
    if (!engine) {
        reply.error = SNMPERR_TIMEOUT;
        return reply;
    }
    std::unique_lock lock(engineLock());
    void *session = openSession(user, address, &reply.error);
    if (!session)
        return reply;
    Outcome outcome;
    reply.error = adoptEngine(session, *engine, user, lock);
    if (reply.error == SNMPERR_SUCCESS) {
        exchange(session, owned.release(), lock, outcome);
        UsmUsers::instance().giveBack(engine->engineId.data(), engine->engineId.size(), user.userName);
        reply.response.reset(outcome.response);
        if (!reply.response)
            reply.error = outcome.error != SNMPERR_SUCCESS ? outcome.error : SNMPERR_TIMEOUT;
    }
    snmp_sess_close(session);
    return reply;
}

} // namespace snmplib

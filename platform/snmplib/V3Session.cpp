#include "platform/snmplib/V3Session.h"

#include "platform/snmplib/EngineProbe.h"
#include "platform/snmplib/NetSnmpLibrary.h"

#include <net-snmp/library/large_fd_set.h>

#include <poll.h>

#include <cstring>

namespace snmplib {

namespace {

constexpr long kTimeoutMicroseconds = 1000000;
constexpr int kRetries = 1;

struct Outcome
{
    bool done = false;
    int error = SNMPERR_SUCCESS;
    netsnmp_pdu *response = nullptr;
};

int onAnswer(int operation, netsnmp_session *, int, netsnmp_pdu *pdu, void *magic)
{
    auto *outcome = static_cast<Outcome *>(magic);
    outcome->done = true;
    if (operation != NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE)
        outcome->error = SNMPERR_TIMEOUT;
    else if (pdu->command == SNMP_MSG_REPORT)
        outcome->error = snmpv3_get_report_type(pdu);
    else
        outcome->response = snmp_clone_pdu(pdu);
    return 1;
}

std::string peerName(const std::string &address)
{
    if (address.find(':') != std::string::npos)
        return "udp6:[" + address + "]:161";
    return "udp:" + address + ":161";
}

void *openSession(const V3Credentials &user, const std::string &address, int *error)
{
    const std::string peer = peerName(address);
    netsnmp_session session;
    snmp_sess_init(&session);
    session.version = SNMP_VERSION_3;
    session.peername = const_cast<char *>(peer.c_str());
    session.timeout = kTimeoutMicroseconds;
    session.retries = kRetries;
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
    // Opening also discovers the device's engine ID (one short exchange,
    // under engineLock(); engineAnswers() has shown the device is there).
    void *handle = snmp_sess_open(&session);
    *error = handle ? SNMPERR_SUCCESS : (session.s_snmp_errno ? session.s_snmp_errno : SNMPERR_TIMEOUT);
    return handle;
}

int waitMilliseconds(const timeval &t, int block)
{
    if (block)
        return static_cast<int>(kTimeoutMicroseconds / 1000);
    return static_cast<int>(t.tv_sec * 1000 + (t.tv_usec + 999) / 1000);
}

} // namespace

V3Reply v3Exchange(const V3Credentials &user, const std::string &address, netsnmp_pdu *request)
{
    PduPtr owned(request);
    V3Reply reply;
    ensureNetSnmp();
    if (!engineAnswers(address, static_cast<int>(kTimeoutMicroseconds / 1000))) {
        reply.error = SNMPERR_TIMEOUT;
        return reply;
    }
    std::unique_lock lock(engineLock());
    void *session = openSession(user, address, &reply.error);
    if (!session)
        return reply;

    Outcome outcome;
    if (snmp_sess_async_send(session, owned.get(), onAnswer, &outcome) == 0) {
        reply.error = snmp_sess_session(session)->s_snmp_errno;
        snmp_sess_close(session);
        return reply;
    }
    owned.release(); // net-snmp frees it now
    const int socket = snmp_sess_transport(session)->sock;
    netsnmp_large_fd_set readable;
    netsnmp_large_fd_set_init(&readable, socket + 1);
    while (!outcome.done) {
        int count = 0;
        int block = 0;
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
        } else if (ready == 0) {
            snmp_sess_timeout(session);
        }
    }
    netsnmp_large_fd_set_cleanup(&readable);
    snmp_sess_close(session);
    reply.response.reset(outcome.response);
    if (!reply.response && reply.error == SNMPERR_SUCCESS)
        reply.error = outcome.error ? outcome.error : SNMPERR_TIMEOUT;
    return reply;
}

} // namespace snmplib

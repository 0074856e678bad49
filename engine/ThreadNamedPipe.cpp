#include "engine/ThreadNamedPipe.h"

// The failure texts of the server end are the console's, that of the
// client end the device monitor's.
#include "engine/PelwickIds.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessageTarget.h"

namespace {

const QString kPipeName = QStringLiteral("Velmora");

} // namespace

CThreadNamedPipe::CThreadNamedPipe(HWND hOwner, int nRole, PipeProgram &program)
    : m_hOwner(hOwner), m_nRole(nRole), m_program(program), m_readBuffer(new char[PIPE_READ_BUFFER])
{
}

CThreadNamedPipe::~CThreadNamedPipe()
{
    // The pipe thread first, since it is the one that starts the reader.
    PostThreadMessage(WM_QUIT, 0, 0);
    WaitForExit(~DWORD(0));
    m_pipe.disconnect();
    if (m_pReader) {
        m_pReader->WaitForExit(~DWORD(0));
        delete m_pReader;
    }
}

BOOL CThreadNamedPipe::InitInstance()
{
    if (m_nRole == PIPE_ROLE_SERVER) {
        CreatePipeServer();
        ConnectClient();
    } else {
        OpenPipeClient();
    }
    m_pReader = platform::AfxBeginThread(&CThreadNamedPipe::ReadPipeMessageThread, this);
    return TRUE;
}

void CThreadNamedPipe::CreatePipeServer()
{
    if (m_nRole != PIPE_ROLE_SERVER)
        return;
    m_bListening = m_pipe.create(kPipeName);
    if (!m_bListening)
        platform::MessageBox(0, m_program.LangString(IDS_CREATE_PIPE_FAIL), QString(), MB_OK | MB_ICONSTOP);
}

void CThreadNamedPipe::ConnectClient()
{
    if (m_nRole != PIPE_ROLE_SERVER)
        return;
    // The wait itself is the reader's: it takes the client when one comes.
    m_bConnecting = m_bListening;
    if (!m_bConnecting)
        platform::MessageBox(0, m_program.LangString(IDS_CONNECT_PIPE_CLIENT_FAIL), QString(), MB_OK | MB_ICONSTOP);
}

void CThreadNamedPipe::OpenPipeClient()
{
    if (m_nRole != PIPE_ROLE_CLIENT)
        return;
    if (m_pipe.open(kPipeName))
        return;
    platform::MessageBox(0, m_program.OpenFailedText(), QString(), MB_OK | MB_ICONSTOP);
    platform::MessageBox(0, QStringLiteral("Quorlane will be closed !"), QString(), MB_OK | MB_ICONSTOP);
    platform::PostMessage(m_hOwner, WM_PIPE_OPEN_FAILED, 0, 0);
}

void CThreadNamedPipe::WriteCommand(const char *szCommand, const void *pRecord)
{
    writeMessage(szCommand, pRecord);
}

bool CThreadNamedPipe::writeMessage(const char *szCommand, const void *pRecord)
{
    char buffer[PIPE_MAX_MESSAGE];
    const size_t size = BuildPipeMessage(buffer, szCommand, pRecord);
    return size != 0 && m_pipe.write(buffer, size);
}

bool CThreadNamedPipe::WriteWhenConnected(const char *szCommand, unsigned *pServed)
{
    // A device monitor that has just gone, before the reader has seen it,
    // takes nothing: the word then waits for the next one.
    std::lock_guard guard(m_clientMutex);
    if (pServed)
        *pServed = m_nClientsServed;
    if (m_bHasClient && writeMessage(szCommand, nullptr))
        return true;
    m_pendingWords.emplace_back(szCommand);
    return false;
}

void CThreadNamedPipe::SetClientGoneHook(std::function<void()> hook)
{
    std::lock_guard guard(m_clientMutex);
    m_clientGoneHook = std::move(hook);
}

UINT CThreadNamedPipe::ReadPipeMessageThread(void *pParam)
{
    static_cast<CThreadNamedPipe *>(pParam)->ReadMessages();
    return 0;
}

void CThreadNamedPipe::ReadMessages()
{
    if (m_nRole != PIPE_ROLE_SERVER) {
        readUntilGone();
        return;
    }
    // The server serves one device monitor after the other: one that has
    // ended may be started again.
    if (!m_bConnecting)
        return;
    for (;;) {
        if (!m_pipe.connect())
            return;
        std::vector<std::string> pending;
        {
            std::lock_guard guard(m_clientMutex);
            m_bHasClient = true;
            ++m_nClientsServed;
            pending.swap(m_pendingWords);
        }
        for (const std::string &word : pending)
            WriteCommand(word.c_str());
        readUntilGone();
        std::function<void()> gone;
        {
            std::lock_guard guard(m_clientMutex);
            gone = m_clientGoneHook;
        }
        if (gone)
            gone();
        {
            std::lock_guard guard(m_clientMutex);
            m_bHasClient = false;
        }
        if (!m_pipe.listenAgain())
            return;
    }
}

void CThreadNamedPipe::readUntilGone()
{
    // Each read holds one message; a failed read means the peer has gone.
    for (;;) {
        const long n = m_pipe.read(m_readBuffer.get(), PIPE_READ_BUFFER);
        if (n <= 0)
            return;
        WalkPipeMessages(m_readBuffer.get(), size_t(n), m_program.Words(),
                         [this](size_t index, const char *record, size_t recordLen) {
                             auto received = std::make_unique<ReceivedPipeRecord>();
                             if (record)
                                 received->bytes.assign(record, recordLen);
                             PostThreadMessage(m_program.MessageOf(index), std::move(received));
                         });
    }
}

BOOL CThreadNamedPipe::PreTranslateMessage(MSG *pMsg)
{
    if (pMsg->hwnd == 0)
        if (std::unique_ptr<ReceivedPipeRecord> record = platform::TakePayload<ReceivedPipeRecord>(pMsg->wParam))
            m_program.Relay(pMsg->message, std::move(record), m_hOwner);
    return CWinThread::PreTranslateMessage(pMsg);
}

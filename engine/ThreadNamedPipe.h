#pragma once
// The link between the console (server) and the device monitor (client) over
// the pipe "Velmora": a user-interface thread that opens its end and relays
// what its reader thread receives, and WriteCommand for the program's
// messages. Fire-and-forget: nothing is acknowledged; a message written
// while no peer is connected is lost without a word.
#include "engine/PipeCommands.h"
#include "platform/core/NamedPipe.h"
#include "platform/core/Thread.h"

#include <QString>
#include <memory>
#include <span>

constexpr int PIPE_ROLE_CLIENT = 0;
constexpr int PIPE_ROLE_SERVER = 1;

// What one program makes of its end of the link.
class PipeProgram
{
public:
    virtual ~PipeProgram() = default;
    // The words its reader accepts.
    virtual std::span<const PipeWord> Words() const = 0;
    // On the reader thread, for each accepted message: keeps what the
    // program needs of the record and returns the thread message (and its
    // wParam) that the pipe thread is to get.
    virtual MSG OnWord(size_t index, const char *record, size_t recordLen) = 0;
    // On the pipe thread: hands one of OnWord's messages to the owner window.
    virtual void Relay(const MSG &msg, HWND owner) = 0;
    // The program's text of a string id.
    virtual QString LangString(UINT id) const = 0;
};

class CThreadNamedPipe : public platform::CWinThread
{
public:
    // `program` outlives the link. The creator then starts the thread.
    CThreadNamedPipe(HWND hOwner, int nRole, PipeProgram &program);
    // Ends the reader and the thread (the programs keep theirs to the end).
    ~CThreadNamedPipe() override;

    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG *pMsg) override;

    void CreatePipeServer();
    void ConnectClient();
    void OpenPipeClient();

    // Writes one message: the word, its NUL and, when given, the record's
    // ipc_dwLen bytes. The outcome is not reported.
    void WriteCommand(const char *szCommand, const void *pRecord = nullptr);

    static UINT ReadPipeMessageThread(void *pParam);

private:
    void ReadMessages();

    HWND m_hOwner;
    int m_nRole;
    PipeProgram &m_program;
    platform::NamedPipe m_pipe;
    bool m_bListening = false;
    bool m_bConnecting = false;
    std::unique_ptr<char[]> m_readBuffer;
    platform::CWinThread *m_pReader = nullptr;
};

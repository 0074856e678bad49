#pragma once
// The link between the console (server) and the device monitor (client) over
// the pipe "Velmora": a user-interface thread that opens its end and relays
// what its reader thread receives, and WriteCommand for the program's
// messages. Fire-and-forget: nothing is acknowledged; a message written
// while no peer is connected is lost without a word. The server takes the
// next device monitor once the one it served has gone.
#include "engine/PipeCommands.h"
#include "engine/PipeRecords.h"
#include "platform/core/NamedPipe.h"
#include "platform/core/Thread.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

constexpr int PIPE_ROLE_CLIENT = 0;
constexpr int PIPE_ROLE_SERVER = 1;

// One accepted message's record as the reader hands it to the pipe thread:
// the bytes the peer sent, none for a word without a record.
struct ReceivedPipeRecord
{
    std::string bytes;

    // The record in its fixed-size struct: the bytes sent, at most its size, then zeros.
    template<typename Record>
    std::unique_ptr<Record> As() const
    {
        auto record = std::make_unique<Record>();
        CopyPipeRecord(record.get(), sizeof(Record), bytes.data(), bytes.size());
        return record;
    }
};

// What one program makes of its end of the link.
class PipeProgram
{
public:
    virtual ~PipeProgram() = default;
    // The words its reader accepts.
    virtual std::span<const PipeWord> Words() const = 0;
    // The thread message that carries an accepted message of word `index`
    // from the reader to the pipe thread.
    virtual UINT MessageOf(size_t index) const = 0;
    // On the pipe thread: hands one of those messages, with its record, to
    // the owner window.
    virtual void Relay(UINT message, std::unique_ptr<ReceivedPipeRecord> record, HWND owner) = 0;
    // The program's text of a string id.
    virtual QString LangString(UINT id) const = 0;
    // What a client says when the server is not there; only a client asks.
    virtual QString OpenFailedText() const { return {}; }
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
    // Server: whether a device monitor is connected now.
    bool HasClient() const { return m_bHasClient; }
    // Server: writes the word (without a record) now when a device monitor
    // is connected and takes it, else as soon as the next one connects.
    // True when the connected one took it; `pServed`, when given, gets how
    // many device monitors had connected by then.
    bool WriteWhenConnected(const char *szCommand, unsigned *pServed = nullptr);
    // For tests: runs on the reader once it has found the client gone,
    // before the link stops counting it as connected.
    void SetClientGoneHook(std::function<void()> hook);

    static UINT ReadPipeMessageThread(void *pParam);

private:
    bool writeMessage(const char *szCommand, const void *pRecord);
    void ReadMessages();
    void readUntilGone();

    HWND m_hOwner;
    int m_nRole;
    PipeProgram &m_program;
    platform::NamedPipe m_pipe;
    bool m_bListening = false;
    bool m_bConnecting = false;
    // Whether a client is connected, how many have, and the words for the
    // next one; the mutex keeps a word from falling between them.
    std::mutex m_clientMutex;
    std::atomic<bool> m_bHasClient {false};
    unsigned m_nClientsServed = 0;
    std::vector<std::string> m_pendingWords;
    std::function<void()> m_clientGoneHook;
    std::unique_ptr<char[]> m_readBuffer;
    platform::CWinThread *m_pReader = nullptr;
};

#pragma once
// The sockets and the loop around the responder: plain POSIX UDP sockets
// and poll, so that a thousand replies leave as fast as the kernel takes them.
#include "CSimResponder.h"

#include <cstdio>
#include <optional>

class CSimServer {
public:
    explicit CSimServer(SimOptions options);
    ~CSimServer();
    CSimServer(const CSimServer&) = delete;
    CSimServer& operator=(const CSimServer&) = delete;

    // Binds every port, opens the log and writes the ready file.
    bool Open(std::string& error);
    // Serves until SIGINT, SIGTERM or SIGHUP.
    void Run();

private:
    struct Socket {
        int Fd = -1;
        uint16_t Port = 0;
    };

    bool OpenSocket(uint16_t port, std::string& error);
    void ReadAll(const Socket& socket);
    void Send(const Transmission& send);
    void WriteLog(const std::string& line);
    bool WriteReadyFile(std::string& error) const;
    // Rewrites the state file when a configuration has changed since.
    bool WriteStateFile(std::string& error);
    void SaveState(); // WriteStateFile, a failure only reported

    SimOptions m_options;
    CSimResponder m_responder;
    std::vector<Socket> m_sockets;
    std::FILE* m_log = nullptr;
    std::optional<uint64_t> m_stateWritten; // the change count the state file shows
};

// The far side of the close request for the tests, in a process of its own:
//   close_request_peer write <memory> <lockfile> <text>   exit code = Status
//   close_request_peer console <memory> <lockfile> <readyfile>
//       holds the memory as a console until killed
#include "platform/core/CloseRequest.h"

#include <QString>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using platform::CloseRequestChannel;

int main(int argc, char **argv)
{
    if (argc != 5)
        return 100;
    const CloseRequestChannel::Names names{argv[2], argv[3]};
    CloseRequestChannel::Status status;
    if (std::strcmp(argv[1], "write") == 0) {
        auto channel = CloseRequestChannel::open(&status, names);
        if (channel && !channel->writeText(QString::fromUtf8(argv[4]).toStdU16String()))
            return 101;
        return int(status);
    }
    if (std::strcmp(argv[1], "console") == 0) {
        auto channel = CloseRequestChannel::create(&status, names);
        if (status != CloseRequestChannel::Status::Ok)
            return 102;
        if (FILE *ready = std::fopen(argv[4], "w"))
            std::fclose(ready);
        for (;;)
            pause();
    }
    return 100;
}

#pragma once
// A second local user beside the test's own (root): "nobody", whose files,
// folders and sockets are what another user of the computer could make
// first. Commands run as that user through setpriv.
#include "tests/harness/Process.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace harness {

inline constexpr uid_t kOtherUid = 65534;

// `argv` as run by the other user, for runCommand or Process.
std::vector<std::string> asOtherUser(const std::vector<std::string> &argv);
// `argv` as run by `user` with the group `group` and the supplementary
// `groups`, as a service manager starts a service.
std::vector<std::string> asUser(uid_t user, gid_t group, const std::vector<gid_t> &groups,
                                const std::vector<std::string> &argv);

// Makes `path` as the other user: a folder of mode 0700, or an empty file.
// Throws PeerError when that fails.
void makeFolderAsOtherUser(const std::string &path);
void makeFileAsOtherUser(const std::string &path);
// Makes `link` as the other user: a symbolic link to `target`.
void linkAsOtherUser(const std::string &target, const std::string &link);

// Something of the other user's put where a program looks for a file of its
// own, and the start of what the program says when it does not use it.
struct PlantedFile
{
    const char *name;
    std::function<void()> plant;
    std::string told;
};
// The other user's plain file holding `bytes`, their FIFO, or their link to
// `target`, at `path`.
PlantedFile theirFile(const std::string &path, const std::string &bytes);
PlantedFile theirFifo(const std::string &path);
PlantedFile theirLink(const std::string &target, const std::string &path);

// Runs `step` in a child process that drops root for good to `user` (and the
// group of the same number) with the supplementary `groups`, and gives back
// what `step` returned. `asRoot`, when given, runs in the child before it
// drops root. Throws PeerError when the child fails or takes over a minute.
std::string runAsUser(uid_t user, const std::vector<gid_t> &groups, const std::function<std::string()> &step,
                      const std::function<void()> &asRoot = {});

} // namespace harness

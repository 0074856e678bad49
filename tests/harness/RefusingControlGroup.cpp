/*
 * Puts programs into a new cgroup2 group whose ingress filter drops packets carrying one IPv4
 * source address. The constructor finds the cgroup2 mount, loads a socket-buffer filter program,
 * makes a group directory and attaches the program to it; any failure leaves m_path empty and puts
 * a reason into whyNot. joinAndRun() wraps a command so that it enters the group before it runs.
 * The destructor removes the directory, retrying while it is still busy.
 */
#include "tests/harness/RefusingControlGroup.h"

#include "platform/core/UniqueFd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/bpf.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace harness {

namespace {

// Where the unified hierarchy is mounted; empty when it is not.
std::string unifiedHierarchy()
{
    // A mountinfo line has the mount point as its fifth field and a variable number of optional
    // fields ended by "-". The field after "-" is the file-system type, for example "…
    // /sys/fs/cgroup rw,… shared:9 - cgroup2 cgroup2 rw".
    std::ifstream mounts("/proc/self/mountinfo");
    for (std::string line; std::getline(mounts, line);) {
        // "... mount-point options - type source options"
        std::istringstream fields(line);
        std::string field, mountPoint;
        for (int i = 0; i < 5 && fields >> field; ++i)
            mountPoint = field;
        while (fields >> field && field != "-") {
        }
        if (fields >> field && field == "cgroup2")
            return mountPoint;
    }
    return {};
}

// Calls the bpf system call directly; it returns -1 and sets errno on failure.
long bpf(int command, bpf_attr &attributes)
{
    return syscall(SYS_bpf, command, &attributes, sizeof attributes);
}

bpf_insn instruction(uint8_t code, uint8_t destination, uint8_t source, int16_t offset, int32_t immediate)
{
    bpf_insn made{};
    made.code = code;
    made.dst_reg = destination;
    made.src_reg = source;
    made.off = offset;
    made.imm = immediate;
    return made;
}

// Passes every packet but the IPv4 ones from `source`. At the group's
// ingress the packet starts with its network header.
platform::UniqueFd loadRefusal(uint32_t source, std::string &whyNot)
{
    // The program copies the 4 bytes at offset 12 into a stack slot below the frame pointer. If
    // the copy fails, the packet passes. If the bytes equal `source`, control jumps to the
    // refusing exit, which returns 0; every other packet returns 1 and passes.
    const bpf_insn program[] = {
        instruction(BPF_ALU64 | BPF_MOV | BPF_K, BPF_REG_2, 0, 0, 12), // the IPv4 source
        instruction(BPF_ALU64 | BPF_MOV | BPF_X, BPF_REG_3, BPF_REG_10, 0, 0),
        instruction(BPF_ALU64 | BPF_ADD | BPF_K, BPF_REG_3, 0, 0, -4),
        instruction(BPF_ALU64 | BPF_MOV | BPF_K, BPF_REG_4, 0, 0, 4),
        instruction(BPF_JMP | BPF_CALL, 0, 0, 0, BPF_FUNC_skb_load_bytes),
        instruction(BPF_JMP | BPF_JNE | BPF_K, BPF_REG_0, 0, 3, 0),
        instruction(BPF_LDX | BPF_MEM | BPF_W, BPF_REG_1, BPF_REG_10, -4, 0),
        instruction(BPF_JMP32 | BPF_JNE | BPF_K, BPF_REG_1, 0, 1, int32_t(source)),
        instruction(BPF_JMP | BPF_JA, 0, 0, 2, 0),
        instruction(BPF_ALU64 | BPF_MOV | BPF_K, BPF_REG_0, 0, 0, 1), // pass
        instruction(BPF_JMP | BPF_EXIT, 0, 0, 0, 0),
        instruction(BPF_ALU64 | BPF_MOV | BPF_K, BPF_REG_0, 0, 0, 0), // refuse
        instruction(BPF_JMP | BPF_EXIT, 0, 0, 0, 0),
    };
    static const char license[] = "GPL";
    bpf_attr load{};
    load.prog_type = BPF_PROG_TYPE_CGROUP_SKB;
    load.expected_attach_type = BPF_CGROUP_INET_INGRESS;
    load.insns = reinterpret_cast<uintptr_t>(program);
    load.insn_cnt = sizeof program / sizeof *program;
    load.license = reinterpret_cast<uintptr_t>(license);
    // The descriptor is valid only if the kernel accepted the program; otherwise whyNot records
    // why.
    platform::UniqueFd loaded(int(bpf(BPF_PROG_LOAD, load)));
    if (!loaded.valid())
        whyNot = std::string("no BPF filter: ") + std::strerror(errno);
    return loaded;
}

} // namespace

RefusingControlGroup::RefusingControlGroup(const char *refusedSource, std::string &whyNot)
{
    const std::string hierarchy = unifiedHierarchy();
    if (hierarchy.empty()) {
        whyNot = "no cgroup2 hierarchy";
        return;
    }
    in_addr source{};
    inet_pton(AF_INET, refusedSource, &source);
    // s_addr holds network byte order, the same order as the bytes copied from the packet, so the
    // program compares them without a swap.
    const platform::UniqueFd program = loadRefusal(source.s_addr, whyNot);
    if (!program.valid())
        return;
    static int made = 0;
    // The process id and a per-process counter keep the names of groups made by parallel test
    // processes, or one after another, apart.
    const std::string path =
        hierarchy + "/velmora-test-" + std::to_string(getpid()) + "-" + std::to_string(made++);
    if (mkdir(path.c_str(), 0755) != 0) {
        whyNot = "no control group " + path + ": " + std::strerror(errno);
        return;
    }
    const platform::UniqueFd group(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    bpf_attr attach{};
    attach.target_fd = uint32_t(group.get());
    attach.attach_bpf_fd = uint32_t(program.get());
    attach.attach_type = BPF_CGROUP_INET_INGRESS;
    if (!group.valid() || bpf(BPF_PROG_ATTACH, attach) != 0) {
        whyNot = std::string("no filter on the control group: ") + std::strerror(errno);
        // The empty group is removed so that no directory is left behind, and m_path stays empty
        // so valid() reports false.
        rmdir(path.c_str());
        return;
    }
    m_path = path;
}

RefusingControlGroup::~RefusingControlGroup()
{
    if (!valid())
        return;
    // A program that just ended may still be counted in the group a moment.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Only EBUSY is retried, every 20 ms for up to 10 s; any other error gives up at once.
    while (rmdir(m_path.c_str()) != 0 && errno == EBUSY && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

std::vector<std::string> RefusingControlGroup::joinAndRun(const std::vector<std::string> &argv) const
{
    // The shell gets the group's cgroup.procs path as $0 and writes its own process id ($$) there.
    // exec then keeps that process id, so the program is in the group before it makes any socket.
    // Because of "&&", a failed write runs nothing.
    std::vector<std::string> wrapped = {"/bin/sh", "-c", "echo $$ > \"$0\" && exec \"$@\"", m_path + "/cgroup.procs"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

} // namespace harness

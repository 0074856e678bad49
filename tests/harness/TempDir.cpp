/*
 * Creates a unique folder under TMPDIR, or /tmp when TMPDIR is unset or empty, and removes it
 * recursively on destruction. It also holds whole-file helpers: an atomic write done by writing a
 * temp file and renaming it, a read, and a count of non-overlapping occurrences.
 */
#include "tests/harness/TempDir.h"

#include "tests/harness/Process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace harness {

TempDir::TempDir()
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in the buffer in place, so `pattern` becomes the real path.
    if (!mkdtemp(pattern.data()))
        throw PeerError("cannot create a temporary folder from " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string &name, const std::string &content) const
{
    const std::string path = file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFileAtomically(path, content);
    return path;
}

std::string TempDir::read(const std::string &name) const
{
    return readFile(file(name));
}

void writeFileAtomically(const std::string &path, const std::string &content)
{
    // The pid suffix keeps writers in different processes from sharing a temp file.
    const std::string temporary = path + ".part" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush())
            throw PeerError("cannot write " + temporary);
    }
    // Rename within one filesystem replaces the target in a single step; std::filesystem::rename
    // throws on failure.
    std::filesystem::rename(temporary, path);
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    // When the file is missing, nothing is copied and the result is "".
    all << in.rdbuf();
    return all.str();
}

size_t occurrences(const std::string &text, const std::string &part)
{
    size_t count = 0;
    // The search resumes after each match, so "aaaa" contains "aa" 2 times, not 3.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace harness

#pragma once
// A private folder for one test's files, removed with everything in it when
// the object goes.
#include <string>

namespace harness {

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    // `name` relative to the folder.
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    // Writes `content` to `name` (sub-folders are created); the file appears
    // complete or not at all for a reader in another process.
    std::string write(const std::string &name, const std::string &content) const;
    std::string read(const std::string &name) const;

private:
    std::string path_;
};

// Whole-file helpers for paths outside a TempDir. readFile gives "" for a
// missing file.
void writeFileAtomically(const std::string &path, const std::string &content);
std::string readFile(const std::string &path);
// How many times `part` stands in `text`, not overlapping: lines in a log.
size_t occurrences(const std::string &text, const std::string &part);

} // namespace harness

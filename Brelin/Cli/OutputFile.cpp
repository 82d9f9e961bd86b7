/*
 * Wraps AtomicFile so that its errors travel as a single int, either an errno value or
 * notRegularFile. A command creates the file, writes to its descriptor with writeAll and then
 * commits.
 */
#include "Brelin/Cli/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace brelin::cli {

namespace {

// The marker is -1, which cannot be mistaken for an errno value, as those are positive.
int errorCode(const FileWriteError& error) {
    return error.kind == FileWriteError::Kind::notRegularFile ? OutputFile::notRegularFile
                                                              : error.errorNumber;
}

} // namespace

std::expected<OutputFile, int> OutputFile::create(const std::string& target) {
    auto file = AtomicFile::create(target);
    if (!file)
        return std::unexpected(errorCode(file.error()));
    return OutputFile(std::move(*file));
}

std::expected<void, int> OutputFile::commit() {
    if (auto committed = file_.commit(); !committed)
        return std::unexpected(errorCode(committed.error()));
    return {};
}

std::string OutputFile::errorText(int error) {
    return error == notRegularFile ? "not a regular file" : std::strerror(error);
}

// A write may take just part of the data, so the loop goes on with the rest. An interrupted call
// is repeated; after any other error the bytes already written stay in the file.
std::expected<void, int> writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t count = write(fd, data.data(), data.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(errno);
        }
        data.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

} // namespace brelin::cli

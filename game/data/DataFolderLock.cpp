/*
 * Keeps one descriptor on the data folder that carries the flock, so the lock lasts while fd_
 * stays open and ends when the destructor closes it.
 */
#include "game/data/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "game/data/SafeFile.h"

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

void DataFolderLock::Take(const std::filesystem::path& folder) {
    if (fd_ >= 0) return;
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno and hide why flock failed.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw Tovrel::GameEngine::Libs::DataStore::SaveFileError(
                "another fieldshelf is playing from " + folder.string() +
                "; close it first (two games saving into one folder would lose one's progress)");
        return;
    }
    fd_ = fd;
}

#include "game/data/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace Tovrel::GameEngine::Libs::DataStore {
namespace {

std::string Reason(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result (a delayed write error can surface here).
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

void WriteAll(int fd, std::span<const uint8_t> bytes, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw SaveFileError(Reason("cannot write", path, errno));
        }
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) throw SaveFileMissing("no file " + path.string());
        throw SaveFileError(Reason("cannot open", path, errno));
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw SaveFileError(Reason("cannot read", path, errno));
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    try {
        Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (fd.get() < 0) throw SaveFileError(Reason("cannot create", temp, errno));
        WriteAll(fd.get(), bytes, temp);
        if (::fsync(fd.get()) != 0) throw SaveFileError(Reason("cannot flush", temp, errno));
        if (fd.Close() != 0) throw SaveFileError(Reason("cannot close", temp, errno));
        if (::rename(temp.c_str(), path.c_str()) != 0) throw SaveFileError(Reason("cannot replace", path, errno));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // The rename is durable only once the folder's entry is on disk too; the new file is in place
    // either way, so a failure here is not worth failing the save for.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace Tovrel::GameEngine::Libs::DataStore

#include "game/data/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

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
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes now and reports the result (a delayed write error can surface here).
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

WriteFault& Fault() {
    static WriteFault fault;
    return fault;
}

// O_EXCL with O_CREAT never follows a link and fails on anything that reappeared meanwhile.
int CreateTemporary(const std::filesystem::path& temp) {
    return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// The error the injected fault gives at this step, or 0.
int Injected(WriteStep step) { return Fault() ? Fault()(step) : 0; }

void WriteAll(int fd, std::span<const uint8_t> bytes, const std::filesystem::path& path) {
    std::size_t done = 0;
    if (const int error = Injected(WriteStep::Write)) {
        // A short write: half of the bytes reach the file, then the disk is full.
        done = bytes.size() / 2;
        if (::write(fd, bytes.data(), done) < 0) done = 0;
        errno = error;
        throw SaveFileError(Reason("cannot write", path, errno));
    }
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw SaveFileError(Reason("cannot write", path, errno));
        }
        done += static_cast<std::size_t>(written);
    }
}

// Clears the temporary name of whatever an earlier crash or someone else left there, without
// following a link: a link or a file is unlinked, an empty folder removed; a folder with content
// is reported, since removing it could destroy something that is not ours.
void ClearTemporary(const std::filesystem::path& temp) {
    struct stat info {};
    if (::lstat(temp.c_str(), &info) != 0) {
        if (errno == ENOENT) return;
        throw SaveFileError(Reason("cannot inspect", temp, errno));
    }
    if (S_ISDIR(info.st_mode)) {
        if (::rmdir(temp.c_str()) != 0)
            throw SaveFileError(Reason("a folder is in the way of the temporary file", temp, errno) +
                                "; move it away to save again");
        return;
    }
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        throw SaveFileError(Reason("cannot remove the old", temp, errno));
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t limit) {
    // O_NONBLOCK so that a FIFO in the file's place cannot hang the open; cleared after the check.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) throw SaveFileMissing("no file " + path.string());
        throw SaveFileError(Reason("cannot open", path, errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throw SaveFileError(Reason("cannot inspect", path, errno));
    if (!S_ISREG(info.st_mode)) throw SaveFileError("cannot read " + path.string() + ": not a regular file");
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    if (static_cast<uint64_t>(info.st_size) > limit)
        throw SaveFileContentError(path.string() + " holds " + std::to_string(info.st_size) +
                                   " bytes, more than a save (" + std::to_string(limit) + ")");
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
        // The file may grow while it is read.
        if (bytes.size() > limit) throw SaveFileContentError(path.string() + " is larger than a save");
    }
    return bytes;
}

void InjectWriteFault(WriteFault fault) { Fault() = std::move(fault); }

void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    ClearTemporary(temp);
    try {
        const int createFault = Injected(WriteStep::Create);
        Descriptor fd(createFault ? -1 : CreateTemporary(temp));
        if (createFault) errno = createFault;
        if (fd.get() < 0 && errno == ENOENT && !createFault) {
            // The folder is gone (removed while the game ran, or never made because it could not
            // be): make it again rather than lose every save from here on.
            const std::filesystem::path folder = temp.parent_path();
            std::error_code made;
            if (!folder.empty()) std::filesystem::create_directories(folder, made);
            if (made) throw SaveFileError("cannot make the folder " + folder.string() + ": " + made.message());
            fd.Reset(CreateTemporary(temp));
        }
        if (fd.get() < 0) {
            const int error = errno;
            if (error == EEXIST) throw SaveFileError(Reason("cannot create", temp, error) + " (it reappeared)");
            throw SaveFileError(Reason("cannot create", temp, error));
        }
        WriteAll(fd.get(), bytes, temp);
        if (const int error = Injected(WriteStep::Flush)) throw SaveFileError(Reason("cannot flush", temp, error));
        if (::fsync(fd.get()) != 0) throw SaveFileError(Reason("cannot flush", temp, errno));
        if (fd.Close() != 0) throw SaveFileError(Reason("cannot close", temp, errno));
        if (const int error = Injected(WriteStep::Rename)) throw SaveFileError(Reason("cannot replace", path, error));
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

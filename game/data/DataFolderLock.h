#pragma once
// One game at a time per data folder. Two processes saving into the same folder overwrite each
// other's saves, and whichever writes last silently throws away what the other one earned (a
// player who starts the game twice). The folder is locked with an advisory lock on the folder
// itself, so no file is added to it, for as long as its record is in use.
#include <filesystem>

class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Locks `folder` (once; later calls keep the lock). Throws DataStore::SaveFileError naming the
    // folder when another process holds it. A folder that cannot be opened is left to the save
    // file's own reading, which says why; a file system without locks plays on unlocked.
    void Take(const std::filesystem::path& folder);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

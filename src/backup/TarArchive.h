// The inside of a backup: a POSIX tar archive (ustar), the format that "tar" itself reads,
// written and read as a stream. Reading takes only plain files and folders under safe
// relative names: an archive that names a path outside its own folder ("..", "/etc"), a
// link or a device is refused as a whole.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// Why a backup cannot be used; what() is the reason as the person reads it (Dutch).
class BackupUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
inline constexpr const char* kNotABackup = "het bestand is geen reservekopie van ZIVOSales";

class TarWriter {
public:
    // Everything written goes to the sink, in order.
    explicit TarWriter(std::function<void(std::string_view)> sink) : sink_(std::move(sink)) {}

    // A file readable by its owner only (the archive holds a secret or two), with the time
    // as seconds since 1970.
    void AddFile(const std::string& name, std::string_view bytes, int64_t modified);
    void AddFolder(const std::string& name, int64_t modified);
    // The two empty blocks that end an archive.
    void Finish();

private:
    void Header(const std::string& name, char type, uint64_t size, int64_t modified, unsigned mode);
    std::function<void(std::string_view)> sink_;
};

struct TarEntry {
    std::string name;  // relative, "/" between the parts, no trailing "/"
    bool folder = false;
    uint64_t size = 0;
    int64_t modified = 0;
};

// Reads an archive from the source (which returns 0 at its end): onEntry for each entry,
// then onData with the entry's bytes in pieces. Throws BackupUnreadable for an archive
// that is cut short, damaged or holds anything but plain files and folders under safe names.
void ReadTar(const std::function<size_t(char*, size_t)>& source, const std::function<void(const TarEntry&)>& onEntry,
             const std::function<void(std::string_view)>& onData);

// Whether the name is relative, has no empty, "." or ".." part and no control character.
bool SafeArchiveName(std::string_view name);

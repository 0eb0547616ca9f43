/*
 * Writes and reads the ustar tar format, which works in 512-byte blocks. TarWriter sends each
 * header block to its sink, followed by the file's bytes and zero padding up to a multiple of 512.
 * Finish appends two zero blocks as the end marker. ReadTar pulls blocks from a source function
 * and checks each header's magic, checksum, entry type and name. It hands the entry to onEntry and
 * then its bytes to onData, in pieces of at most 64 KiB, and stops at the first all-zero block.
 * Through SafeArchiveName, ReadTar rejects names that could lead outside the folder it unpacks
 * into.
 */
#include "backup/TarArchive.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
// Sizes and offsets of the ustar header fields.
constexpr size_t kBlock = 512;
constexpr size_t kNameLength = 100;
constexpr size_t kPrefixLength = 155;
constexpr size_t kSizeOffset = 124;
constexpr size_t kModifiedOffset = 136;
constexpr size_t kChecksumOffset = 148;
constexpr size_t kTypeOffset = 156;
constexpr size_t kMagicOffset = 257;
constexpr size_t kPrefixOffset = 345;

using Block = std::array<char, kBlock>;

// Writes width - 1 octal digits, right-aligned with zero fill, then a NUL: width 8 and value 0600
// give "0000600\0". The 12-wide size field holds 11 digits, up to 8^11 - 1, just under 8 GiB.
void PutOctal(Block& block, size_t offset, size_t width, uint64_t value) {
    // width - 1 digits and a NUL, as tar writes them.
    for (size_t i = width - 1; i-- > 0;) {
        block[offset + i] = static_cast<char>('0' + (value & 7));
        value >>= 3;
    }
    block[offset + width - 1] = '\0';
}

// Adds every byte as unsigned, counting the eight checksum bytes as spaces whatever they hold, so
// the writer, before filling the field, and the reader, after, get the same sum.
unsigned Checksum(const Block& block) {
    unsigned sum = 0;
    for (size_t i = 0; i < kBlock; ++i)
        sum += (i >= kChecksumOffset && i < kChecksumOffset + 8) ? ' ' : static_cast<unsigned char>(block[i]);
    return sum;
}

// The name cut into ustar's prefix and name fields at a "/".
std::pair<std::string, std::string> SplitName(const std::string& name) {
    // A longer name is split at the first slash where the prefix fits in 155 characters and the
    // rest in 100. For a 150-character name with slashes at 6 and 60, the split at 6 leaves 143
    // characters, too many, while the split at 60 leaves 89. When no slash fits, the writer
    // throws.
    if (name.size() <= kNameLength) return {"", name};
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        if (slash <= kPrefixLength && name.size() - slash - 1 <= kNameLength)
            return {name.substr(0, slash), name.substr(slash + 1)};
    }
    throw std::runtime_error("naam te lang voor de reservekopie: " + name);
}

// A field ends at its first NUL or at its full width, since a name of exactly 100 characters has
// no NUL.
std::string Field(const Block& block, size_t offset, size_t width) {
    const char* start = block.data() + offset;
    return std::string(start, strnlen(start, width));
}

// Skips leading spaces and stops at a NUL or a later space; any other character outside 0 to 7
// throws, and an all-NUL field reads as 0.
uint64_t ReadOctal(const Block& block, size_t offset, size_t width) {
    uint64_t value = 0;
    bool digits = false;
    for (size_t i = offset; i < offset + width; ++i) {
        char c = block[i];
        if (c == ' ' && !digits) continue;
        if (c == '\0' || c == ' ') break;
        if (c < '0' || c > '7') throw BackupUnreadable("het archief in de reservekopie is beschadigd");
        value = value * 8 + static_cast<uint64_t>(c - '0');
        digits = true;
    }
    return value;
}

bool Zero(const Block& block) {
    return std::all_of(block.begin(), block.end(), [](char c) { return c == 0; });
}

// Fills the buffer from the source; false when the source ended first.
bool ReadExactly(const std::function<size_t(char*, size_t)>& source, char* buffer, size_t size) {
    while (size > 0) {
        size_t got = source(buffer, size);
        // A source that returns 0 has ended; a partial read just loops on.
        if (got == 0) return false;
        buffer += got;
        size -= got;
    }
    return true;
}

[[noreturn]] void CutShort() { throw BackupUnreadable("de reservekopie is onvolledig"); }
}  // namespace

// Accepts a relative name made of non-empty parts, none of them "." or "..", with no control
// characters: "bestel/a.txt" passes, while "bestel//a", "bestel/" and "../x" fail.
bool SafeArchiveName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    // Using <= lets the loop see the part after a trailing slash, which is empty and therefore
    // rejected.
    while (start <= name.size()) {
        size_t end = std::min(name.find('/', start), name.size());
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

void TarWriter::Header(const std::string& name, char type, uint64_t size, int64_t modified, unsigned mode) {
    Block block{};
    auto [prefix, rest] = SplitName(name);
    std::memcpy(block.data(), rest.data(), rest.size());
    PutOctal(block, 100, 8, mode);
    // The owner and group ids are written as zero, and the owner and group names are left empty.
    PutOctal(block, 108, 8, 0);
    PutOctal(block, 116, 8, 0);
    PutOctal(block, kSizeOffset, 12, size);
    // A negative time is written as 0, because the octal field holds no sign.
    PutOctal(block, kModifiedOffset, 12, static_cast<uint64_t>(std::max<int64_t>(modified, 0)));
    block[kTypeOffset] = type;
    std::memcpy(block.data() + kMagicOffset,
                "ustar\0"
                "00",
                8);
    std::memcpy(block.data() + kPrefixOffset, prefix.data(), prefix.size());
    unsigned sum = Checksum(block);
    // Written after summing: 6 digits and a NUL, with a space as the eighth byte.
    PutOctal(block, kChecksumOffset, 7, sum);
    block[kChecksumOffset + 7] = ' ';
    sink_(std::string_view(block.data(), kBlock));
}

void TarWriter::AddFile(const std::string& name, std::string_view bytes, int64_t modified) {
    Header(name, '0', bytes.size(), modified, 0600);
    sink_(bytes);
    static const Block padding{};
    // 1000 bytes leave a remainder of 488, so 24 zero bytes follow, ending the entry at 1024.
    if (size_t rest = bytes.size() % kBlock) sink_(std::string_view(padding.data(), kBlock - rest));
}

// Folder names get a trailing "/", which ReadTar strips again.
void TarWriter::AddFolder(const std::string& name, int64_t modified) { Header(name + "/", '5', 0, modified, 0700); }

void TarWriter::Finish() {
    static const Block empty{};
    sink_(std::string_view(empty.data(), kBlock));
    sink_(std::string_view(empty.data(), kBlock));
}

void ReadTar(const std::function<size_t(char*, size_t)>& source, const std::function<void(const TarEntry&)>& onEntry,
             const std::function<void(std::string_view)>& onData) {
    Block block;
    std::array<char, 64 * 1024> buffer;
    // Only the first block decides that the file is not a backup at all; a bad later block counts
    // as damage.
    for (bool first = true;; first = false) {
        const bool whole = ReadExactly(source, block.data(), kBlock);
        const bool header = whole && std::memcmp(block.data() + kMagicOffset, "ustar", 5) == 0;
        // Something else than a tar archive from its first byte was never a backup.
        if (first && !header) throw BackupUnreadable(kNotABackup);
        if (!whole) CutShort();
        // The first zero block ends the reading; the second one that Finish writes, and anything
        // after it, is never read.
        if (Zero(block)) return;
        if (!header || ReadOctal(block, kChecksumOffset, 8) != Checksum(block))
            throw BackupUnreadable("het archief in de reservekopie is beschadigd");
        TarEntry entry;
        std::string prefix = Field(block, kPrefixOffset, kPrefixLength);
        entry.name = (prefix.empty() ? "" : prefix + "/") + Field(block, 0, kNameLength);
        char type = block[kTypeOffset];
        // Type '5' is a folder; '0' or '\0', the older tar mark, is a regular file; anything else
        // throws below.
        entry.folder = type == '5';
        if (entry.folder && !entry.name.empty() && entry.name.back() == '/') entry.name.pop_back();
        if (!entry.folder && type != '0' && type != '\0')
            throw BackupUnreadable("de reservekopie bevat iets anders dan bestanden en mappen: " + entry.name);
        if (!SafeArchiveName(entry.name))
            throw BackupUnreadable("de reservekopie bevat een naam buiten haar eigen map: " + entry.name);
        // A folder's size field is ignored and taken as 0, so no data is read for it.
        entry.size = entry.folder ? 0 : ReadOctal(block, kSizeOffset, 12);
        entry.modified = static_cast<int64_t>(ReadOctal(block, kModifiedOffset, 12));
        onEntry(entry);
        uint64_t left = entry.size;
        while (left > 0) {
            size_t piece = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
            if (!ReadExactly(source, buffer.data(), piece)) CutShort();
            onData(std::string_view(buffer.data(), piece));
            left -= piece;
        }
        // Skips the padding to the next 512-byte boundary, reading it into block, which the next
        // header read overwrites.
        if (size_t rest = entry.size % kBlock)
            if (!ReadExactly(source, block.data(), kBlock - rest)) CutShort();
    }
}

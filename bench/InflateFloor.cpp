// The least any program that shows the classes of archives must do: inflate
// every .class entry and check its CRC, on a given number of threads. It reads
// every archive and its central directory first (trusted input: the benchmark's
// own files), then shares the entries of all of them among the threads, and
// prints the byte total so no entry is skipped.
// Usage: tessarin_inflate_floor THREADS ARCHIVE...
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct SEntry {
    const unsigned char* file;
    std::uint64_t local;
    std::uint32_t method, crc, compressed, size;
};

// Zip numbers are little-endian: the bytes 50 4B read as 0x4B50.
std::uint32_t U2(const unsigned char* p) { return p[0] | p[1] << 8; }
std::uint32_t U4(const unsigned char* p) { return U2(p) | U2(p + 2) << 16; }

// Appends the class entries of the archive at path to entries; its bytes go to file.
bool List(const char* path, std::vector<unsigned char>& file, std::vector<SEntry>& entries)
{
    const int fd = open(path, O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
        return std::perror(path), false;
    file.resize(static_cast<std::size_t>(st.st_size));
    const bool read = pread(fd, file.data(), file.size(), 0) == static_cast<ssize_t>(file.size());
    close(fd);
    if (!read || file.size() < 22)
        return std::fprintf(stderr, "%s: cannot read\n", path), false;
    // A jmod's zip offsets count from after its 4-byte header.
    const std::size_t base = file.size() >= 4 && std::memcmp(file.data(), "JM\1\0", 4) == 0 ? 4 : 0;
    std::size_t end = file.size() - 22;
    while (end > base && U4(&file[end]) != 0x06054b50)
        --end;
    std::size_t pos = base + U4(&file[end + 16]);
    for (std::uint32_t n = U2(&file[end + 10]); n-- && U4(&file[pos]) == 0x02014b50;) {
        const std::uint32_t nameLength = U2(&file[pos + 28]);
        const std::string name(reinterpret_cast<const char*>(&file[pos + 46]), nameLength);
        if (name.size() > 6 && name.compare(name.size() - 6, 6, ".class") == 0)
            entries.push_back({file.data(), base + U4(&file[pos + 42]), U2(&file[pos + 10]), U4(&file[pos + 16]),
                               U4(&file[pos + 20]), U4(&file[pos + 24])});
        pos += 46 + nameLength + U2(&file[pos + 30]) + U2(&file[pos + 32]);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return std::fprintf(stderr, "usage: %s THREADS ARCHIVE...\n", argv[0]), 2;
    const unsigned threads = static_cast<unsigned>(std::max(1, std::atoi(argv[1])));
    std::vector<std::vector<unsigned char>> files(static_cast<std::size_t>(argc - 2));
    std::vector<SEntry> entries;
    for (int i = 2; i < argc; ++i)
        if (!List(argv[i], files[static_cast<std::size_t>(i - 2)], entries))
            return 1;

    std::atomic<std::size_t> next = 0;
    std::atomic<unsigned long long> total = 0;
    std::atomic<bool> bad = false;
    auto work = [&] {
        std::vector<unsigned char> out;
        for (std::size_t i; (i = next.fetch_add(1)) < entries.size();) {
            const SEntry& e = entries[i];
            const unsigned char* data = e.file + e.local + 30 + U2(e.file + e.local + 26) + U2(e.file + e.local + 28);
            out.resize(e.size);
            if (e.method == 8) {
                z_stream z{};
                inflateInit2(&z, -MAX_WBITS);
                z.next_in = const_cast<unsigned char*>(data);
                z.avail_in = e.compressed;
                z.next_out = out.data();
                z.avail_out = e.size;
                if (inflate(&z, Z_FINISH) != Z_STREAM_END)
                    bad = true;
                inflateEnd(&z);
            } else {
                std::memcpy(out.data(), data, e.size);
            }
            if (crc32(0, out.data(), e.size) != e.crc)
                bad = true;
            total += e.size;
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto& thread : pool)
        thread.join();
    std::printf("%zu entries, %llu bytes%s\n", entries.size(), total.load(), bad ? ", BAD" : "");
    return bad ? 1 : 0;
}

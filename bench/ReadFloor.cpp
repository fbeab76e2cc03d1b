// The least any program that shows class files must do: open every file named on
// the command line and read it whole, on a given number of threads. Prints the
// byte total so no read is skipped.
// Usage: tessarin_read_floor [-j THREADS] FILE...
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    int first = 1;
    unsigned threads = 1;
    if (argc > 2 && std::strcmp(argv[1], "-j") == 0) {
        threads = static_cast<unsigned>(std::max(1, std::atoi(argv[2])));
        first = 3;
    }
    std::atomic<int> next = first;
    std::atomic<unsigned long long> total = 0;
    std::atomic<bool> failed = false;
    auto work = [&] {
        static thread_local char buffer[1 << 16];
        unsigned long long bytes = 0;
        for (int i; (i = next.fetch_add(1)) < argc;) {
            const int fd = open(argv[i], O_RDONLY);
            if (fd < 0) {
                std::perror(argv[i]);
                failed = true;
                continue;
            }
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
                bytes += static_cast<unsigned long long>(n);
            close(fd);
        }
        total += bytes;
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto& thread : pool)
        thread.join();
    std::printf("%llu\n", total.load());
    return failed ? 1 : 0;
}

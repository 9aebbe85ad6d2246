// The practical floor of a tree restore on this machine: ISA-L's inflate of every container
// below FROM whose name ends in SUFFIX into a file of the same relative path below TO, on
// THREADS threads, then the file system synced, as a restore does at its end. No names to
// decode, no versions to choose, no log, no replacement files: what is left is the inflation
// and the file system's own work.
// Usage: isal_tree FROM TO THREADS SUFFIX
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool inflateFile(const fs::path& from, const fs::path& to, std::vector<unsigned char>& in,
                 std::vector<unsigned char>& out, inflate_state& state)
{
    const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    const int target = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (target < 0)
        return close(source), false;
    isal_inflate_init(&state);
    state.crc_flag = ISAL_ZLIB;
    bool ok = true;
    while (ok && state.block_state != ISAL_BLOCK_FINISH) {
        const ssize_t got = read(source, in.data(), in.size());
        if (got <= 0) {
            ok = false;
            break;
        }
        state.next_in = in.data();
        state.avail_in = uint32_t(got);
        do {
            state.next_out = out.data();
            state.avail_out = uint32_t(out.size());
            if (isal_inflate(&state) < 0) {
                ok = false;
                break;
            }
            const size_t made = out.size() - state.avail_out;
            if (made > 0 && write(target, out.data(), made) != ssize_t(made))
                ok = false;
        } while (ok && state.avail_out == 0 && state.block_state != ISAL_BLOCK_FINISH);
    }
    close(source);
    return close(target) == 0 && ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 5)
        return std::fprintf(stderr, "usage: isal_tree FROM TO THREADS SUFFIX\n"), 2;
    const fs::path from = argv[1], to = argv[2];
    const int threads = std::max(1, std::atoi(argv[3]));
    const std::string suffix = argv[4];

    std::vector<std::pair<fs::path, fs::path>> work;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path relative = fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(to / relative);
        else if (const std::string name = entry.path().filename().string();
                 name.size() > suffix.size() && name.ends_with(suffix))
            work.emplace_back(entry.path(), to / relative.parent_path() / name.substr(0, name.size() - suffix.size()));
    }

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            std::vector<unsigned char> in(1024 * 1024), out(1024 * 1024);
            auto state = std::make_unique<inflate_state>();
            for (size_t i = next++; i < work.size(); i = next++)
                if (!inflateFile(work[i].first, work[i].second, in, out, *state))
                    failed = true;
        });
    for (std::thread& t : pool)
        t.join();
    if (failed)
        return std::fprintf(stderr, "a container could not be inflated\n"), 1;
    const int folder = open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return folder >= 0 && syncfs(folder) == 0 ? 0 : 1;
}

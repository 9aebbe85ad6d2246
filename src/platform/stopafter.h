#pragma once
// A stop that comes by itself after a while: for work that may be cut short rather than keep
// someone waiting.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace quorbin::platform {

class StopAfter {
public:
    explicit StopAfter(std::chrono::milliseconds delay);
    ~StopAfter();
    StopAfter(const StopAfter&) = delete;
    StopAfter& operator=(const StopAfter&) = delete;

    std::stop_token token() const { return source_.get_token(); }

private:
    std::stop_source source_;
    std::mutex mutex_;
    std::condition_variable_any ended_;
    std::jthread timer_;  // last: it uses the members above
};

}  // namespace quorbin::platform

#include "platform/stopafter.h"

namespace quorbin::platform {

StopAfter::StopAfter(std::chrono::milliseconds delay)
    : timer_([this, delay](std::stop_token done) {
          std::unique_lock lock(mutex_);
          // Woken early when the owner goes: then the time did not run out.
          if (!ended_.wait_for(lock, done, delay, [] { return false; }) && !done.stop_requested())
              source_.request_stop();
      })
{
}

StopAfter::~StopAfter()
{
    timer_.request_stop();
    timer_.join();
}

}  // namespace quorbin::platform

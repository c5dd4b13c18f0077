// Turns on the serial port between the live worker and the window thread.
//
// The live worker looks at PortDialogOpen only when a cycle begins, so a cycle that began just
// before the port dialog opened may still be exchanging when the user confirms a new port.
// PortGuard makes that hand-over strict:
//   - the live worker holds it for the port work of each cycle (from the first buffer discard
//     to the last read), and lets go of it before anything that waits on the window thread,
//     such as a message box;
//   - the port dialog takes it before it renames or opens the port and lets go of it right
//     after, so no exchange ever runs on a port that is being closed and reopened.
// The window thread waits in short slices and keeps its events flowing. Lock and unlock on the
// same thread. The timed wait polls try_lock rather than using a timed mutex: glibc's
// pthread_mutex_clocklock, behind std::timed_mutex, is invisible to ThreadSanitizer.
#pragma once

#include <chrono>
#include <mutex>
#include <thread>

namespace zt {

class PortGuard {
 public:
  // Lockable and TimedLockable: use it with std::unique_lock / std::lock_guard.
  void lock() { mutex_.lock(); }
  bool try_lock() { return mutex_.try_lock(); }
  template <class Rep, class Period>
  bool try_lock_for(const std::chrono::duration<Rep, Period>& limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!mutex_.try_lock()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void unlock() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};

}  // namespace zt

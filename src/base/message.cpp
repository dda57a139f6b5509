// The message channel. The one piece of thread-local storage of the
// library: it says where the calling thread's messages go, as standard
// output does for a process, and holds no model state.
#include "base/message.h"

#include <cstdarg>
#include <cstdio>

namespace {

thread_local std::string* capture_target = nullptr;

}  // namespace

int msg_printf(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    int n = 0;
    if (capture_target == nullptr) {
        n = std::vprintf(format, args);
    } else {
        std::va_list copy;
        va_copy(copy, args);
        char small[512];
        n = std::vsnprintf(small, sizeof small, format, copy);
        va_end(copy);
        if (n >= 0 && static_cast<std::size_t>(n) < sizeof small) {
            capture_target->append(small, static_cast<std::size_t>(n));
        } else if (n >= 0) {
            std::string big(static_cast<std::size_t>(n) + 1, '\0');
            std::vsnprintf(big.data(), big.size(), format, args);
            big.resize(static_cast<std::size_t>(n));
            capture_target->append(big);
        }
    }
    va_end(args);
    return n;
}

void msg_flush()
{
    if (capture_target == nullptr) std::fflush(stdout);
}

message_capture::message_capture(std::string* text) : previous_(capture_target)
{
    capture_target = text;
}

message_capture::~message_capture()
{
    capture_target = previous_;
}

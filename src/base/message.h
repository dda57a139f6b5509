// The channel of the model's messages: errors, warnings and information
// lines. By default they go to standard output, as the program prints them.
// An in-process run (an ensemble member, a test) can collect the messages of
// its own thread instead, so that concurrent runs never mix their lines.
#pragma once

#include <cstdio>
#include <string>

// printf into the calling thread's channel.
int msg_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Flushes standard output when the messages go there (progress marks).
void msg_flush();

// While alive, the messages of the thread that made it are appended to
// `text` instead of going to standard output. Captures nest: the innermost
// one receives, and the previous channel is restored on destruction.
class message_capture {
public:
    explicit message_capture(std::string* text);
    ~message_capture();
    message_capture(const message_capture&) = delete;
    message_capture& operator=(const message_capture&) = delete;

private:
    std::string* previous_;
};

// Runs f with the calling thread's messages collected, then writes them to
// standard error, for a program whose standard output is its product.
// Returns 0 when f returned 0, otherwise 1.
template <class F>
int messages_to_stderr(F f)
{
    std::string text;
    int status;
    {
        message_capture capture(&text);
        status = f();
    }
    std::fputs(text.c_str(), stderr);
    return status == 0 ? 0 : 1;
}

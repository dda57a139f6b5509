// The message channel: captured per thread, nested captures restore the
// outer one, and lines too long for the small buffer arrive whole.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "base/message.h"
#include "test_util.h"

TEST(MessageChannel, CapturesPerThreadAndRestoresTheOuterChannel)
{
    std::string outer, inner, other;
    pvtest::Stdout screen;
    {
        message_capture c1(&outer);
        msg_printf("a %d\n", 1);
        {
            message_capture c2(&inner);
            msg_printf("b\n");
            std::thread t([&] {
                message_capture c3(&other);
                msg_printf("c\n");
            });
            t.join();
            std::thread t2([] { msg_printf("screen\n"); });  // a new thread starts on standard output
            t2.join();
        }
        msg_printf("%s\n", std::string(2000, 'x').c_str());
    }
    msg_printf("after\n");
    EXPECT_EQ(screen.stop(), "screen\nafter\n");
    EXPECT_EQ(outer, "a 1\n" + std::string(2000, 'x') + "\n");
    EXPECT_EQ(inner, "b\n");
    EXPECT_EQ(other, "c\n");
}

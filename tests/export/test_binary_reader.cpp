// The binary reader: little-endian floats whatever the host, and files whose
// size does not match the INI file's code list refused by name.
#include <gtest/gtest.h>

#include "base/message.h"
#include "export/binary_reader.h"
#include "test_util.h"

namespace {

TEST(BinaryReader, DecodesLittleEndianFloatsRecordByRecord)
{
    pvtest::TempDir dir;
    // 1.5, -2, 0.1f and 1e-30f, written byte by byte, least significant first.
    const unsigned char bytes[] = {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0,
                                   0xCD, 0xCC, 0xCC, 0x3D, 0x60, 0x42, 0xA2, 0x0D};
    pvtest::write_text(dir.file("a.dayout"), std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    std::vector<float> v;
    ASSERT_EQ(read_binary_output(dir.file("a.dayout"), 2, 2, &v), 0);
    EXPECT_EQ(v, (std::vector<float>{1.5f, -2.0f, 0.1f, 1e-30f}));
}

TEST(BinaryReader, RefusesMissingFilesAndSizesThatDoNotFitTheCodeList)
{
    pvtest::TempDir dir;
    pvtest::write_text(dir.file("a.dayout"), std::string(4 * 3 * 10 + 2, '\0'));
    const struct {
        std::string path;
        int nvar;
        long records;
        const char* message;
    } cases[] = {
        {dir.file("none.dayout"), 3, 10, "none.dayout is missing"},
        {dir.file("a.dayout"), 3, 10, "holds 122 bytes"},
        {dir.file("a.dayout"), 3, 10, "3 variables over 10 records make 120 bytes"},
        {dir.file("a.dayout"), 4, 10, "make 160 bytes"},
    };
    for (const auto& c : cases) {
        std::string msg;
        std::vector<float> v{1.0f};
        message_capture cap(&msg);
        EXPECT_EQ(read_binary_output(c.path, c.nvar, c.records, &v), 1) << c.message;
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        EXPECT_TRUE(v.empty());
    }
}

}  // namespace

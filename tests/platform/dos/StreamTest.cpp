/*
 * Checks DOS streams and handles against the exact bytes on the host. Files are planted or read
 * back in binary through the fixture, so any change of line ends seen in a test comes from the DOS
 * stream. The tests cover translation, positions, short reads, append and update modes, sharing
 * between two streams, and raw handles.
 */
#include <cstring>

#include "DosFixture.h"

namespace {

using StreamTest = DosFixture;

struct ReadCase {
    const char* fileBytes;
    const char* mode;
    const char* delivered;
};

TEST_F(StreamTest, ReadingTranslatesLineEndsInTextModeOnly)
{
    // Text mode turns CR LF into LF and stops at 0x1A; binary mode delivers every byte. The
    // literals holding \x1A are split because the hex escape would otherwise swallow the following
    // c and d.
    const ReadCase cases[] = {
        {"a\r\nb\r\n", "r", "a\nb\n"},
        {"a\r\nb\r\n", "rb", "a\r\nb\r\n"},
        {"a\rb\r", "r", "a\rb\r"},   // a lone CR stays
        {"a\r\r\nb", "r", "a\r\nb"}, // only the CR before LF goes
        {"ab\x1A"
         "cd",
         "r", "ab"}, // Ctrl-Z ends a text read
        {"ab\x1A"
         "cd",
         "rb",
         "ab\x1A"
         "cd"},
        {"a\r\nb", "rt", "a\nb"},
    };
    for (const ReadCase& c : cases) {
        WriteHostFile("IN.TXT", c.fileBytes);
        EXPECT_EQ(ReadStream("C:\\IN.TXT", c.mode), c.delivered) << "mode " << c.mode << " file " << c.fileBytes;
    }
}

struct WriteCase {
    const char* text;
    const char* mode;
    const char* fileBytes;
};

TEST_F(StreamTest, WritingTranslatesLineEndsInTextModeOnly)
{
    // Each LF gains a CR without regard to what precedes it, so text that already has CR LF ends
    // up as CR CR LF.
    const WriteCase cases[] = {
        {"a\nb\n", "w", "a\r\nb\r\n"},
        {"a\nb\n", "wb", "a\nb\n"},
        {"a\r\n", "wt", "a\r\r\n"},
        {"\n\n", "w+", "\r\n\r\n"},
    };
    for (const WriteCase& c : cases) {
        dos::FILE* stream = dos::fopen("C:\\OUT.TXT", c.mode);
        ASSERT_NE(stream, nullptr);
        // The text is written as one item, so the result is 1 however many bytes translation adds
        // to the file.
        EXPECT_EQ(dos::fwrite(c.text, std::strlen(c.text), 1, stream), 1u);
        EXPECT_EQ(dos::fclose(stream), 0);
        EXPECT_EQ(ReadHostFile("OUT.TXT"), c.fileBytes) << "mode " << c.mode;
    }
}

TEST_F(StreamTest, FmodeChoosesTheTranslationOfModesWithoutTOrB)
{
    WriteHostFile("IN.TXT", "x\r\ny");
    // The default is changed before each open, since ReadStream opens the file anew. An explicit b
    // still wins over O_TEXT in the last check.
    dos::_fmode = dos::O_BINARY;
    EXPECT_EQ(ReadStream("C:\\IN.TXT", "r"), "x\r\ny");
    dos::_fmode = dos::O_TEXT;
    EXPECT_EQ(ReadStream("C:\\IN.TXT", "r"), "x\ny");
    EXPECT_EQ(ReadStream("C:\\IN.TXT", "rb"), "x\r\ny");
}

TEST_F(StreamTest, TextPositionsAreByteOffsetsInTheFile)
{
    WriteHostFile("IN.TXT", "ab\r\ncd\r\n");
    dos::FILE* stream = dos::fopen("C:\\IN.TXT", "r");
    ASSERT_NE(stream, nullptr);
    char line[16];
    ASSERT_NE(dos::fgets(line, sizeof line, stream), nullptr);
    EXPECT_STREQ(line, "ab\n");
    // fgets delivered three characters but used up four bytes, a, b, CR and LF, so the position is
    // 4, where c stands.
    EXPECT_EQ(dos::ftell(stream), 4);
    EXPECT_EQ(dos::fseek(stream, 4, SEEK_SET), 0);
    EXPECT_EQ(dos::fgetc(stream), 'c');
    // The file has 8 bytes, so this lands at offset 6, on the CR. The next read takes CR LF
    // together as one newline and reaches the end.
    EXPECT_EQ(dos::fseek(stream, -2, SEEK_END), 0);
    EXPECT_EQ(dos::fgetc(stream), '\n');
    EXPECT_EQ(dos::fgetc(stream), EOF);
    EXPECT_TRUE(dos::feof(stream));
    // From offset 8 this would lead to -92, before the start of the file, so the seek is refused.
    EXPECT_NE(dos::fseek(stream, -100, SEEK_CUR), 0);
    dos::fclose(stream);
}

TEST_F(StreamTest, ShortTextReadDeliversFewerBytesThanTheFileLength)
{
    WriteHostFile("IN.TXT", "1\r\n2\r\n3\r\n");
    dos::FILE* stream = dos::fopen("C:\\IN.TXT", "r");
    ASSERT_NE(stream, nullptr);
    long length = dos::filelength(dos::fileno(stream));
    EXPECT_EQ(length, 9);
    char buffer[16];
    // Nine bytes are asked for, but the three CRs are dropped and six arrive. A caller must
    // therefore go by the count returned and not by filelength.
    EXPECT_EQ(dos::fread(buffer, 1, length, stream), 6u);
    EXPECT_TRUE(dos::feof(stream));
    EXPECT_EQ(dos::fread(buffer, 4, 1, stream), 0u);
    dos::fclose(stream);
}

TEST_F(StreamTest, AppendAndUpdateModes)
{
    WriteHostFile("LOG.TXT", "0123");
    dos::FILE* stream = dos::fopen("C:\\LOG.TXT", "a+b");
    ASSERT_NE(stream, nullptr);
    dos::fseek(stream, 0, SEEK_SET);
    EXPECT_EQ(dos::fgetc(stream), '0');
    dos::fputs("45", stream); // appends whatever the position
    dos::fclose(stream);
    EXPECT_EQ(ReadHostFile("LOG.TXT"), "012345");

    stream = dos::fopen("C:\\LOG.TXT", "r+b");
    ASSERT_NE(stream, nullptr);
    // r+b keeps the content: only the byte at offset 5 changes, turning 012345 into 01234X.
    dos::fseek(stream, 5, SEEK_SET);
    dos::fputc('X', stream);
    dos::fclose(stream);
    EXPECT_EQ(ReadHostFile("LOG.TXT"), "01234X");

    EXPECT_EQ(dos::fopen("C:\\LOG.TXT", "x"), nullptr);
    EXPECT_EQ(dos::fopen("C:\\MISSING.TXT", "r"), nullptr);
    EXPECT_FALSE(HostFileExists("MISSING.TXT"));
}

TEST_F(StreamTest, UnbufferedStreamReadsWhatAnotherStreamWrote)
{
    WriteHostFile("SHARED.DAT", "aaaa");
    dos::FILE* reader = dos::fopen("C:\\SHARED.DAT", "rb");
    dos::FILE* writer = dos::fopen("C:\\SHARED.DAT", "r+b");
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(writer, nullptr);
    // With a buffer, the first read could fetch all four bytes, and the second would then return
    // the old a. The writer is neither flushed nor closed before that second read.
    dos::setvbuf(reader, nullptr, _IONBF, 0);
    EXPECT_EQ(dos::fgetc(reader), 'a');
    dos::fseek(writer, 1, SEEK_SET);
    dos::fputc('b', writer);
    EXPECT_EQ(dos::fgetc(reader), 'b');
    dos::fclose(reader);
    dos::fclose(writer);
}

TEST_F(StreamTest, CreatMakesAnEmptyFileAndCloseReleasesIt)
{
    WriteHostFile("OLD.DAT", "content");
    int handle = dos::creat("C:\\OLD.DAT", dos::_A_NORMAL);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(dos::filelength(handle), 0);
    EXPECT_EQ(dos::close(handle), 0);
    // After the close the handle no longer names a file, so its length is -1.
    EXPECT_EQ(dos::filelength(handle), -1);
    EXPECT_EQ(ReadHostFile("OLD.DAT"), "");
}

} // namespace

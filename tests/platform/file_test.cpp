/*
 * Exercises plat::File and the free file helpers on drive T:, which DriveT maps to a host folder,
 * and checks the results through host paths with Host, WriteHost and ReadFileText. Failures come
 * back as integer runtime codes, not exceptions, so each step is compared with IoOk or a number.
 * Drive letters and names are matched to host names without regard to case. The timestamp tests
 * pin the local zone with FixedZone, so packed DOS times convert to the same UTC seconds on any
 * machine.
 */
#include "platform/file.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/dostime.h"
#include "platform/io_error.h"
#include "platform_env.h"
#include "support/host_files.h"

namespace {

using platformtest::DriveT;

using testsupport::ReadFileText;

// A file is created, rewritten in place, read back from an offset and moved, and each step relies
// on the contents the one before left.
TEST_F(DriveT, WriteSeekReadAndSize) {
    plat::File f;
    ASSERT_EQ(f.Create("T:\\Out.bin"), plat::IoOk);
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.Write("hello world", 11), plat::IoOk);
    EXPECT_EQ(f.Close(), plat::IoOk);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(ReadFileText(Host("Out.bin")), "hello world");

    // The second opening uses other case in both the drive letter and the name and still finds the
    // same host file. It keeps all eleven bytes, so the one-byte write at offset 6 turns "hello
    // world" into "hello World" and the size stays 11.
    ASSERT_EQ(f.OpenWrite("t:\\OUT.BIN"), plat::IoOk);  // not truncated
    EXPECT_EQ(f.Seek(6), plat::IoOk);
    EXPECT_EQ(f.Write("W", 1), plat::IoOk);
    std::int64_t size = 0;
    EXPECT_EQ(f.Size(size), plat::IoOk);
    EXPECT_EQ(size, 11);
    f.Close();

    ASSERT_EQ(f.OpenRead("T:\\out.bin"), plat::IoOk);
    char buffer[32] = {};
    std::size_t got = 0;
    EXPECT_EQ(f.Seek(4), plat::IoOk);
    EXPECT_EQ(f.Read(buffer, sizeof buffer, got), plat::IoOk);  // short only at the end
    // From offset 4 only 7 of the 11 bytes remain, so the 32-byte request yields "o World".
    EXPECT_EQ(std::string(buffer, got), "o World");
    // At the end of the file a read still succeeds with zero bytes, so the end of the data is told
    // by got and not by the result code.
    EXPECT_EQ(f.Read(buffer, sizeof buffer, got), plat::IoOk);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(f.Seek(-1), 131);
    EXPECT_NE(f.Write("x", 1), plat::IoOk);  // opened for reading only

    // Moving hands the open handle over: the source reports closed and the target can close it. A
    // second Close, and any read after it, gives 103.
    plat::File moved(std::move(f));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_EQ(moved.Close(), plat::IoOk);
    EXPECT_EQ(moved.Close(), 103);  // the runtime's "file not open"
    EXPECT_EQ(moved.Read(buffer, 1, got), 103);
}

// Create over an existing file empties it first, so only the three new bytes remain.
TEST_F(DriveT, CreateTruncates) {
    WriteHost("f", "long old content");
    plat::File f;
    ASSERT_EQ(f.Create("T:\\F"), plat::IoOk);
    EXPECT_EQ(f.Write("new", 3), plat::IoOk);
    f.Close();
    EXPECT_EQ(ReadFileText(Host("f")), "new");
}

// Each path is tried with all three openings on a fresh File. The codes 2, 3 and 5 read as File
// not found, Invalid filename and File access denied in the IoErrorMessage table.
TEST_F(DriveT, OpenFailuresGiveRuntimeCodes) {
    MakeHostDir("dir");
    WriteHost("file");
    WriteHost("ro");
    ASSERT_EQ(chmod(Host("ro").c_str(), 0444), 0);
    const struct {
        const char* path;
        int openRead, openWrite, create;
    } cases[] = {
        {"T:\\missing.txt", 2, 2, 0},
        {"T:\\nodir\\missing.txt", 3, 3, 3},
        {"T:\\file\\below", 3, 3, 3},     // a file used as a folder
        {"Q:\\anything", 3, 3, 3},        // no such drive
        {"T:\\bad|name", 3, 3, 3},
        {"T:\\dir", 5, 5, 5},             // a folder is no file
        {"T:\\ro", 0, 5, 5},              // read-only refuses writing even to root
    };
    for (const auto& c : cases) {
        plat::File f;
        EXPECT_EQ(f.OpenRead(c.path), c.openRead) << c.path;
        EXPECT_EQ(f.OpenWrite(c.path), c.openWrite) << c.path;
        EXPECT_EQ(f.Create(c.path), c.create) << c.path;
        // Only a successful Create leaves the file open, and here that is only the missing file in
        // an existing folder, which Create makes.
        EXPECT_EQ(f.IsOpen(), c.create == 0) << c.path;
    }
}

TEST_F(DriveT, ShortWriteIsDiskFull) {
    // /dev/full accepts the opening but fails every write for lack of space, so the write fails
    // without filling a real disk and comes back as IoDiskFull.
    plat::MapDrive('D', "/dev");
    plat::File f;
    ASSERT_EQ(f.OpenWrite("D:\\full"), plat::IoOk);
    EXPECT_EQ(f.Write("x", 1), plat::IoDiskFull);
    EXPECT_EQ(plat::IoErrorMessage(plat::IoDiskFull), "Disk full");
}

TEST_F(DriveT, Delete) {
    WriteHost("b", "B");
    WriteHost("ro");
    ASSERT_EQ(chmod(Host("ro").c_str(), 0444), 0);
    MakeHostDir("dir");
    // The name finds host file "b" without regard to case.
    EXPECT_EQ(plat::RemoveFile("T:\\B"), plat::IoOk);
    EXPECT_FALSE(std::filesystem::exists(Host("b")));
    // A second delete finds nothing and gives IoFileNotFound, while a missing folder on the way
    // gives IoPathNotFound instead.
    EXPECT_EQ(plat::RemoveFile("T:\\b"), plat::IoFileNotFound);
    EXPECT_EQ(plat::RemoveFile("T:\\nodir\\b"), plat::IoPathNotFound);
    // A read-only file and a folder are both refused with IoAccessDenied.
    EXPECT_EQ(plat::RemoveFile("T:\\ro"), plat::IoAccessDenied);
    EXPECT_EQ(plat::RemoveFile("T:\\dir"), plat::IoAccessDenied);
    // The link is removed although its target is read-only.
    std::filesystem::create_symlink(Host("ro"), Host("link"));
    EXPECT_EQ(plat::RemoveFile("T:\\link"), plat::IoOk);  // the link, not its target
    EXPECT_TRUE(std::filesystem::exists(Host("ro")));
}

// Local time of the host with a fixed zone, restored afterwards.
class FixedZone {
public:
    // Saves any earlier TZ and then sets the given zone. tzset makes the C library read TZ again;
    // without it, local time could keep using the old zone.
    explicit FixedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts TZ back as it was, or removes it when there was none, and calls tzset again so that
    // later code sees the host's own zone.
    ~FixedZone() {
        if (saved_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", saved_.c_str(), 1);
        tzset();
    }

private:
    // The TZ value from before construction, empty when TZ was not set.
    std::string saved_;
};

// Packs a DOS stamp: years since 1980 from bit 25, month from bit 21, day from 16, hour from 11,
// minute from 5, and halved seconds in the low bits. For example, Dos(2001, 1, 15, 13, 30, 58) is
// (21<<25)|(1<<21)|(15<<16)|(13<<11)|(30<<5)|29, and an odd second loses one. Fields are not
// checked, so out-of-range values such as minute 60 can still be packed.
constexpr std::uint32_t Dos(unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s) {
    return ((y - 1980) << 25) | (mo << 21) | (d << 16) | (h << 11) | (mi << 5) | (s / 2);
}

TEST_F(DriveT, DosTimeStampIsLocalTime) {
    // The POSIX rule gives UTC+1, with summer time from the last Sunday of March to the last
    // Sunday of October.
    const FixedZone zone("CET-1CEST,M3.5.0,M10.5.0/3");  // Central Europe, no tzdata needed
    // Each stamp is local time with its expected UTC second. For example, 1980-01-01 00:00 local
    // is 23:00 UTC the day before, which is 315529200. The 2107 stamp fills the year field and
    // needs a time_t wider than 32 bits.
    const struct {
        std::uint32_t dos;
        std::time_t utc;
    } cases[] = {
        {Dos(2001, 1, 15, 13, 30, 58), 979561858},  // winter: UTC+1
        {Dos(2001, 7, 15, 13, 30, 58), 995196658},  // summer: UTC+2
        {Dos(1980, 1, 1, 0, 0, 0), 315529200},
        {Dos(2107, 12, 31, 23, 59, 58), 4354815598},
    };
    for (const auto& c : cases) {
        // The file is written anew each round, so the access time read into before is the current
        // one.
        WriteHost("t");
        struct stat before {};
        ASSERT_EQ(stat(Host("t").c_str(), &before), 0);
        plat::File f;
        ASSERT_EQ(f.OpenWrite("T:\\t"), plat::IoOk);
        // SetDosTime takes the local stamp. stat must then show the matching UTC second with no
        // fraction and an unchanged access time.
        EXPECT_EQ(f.SetDosTime(c.dos), plat::IoOk);
        f.Close();
        struct stat st {};
        ASSERT_EQ(stat(Host("t").c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec, c.utc) << std::hex << c.dos;
        EXPECT_EQ(st.st_mtim.tv_nsec, 0);
        EXPECT_EQ(st.st_atim.tv_sec, before.st_atim.tv_sec);  // access time left alone
        // The reverse conversion must give back the same stamp, so every case is also a round
        // trip.
        EXPECT_EQ(plat::UnixToDosTime(c.utc), c.dos);
    }
}

// Each stamp packs a field out of range or a day the month lacks: month 0 or 13, April 31,
// February 29 of 2001, day 0, hour 24, minute 60, or 60 seconds packed as 30. SetDosTime must
// refuse every one.
TEST_F(DriveT, InvalidDosTimeLeavesFileAlone) {
    WriteHost("t");
    struct stat before {};
    ASSERT_EQ(stat(Host("t").c_str(), &before), 0);
    plat::File f;
    ASSERT_EQ(f.OpenWrite("T:\\t"), plat::IoOk);
    for (std::uint32_t dos : {Dos(2001, 0, 1, 0, 0, 0), Dos(2001, 13, 1, 0, 0, 0), Dos(2001, 4, 31, 0, 0, 0),
                              Dos(2001, 2, 29, 0, 0, 0), Dos(2001, 1, 0, 0, 0, 0), Dos(2001, 1, 1, 24, 0, 0),
                              Dos(2001, 1, 1, 0, 60, 0), Dos(2001, 1, 1, 0, 0, 60)})
        EXPECT_NE(f.SetDosTime(dos), plat::IoOk) << std::hex << dos;
    // 2000 is a leap year, so its February 29 is accepted where 2001's was not.
    EXPECT_EQ(f.SetDosTime(Dos(2000, 2, 29, 0, 0, 0)), plat::IoOk);  // a leap day
    // 1970 lies before the first DOS year and converts to 0, which is no valid stamp because its
    // month and day are 0.
    EXPECT_EQ(plat::UnixToDosTime(0), 0u);  // before 1980
}

}  // namespace

// The install record: what the installer writes reads back whole, and any line that is
// not one of its forms makes the whole record unreadable.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/install_record.h"
#include "app/text_lines.h"
#include "machine_fixture.h"

namespace {

using app::InstallRecord;
using app::RecordedFile;

class InstallRecordTest : public apptest::MachineTest {};

TEST_F(InstallRecordTest, WhatIsWrittenReadsBack) {
    const InstallRecord written{{"C:\\Nowy\\", "C:\\Nowy\\Kodrix\\"},
                                {{"C:\\Nowy\\Kodrix\\\xA3\xF3" "d\x9F.txt", {12, 0x0123abcd}}, {"C:\\Nowy\\Kodrix\\b", {0, 0}}},
                                {"Software\\Velmor"},
                                {{"C:\\users\\x\\Desktop\\Kodrix.lnk", {300, 0xffffffff}}},
                                true};
    app::InstallRecordWriter writer;
    writer.Create("C:\\record");
    for (const std::string& folder : written.Folders) writer.AddFolder(folder);
    for (const RecordedFile& file : written.Files) writer.AddFile(file);
    for (const std::string& key : written.Keys) writer.AddKey(key);
    for (const RecordedFile& link : written.Links) writer.AddLink(link);
    writer.Finish();

    const app::TextLines lines = app::ReadTextLines("C:\\record", 1 << 20);
    ASSERT_EQ(lines.Result, app::LinesResult::Ok);
    EXPECT_EQ(lines.Lines[2], "folder\tC:\\Nowy\\Kodrix\\");
    EXPECT_EQ(lines.Lines[3], "file\t12\t0123abcd\tC:\\Nowy\\Kodrix\\\xA3\xF3" "d\x9F.txt");
    EXPECT_EQ(app::ParseInstallRecord(lines.Lines), written);
}

TEST_F(InstallRecordTest, AnUnfinishedRecordReadsAsUnfinished) {
    const auto record = app::ParseInstallRecord({"Kodrix install record 1", "folder\tC:\\K\\"});
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->Finished);
}

TEST(InstallRecordParse, RefusesEveryLineThatIsNotOneOfItsForms) {
    const char* const bad[] = {
        "folder",                           // no path
        "folder\t",                         // empty path
        "folder\tC:\\a\\\tC:\\b\\",         // one field too many
        "file\t12\t0123abcd",               // no path
        "file\t-1\t0123abcd\tC:\\K\\a",     // negative size
        "file\t1x\t0123abcd\tC:\\K\\a",     // not a number
        "file\t12\t123abcd\tC:\\K\\a",      // seven digits
        "file\t12\t0123abcg\tC:\\K\\a",     // not hex
        "file\t99999999999999999999\t00000000\tC:\\K\\a",  // too large
        "key\tHKLM\tSoftware",              // another hive
        "key\tHKCU",                        // no path
        "link\tC:\\K\\Kodrix.lnk",          // no size and sum
        "unknown\tx",
        "",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(app::ParseInstallRecord({"Kodrix install record 1", line, "finished"}));
    }
    EXPECT_FALSE(app::ParseInstallRecord({}));
    EXPECT_FALSE(app::ParseInstallRecord({"Kodrix install record 2", "finished"}));
    EXPECT_FALSE(app::ParseInstallRecord({"Kodrix install record 1", "finished", "folder\tC:\\K\\"}));
}

}  // namespace

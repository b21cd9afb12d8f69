/*
 * Tests the binary data files: encoding and decoding of propeller, motor and battery records, and
 * readers that refuse short, missing and non-regular files with a FileError naming the path. It
 * also tests SaveFileSafely and the Write functions, which must keep the old contents when a write
 * fails, keep permissions, owner, hard links and symbolic links, and leave no temporary file
 * behind. A SaveFault value makes a save fail part way, reported as "No space left on device". The
 * DataFiles fixture gives each test an empty folder of its own and removes it afterwards. WriteRaw
 * and ReadRaw bypass the library, so tests can set up and inspect exact bytes; StampOf and
 * SpinPosition are checked at the end.
 */
#include "core/Faults.h"
#include "files/DataFiles.h"
#include "files/TextFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace skyvane;
namespace fs = std::filesystem;

namespace {

class DataFiles : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The random seed and the test's name keep each test's folder apart from the others and
        // from other runs.
        dir =
            fs::temp_directory_path() /
            ("skyvane-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an interrupted earlier run left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // remove_all also takes away the pipes, sockets and links the tests make.
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Truncates any existing file and writes exactly these bytes; the temporary stream closes, and
    // so flushes, at the end of the statement.
    void WriteRaw(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    Bytes ReadRaw(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        // Reads the whole file as it is, with no size limit or format check.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

} // namespace

TEST_F(DataFiles, StartUpVectors)
{
    const Bytes propeller = {0x01, 0, 0, 0, 0x02, 0, 0, 0, 0xFA, 0, 0, 0, 0x17, 0,    0, 0,
                             0x03, 0, 0, 0, 0x96, 0, 0, 0, 0x64, 0, 0, 0, 0x64, 0,    0, 0,
                             0x01, 0, 0, 0, 0x32, 0, 0, 0, 0x05, 0, 0, 0, 0x10, 0x27, 0, 0};
    // The start-up propeller record must encode to exactly these 48 bytes.
    EXPECT_EQ(EncodePropeller(PropellerRecord{}), propeller);

    BatteryRecord battery{6, 1.2, 0, 0};
    Bytes expected = {0x83, 0, 0, 0, 0, 0x40, 0x81, 0x9A, 0x99, 0x99, 0x99, 0x19};
    // The encoded battery bytes are followed by zero padding up to BatteryFileSize.
    expected.resize(BatteryFileSize, 0);
    EXPECT_EQ(EncodeBattery(battery), expected);
}

TEST_F(DataFiles, RoundTripsThroughFiles)
{
    PropellerRecord p;
    p.Device = 0;
    p.DiameterMm = -2; // stored as it is: limiting is the controls' business
    p.Rpm = 30000;
    WritePropellerFile(Path("a.pd"), p);
    const PropellerRecord back = ReadPropellerFile(Path("a.pd"));
    // Comparing the two encodings checks every field at once, including the negative diameter,
    // which is kept rather than limited.
    EXPECT_EQ(EncodePropeller(back), EncodePropeller(p));

    const MotorRecord m{1.2, 17000, 8.4, 2065, 60, 14000, 3, 7.2, 0.14};
    WriteMotorFile(Path("m.md"), m);
    // Checks the written size against the constant, so the writer pads or cuts nothing.
    EXPECT_EQ(ReadRaw("m.md").size(), MotorFileSize);
    const MotorRecord mb = ReadMotorFile(Path("m.md"));
    EXPECT_EQ(mb.NoLoadRpm, 17000);
    // The stored real cannot hold 1.2 exactly, so it reads back slightly larger; 17000 and 1.25
    // come back exact.
    EXPECT_EQ(mb.NoLoadCurrent, 1.2000000000007276);
    EXPECT_NEAR(mb.ArmatureResistance, 0.14, 1e-12);

    const BatteryRecord b{7, 1.25, 0.004, 0.0125};
    WriteBatteryFile(Path("b.bd"), b);
    const BatteryRecord bb = ReadBatteryFile(Path("b.bd"));
    EXPECT_EQ(bb.CellCount, 7);
    EXPECT_EQ(bb.CellVoltage, 1.25);
    EXPECT_NEAR(bb.WiringResistance, 0.0125, 1e-14);
}

TEST_F(DataFiles, ShortOrMissingFilesChangeNothingAndNameTheFile)
{
    const struct {
        const char* name;
        std::size_t bytes;
        void (*read)(const std::string&);
    } cases[] = {
        {"short.pd", 47, [](const std::string& f) { ReadPropellerFile(f); }},
        {"short.md", 53, [](const std::string& f) { ReadMotorFile(f); }},
        {"short.bd", 23, [](const std::string& f) { ReadBatteryFile(f); }},
        {"empty.md", 0, [](const std::string& f) { ReadMotorFile(f); }},
    };
    for (const auto& c : cases) {
        // Filled with 0x81, not zeros. 47 is one byte short of the 48-byte propeller encoding
        // above.
        WriteRaw(c.name, Bytes(c.bytes, 0x81));
        try {
            c.read(Path(c.name));
            ADD_FAILURE() << c.name << " was read";
        } catch (const FileError& e) {
            // Every message must contain the full path that was given.
            EXPECT_NE(std::string(e.what()).find(Path(c.name)), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ReadPropellerFile(Path("missing.pd")), FileError);
    // A folder is refused as well.
    EXPECT_THROW(ReadMotorFile(dir.string()), FileError); // a folder is no file
}

// A named pipe would keep the reader waiting for a writer and a device never ends: every name
// that is not a regular file is refused at once, with what it is, before anything is read.
TEST_F(DataFiles, OnlyRegularFilesAreRead)
{
    ASSERT_EQ(::mkfifo(Path("pipe.md").c_str(), 0600), 0);
    // A relative link to the pipe: the kind reported must be that of its target.
    fs::create_symlink("pipe.md", dir / "to-pipe.md");
    fs::create_directory(dir / "folder.md");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Path("socket.md");
    // sun_path has a fixed size. Keeping the path strictly shorter leaves at least one zero from
    // the zeroed address as its terminator.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding creates the socket's name in the folder, so there is something on disk for the
    // readers to meet.
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Were a read to wait on the pipe after all, this lets it go after a while, and the time
    // taken tells.
    std::atomic<bool> done{false};
    // Waits at most 300 × 10 ms = 3 s, or less once done is set, then opens the pipe for writing
    // without blocking. That releases a reader stuck opening it; with no reader, the open fails
    // and nothing happens.
    std::thread rescue([&done, pipe = Path("pipe.md")] {
        for (int waited = 0; waited < 300 && !done; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });

    const struct {
        std::string path;
        const char* kind;
    } cases[] = {
        {Path("pipe.md"), "a named pipe"}, {Path("to-pipe.md"), "a named pipe"},
        {Path("folder.md"), "a folder"},   {socketPath, "a socket"},
        {"/dev/zero", "a device"},         {"/dev/null", "a device"},
    };
    // All four readers, the text reader included, must refuse every kind in the same words.
    const std::function<void(const std::string&)> readers[] = {
        [](const std::string& f) { ReadPropellerFile(f); },
        [](const std::string& f) { ReadMotorFile(f); },
        [](const std::string& f) { ReadBatteryFile(f); },
        [](const std::string& f) { ReadTextFile(f); },
    };
    for (const auto& c : cases) {
        for (const auto& read : readers) {
            const auto start = std::chrono::steady_clock::now();
            try {
                read(c.path);
                ADD_FAILURE() << c.path << " was read";
            } catch (const FileError& e) {
                EXPECT_EQ(std::string(e.what()), "Cannot open file '" + c.path + "': it is " +
                                                     c.kind + ", not a regular file");
            }
            // One second is well below the rescue's three, so a reader that waited on the pipe
            // fails here instead of hanging the run.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.path;
        }
    }
    // Lets the rescue thread stop at its next 10 ms check instead of waiting out its three
    // seconds.
    done = true;
    rescue.join();
    ::close(listening);
}

TEST_F(DataFiles, SurplusBytesAndFilesOfAnotherKind)
{
    Bytes propeller = EncodePropeller(PropellerRecord{});
    propeller.push_back(0xEE);
    WriteRaw("long.pd", propeller);
    // The surplus byte is ignored, and the record reads as the start-up one.
    EXPECT_EQ(ReadPropellerFile(Path("long.pd")).Rpm, 10000);

    // A motor file opened as a battery file: four reals from its first 24 bytes.
    const MotorRecord m{1.5, 17000, 8.4, 2065, 60, 14000, 3, 7.2, 0.14};
    WriteMotorFile(Path("motor.md"), m);
    const BatteryRecord b = ReadBatteryFile(Path("motor.md"));
    // Nothing checks the file's kind: the battery's first, second and fourth reals are the motor's
    // first, second and fourth values.
    EXPECT_EQ(b.CellCount, 1.5);
    EXPECT_EQ(b.CellVoltage, 17000);
    EXPECT_EQ(b.WiringResistance, 2065);
}

TEST_F(DataFiles, FailedSaveKeepsThePreviousFile)
{
    const Bytes old = EncodePropeller(PropellerRecord{});
    WriteRaw("keep.pd", old);
    PropellerRecord changed;
    changed.Blades = 5;
    // Failure before any byte, part way through, and one byte short of all 48.
    for (std::size_t failAfter : {std::size_t{0}, std::size_t{20}, std::size_t{47}}) {
        EXPECT_THROW(SaveFileSafely(Path("keep.pd"), EncodePropeller(changed), {failAfter}),
                     FileError);
        EXPECT_EQ(ReadRaw("keep.pd"), old) << failAfter;
    }
    // Only keep.pd remains, so each failed attempt removed its temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1)
        << "a temporary file was left behind";

    SaveFileSafely(Path("keep.pd"), EncodePropeller(changed));
    EXPECT_EQ(ReadPropellerFile(Path("keep.pd")).Blades, 5);

    // A missing folder fails as a file error instead of making the folder.
    EXPECT_THROW(WritePropellerFile(Path("no-such-folder/x.pd"), changed), FileError);
    // A value that cannot be stored fails before the file is touched.
    WriteRaw("keep.md", Bytes(54, 0x81));
    MotorRecord huge;
    huge.NoLoadRpm = 1e300;
    // 1e300 cannot be stored in the file's real format, so encoding throws before any file is
    // opened.
    EXPECT_THROW(WriteMotorFile(Path("keep.md"), huge), ArithmeticFault);
    EXPECT_EQ(ReadRaw("keep.md"), Bytes(54, 0x81));
}

// The temporary file has a short name of its own: a name as long as the system allows saves, and
// whatever a cut-off save left behind is in nobody's way.
TEST_F(DataFiles, SaveKeepsLongNamesAndIgnoresLeftovers)
{
    // 252 + 3 = 255 bytes, the usual limit for one name; a temporary name built by extending this
    // one would be too long.
    const std::string longName = std::string(252, 'p') + ".pd"; // 255 bytes, the longest
    WriteRaw(longName, Bytes(48, 0));
    PropellerRecord r;
    r.Blades = 4;
    WritePropellerFile(Path(longName), r);
    EXPECT_EQ(ReadPropellerFile(Path(longName)).Blades, 4);

    fs::create_directory(dir / "b.pd.saving~"); // an older way of saving left these
    WriteRaw("b.pd", Bytes(48, 0));
    WritePropellerFile(Path("b.pd"), r);
    EXPECT_EQ(ReadPropellerFile(Path("b.pd")).Blades, 4);
    // Three entries: the long file, b.pd and the leftover folder, so no temporary file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 3)
        << "a temporary file was left behind";
}

// Every name of a file with hard links sees what was saved through one of them; a save that fails
// half way leaves the old contents under every name, and no copy behind.
TEST_F(DataFiles, HardLinkedFileIsWrittenInPlace)
{
    const Bytes old = EncodeBattery({6, 1.2, 0, 0});
    WriteRaw("pack.bd", old);
    // Both names now share one inode, and its before-state is recorded.
    fs::create_hard_link(dir / "pack.bd", dir / "spare.bd");
    struct stat before {};
    ASSERT_EQ(::stat(Path("pack.bd").c_str(), &before), 0);

    for (std::size_t failAfter : {std::size_t{0}, std::size_t{10}}) {
        try {
            SaveFileSafely(Path("pack.bd"), EncodeBattery({8, 1.2, 0, 0}), {failAfter});
            ADD_FAILURE() << "saved in full";
        } catch (const FileError& e) {
            // The message states that the old contents were written back, since this save works on
            // the file itself.
            EXPECT_EQ(std::string(e.what()), "Cannot write file '" + Path("pack.bd") +
                                                 "': No space left on device; its previous "
                                                 "contents are back");
        }
        EXPECT_EQ(ReadRaw("pack.bd"), old) << failAfter;
        EXPECT_EQ(ReadRaw("spare.bd"), old) << failAfter;
    }
    WriteBatteryFile(Path("pack.bd"), {8, 1.2, 0, 0});
    for (const char* name : {"pack.bd", "spare.bd"})
        EXPECT_EQ(ReadBatteryFile(Path(name)).CellCount, 8) << name;
    struct stat after {};
    ASSERT_EQ(::stat(Path("spare.bd").c_str(), &after), 0);
    // The same inode with two links means the save rewrote the file in place. Replacing it with a
    // new file would have split the two names.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 2)
        << "a copy was left behind";
}

// A failed save says which file or folder stands in the way.
TEST_F(DataFiles, SaveMessagesNameTheFileAtFault)
{
    fs::create_directory(dir / "folder.pd");
    ASSERT_EQ(::mkfifo(Path("pipe.pd").c_str(), 0600), 0);
    WriteRaw("full.pd", Bytes(48, 0));
    const struct {
        std::string path;
        SaveFault fault;
        std::string says; // a pattern
    } cases[] = {
        {Path("missing/x.pd"),
         {},
         "Cannot create a file in the folder '" + Path("missing") + "' to save '" +
             Path("missing/x.pd") + "': No such file or directory"},
        {Path("full.pd"),
         {20},
         "Cannot write file '" + Path(".sv") + "[A-Za-z0-9]{6}', the new contents of '" +
             Path("full.pd") + "': No space left on device"},
        {Path("folder.pd"),
         {},
         "Cannot write file '" + Path("folder.pd") + "': it is a folder, not a regular file"},
        {Path("pipe.pd"),
         {},
         "Cannot write file '" + Path("pipe.pd") + "': it is a named pipe, not a regular file"},
    };
    for (const auto& c : cases) {
        try {
            SaveFileSafely(c.path, EncodePropeller({}), c.fault);
            ADD_FAILURE() << c.path << " was saved";
        } catch (const FileError& e) {
            EXPECT_TRUE(std::regex_match(std::string(e.what()), std::regex(c.says))) << e.what();
        }
    }
    // The pipe and the folder that stood in the way are left as they were.
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.pd"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.pd"));
    EXPECT_EQ(ReadRaw("full.pd"), Bytes(48, 0));
    // The folder, the pipe and full.pd: no temporary file survives the failed write.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 3);
}

// A stamp tells a file that another program rewrote or replaced from the one last seen, by what
// it holds: however quickly after one another the writes came.
TEST_F(DataFiles, StampChangesWhenTheContentsChange)
{
    // A missing file and a folder both give no stamp at all.
    EXPECT_FALSE(StampOf(Path("none.md")));
    fs::create_directory(dir / "folder.md");
    EXPECT_FALSE(StampOf(Path("folder.md")));
    WriteRaw("m.md", Bytes(54, 0x81));
    const auto first = StampOf(Path("m.md"));
    ASSERT_TRUE(first);
    WriteRaw("m.md", Bytes(54, 0x81)); // the same bytes again: nothing would be lost
    // Rewriting identical bytes must not look like a change.
    EXPECT_EQ(*StampOf(Path("m.md")), *first);
    Bytes other(54, 0x81);
    other[20] = 0x82;
    WriteRaw("m.md", other); // rewritten at once, one byte different
    const auto rewritten = StampOf(Path("m.md"));
    EXPECT_NE(*rewritten, *first);
    WriteRaw("other.md", Bytes(54, 0x80));
    fs::rename(dir / "other.md", dir / "m.md"); // replaced by another file of the same size
    // The same size and a moment apart, yet the stamp still differs.
    EXPECT_NE(*StampOf(Path("m.md")), *rewritten);
}

TEST_F(DataFiles, SaveThroughSymbolicLinksWritesTheirTarget)
{
    fs::create_directories(dir / "data" / "deep");
    WriteRaw("data/deep/motor.md", Bytes(54, 0x81));
    fs::create_symlink("data/deep/motor.md", dir / "relative.md");
    fs::create_symlink(dir / "relative.md", dir / "chain.md"); // a link to a link
    // A relative link that is resolved from data/, naming a file that does not exist yet.
    fs::create_symlink("deep/missing.md", dir / "data" / "dangling.md");

    MotorRecord r;
    r.RpmPerVolt = 1500;
    for (const char* link : {"relative.md", "chain.md"}) {
        // Each save raises NoLoadRpm, so each save's result can be told apart in the target.
        r.NoLoadRpm += 1000;
        WriteMotorFile(Path(link), r);
        // The save writes through the link, and the link itself stays a link.
        EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
        EXPECT_EQ(ReadMotorFile(Path("data/deep/motor.md")).NoLoadRpm, r.NoLoadRpm) << link;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "relative.md"));

    WriteMotorFile(Path("data/dangling.md"), r); // the link names a file still to be made
    EXPECT_TRUE(fs::is_symlink(dir / "data" / "dangling.md"));
    // Saving through the dangling link created deep/missing.md inside data/.
    EXPECT_EQ(ReadMotorFile(Path("data/deep/missing.md")).RpmPerVolt, 1500);

    fs::create_symlink("loop2.md", dir / "loop1.md");
    fs::create_symlink("loop1.md", dir / "loop2.md");
    // Two links naming each other never reach a file, so the save fails.
    EXPECT_THROW(WriteMotorFile(Path("loop1.md"), r), FileError);
    // Nine entries: data, deep, motor.md, missing.md, relative.md, chain.md, dangling.md and the
    // two loop links. The recursive iterator does not follow links, so each is counted once.
    EXPECT_EQ(
        std::distance(fs::recursive_directory_iterator(dir), fs::recursive_directory_iterator{}), 9)
        << "a temporary file was left behind";
}

TEST_F(DataFiles, SaveKeepsTheReplacedFilesPermissions)
{
    // 0604 gives the group no rights but others read access; it too must survive a save unchanged.
    for (const auto perms : {fs::perms(0600), fs::perms(0640), fs::perms(0755), fs::perms(0604)}) {
        WriteRaw("kept.bd", Bytes(24, 0));
        fs::permissions(Path("kept.bd"), perms);
        WriteBatteryFile(Path("kept.bd"), {6, 1.2, 0.01, 0.02});
        EXPECT_EQ(fs::status(Path("kept.bd")).permissions(), perms)
            << std::oct << static_cast<unsigned>(perms);
        EXPECT_EQ(ReadBatteryFile(Path("kept.bd")).CellCount, 6);
    }
    // A new file gets what the user's umask leaves, as any other program's would.
    WriteRaw("reference.bd", Bytes(24, 0));
    WriteBatteryFile(Path("new.bd"), {6, 1.2, 0.01, 0.02});
    // The reference file is made by an ofstream, so it gets the default mode as masked by the
    // umask; the saved new file must match it.
    EXPECT_EQ(fs::status(Path("new.bd")).permissions(),
              fs::status(Path("reference.bd")).permissions());
}

TEST_F(DataFiles, SaveKeepsTheReplacedFilesOwner)
{
    // Giving a file to another user needs the superuser, so the test skips otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to someone else";
    WriteRaw("owned.pd", Bytes(48, 0));
    // Any owner and group different from the runner's would do.
    ASSERT_EQ(::chown(Path("owned.pd").c_str(), 4321, 4322), 0);
    WritePropellerFile(Path("owned.pd"), PropellerRecord{});
    struct stat st {};
    ASSERT_EQ(::stat(Path("owned.pd").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

TEST(SpinPosition, LowSixteenBitsWithinTheRange)
{
    // The low 16 bits are read as a signed value and then clamped into min..max. 0x10000 + 250
    // gives 250; -1 stays -1 and clamps to 0. 40000 becomes 40000 - 65536 = -25536 and clamps to
    // 1. 20000 clamps down to 10000, and 0 clamps up to 10.
    const struct {
        std::int32_t record;
        int min, max, position;
    } cases[] = {
        {250, 10, 10000, 250}, {0x10000 + 250, 10, 10000, 250}, {0, 10, 10000, 10}, {-1, 0, 999, 0},
        {40000, 1, 30000, 1},  {20000, 10, 10000, 10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpinPosition(c.record, c.min, c.max), c.position) << c.record;
}

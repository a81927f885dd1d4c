// Files at paths a person names: what is written never replaces what it may not, and
// what is read is a regular file of a sane size, refused in one line otherwise.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "backends/StoreFiles.h"
#include "state/GameManager.h"
#include "support/ForkedChild.h"
#include "app/ToolRun.h"

namespace ml {
namespace {

using test::tool;

namespace fs = std::filesystem;

// A profile with a best run of journey 0 to export.
std::string profileWithABestRun(const test::ScratchDir& tmp) {
    // Fills the profile by driving journey 0 in india on autopilot within this process; exportTo
    // asks for that same journey and country, so the two must be changed together.
    const std::string profile = tmp.file("profile");
    // The setting is stored before the drive because the game reads the profile as it starts.
    // EXPECT is used here since the ASSERT macros need a function that returns void, so a failure
    // is reported and the path is still returned.
    EXPECT_EQ(tool({"settings", "set", "First_Time_Tutorial", "int", "100", "--profile", profile}), 0);
    RunOptions o;
    o.headless = true;
    o.profile = profile;
    o.level = 0;
    o.country = "india";
    o.autopilot = true;
    o.now = "2026-12-21T09:30:00";
    o.seed = 7;
    // GameManager's state is shared by the whole process, so it is put back before the run;
    // otherwise values from an earlier test would carry over into this one.
    GameManager::resetToInitialValues();
    std::ostringstream out, err;
    EXPECT_EQ(runHeadless(o, out, err), 0) << err.str();
    return profile;
}

// Builds the argument list and runs nothing; the caller hands it to tool(). With force false the
// list ends at the profile path, which is how the refusal of an existing file is reached.
std::vector<std::string> exportTo(const std::string& profile, const std::string& file, bool force) {
    std::vector<std::string> args = {"record", "export", "0",         "--country", "india",
                                     "--out",  file,     "--profile", profile};
    if (force) args.push_back("--force");
    return args;
}

TEST(NamedFiles, AnExportNeverReplacesWhatItMayNot) {
    test::ScratchDir tmp;
    const std::string profile = profileWithABestRun(tmp);
    const std::string db = profile + "/progress.db";
    // The bytes are taken after the drive, since the drive itself changes the save. An export has
    // no reason to alter them, so they are compared whole later on.
    const std::string saved = test::readBytes(db);
    const std::string victim = tmp.file("victim.txt");
    test::writeBytes(victim, "keep me");
    test::writeBytes(tmp.file("existing.mlrun"), "mine");
    fs::create_symlink(victim, tmp.file("link.mlrun"));
    // A hard link is the same file as progress.db under another name, so comparing paths would not
    // recognise it; the export has to compare the identity of the files.
    fs::create_hard_link(db, tmp.file("alias.db"));
    // Opening a FIFO for writing blocks until somebody reads it, so an export that opened first
    // and checked later would hang here instead of failing.
    ASSERT_EQ(mkfifo(tmp.file("fifo").c_str(), 0600), 0);
    fs::create_directory(tmp.file("folder"));
    struct Case {
        std::string file;
        bool force;
        const char* says;
    };
    // The cases with force set show that --force lifts the "exists already" refusal and none of
    // the others. The first case leaves it out to get that refusal, and the last needs none as
    // nothing exists at that path.
    const Case cases[] = {
        {tmp.file("existing.mlrun"), false, "exists already; add --force"},
        {db, true, "is a file of the saved progress"},
        {profile + "/progress.lock", true, "is a file of the saved progress"},
        {tmp.file("alias.db"), true, "is a file of the saved progress"},
        {"/dev/null", true, "is not a regular file"},
        {tmp.file("link.mlrun"), true, "is a symbolic link"},
        {tmp.file("fifo"), true, "is not a regular file"},
        {tmp.file("folder"), true, "is a folder"},
        {tmp.file("no/such/folder/run.mlrun"), false, "in a folder that does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string err;
        EXPECT_EQ(tool(exportTo(profile, c.file, c.force), nullptr, &err), kExitBadArguments);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the command and the path as it was typed.
        EXPECT_EQ(err.rfind("mainline: record export: " + c.file + " ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // These bytes also cover alias.db, which shares them, just as the bytes of victim.txt cover
    // link.mlrun.
    EXPECT_EQ(test::readBytes(db), saved);
    EXPECT_EQ(test::readBytes(victim), "keep me");
    EXPECT_EQ(test::readBytes(tmp.file("existing.mlrun")), "mine");
    // The topmost missing folder is the one looked for, so a parent made on the way to the refusal
    // would show up even if the run file was not written.
    EXPECT_FALSE(fs::exists(tmp.file("no")));

    // Asked to, it replaces a file of the player's; a planted FILE.part is never followed.
    EXPECT_EQ(tool(exportTo(profile, tmp.file("existing.mlrun"), true)), 0);
    EXPECT_NE(test::readBytes(tmp.file("existing.mlrun")), "mine");
    // The link points at the save, so an export that opened new.mlrun.part for writing in the
    // ordinary way would overwrite progress.db.
    fs::create_symlink(db, tmp.file("new.mlrun.part"));
    EXPECT_EQ(tool(exportTo(profile, tmp.file("new.mlrun"), false)), 0);
    // symlink_status looks at the entry itself. Following it would report a regular file even if
    // the planted link had been renamed to new.mlrun.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tmp.file("new.mlrun"))));
    EXPECT_EQ(test::readBytes(db), saved);
    EXPECT_TRUE(fs::is_symlink(tmp.file("new.mlrun.part"))) << "the planted link is left as it was";
    // A temporary name has something after the extension, as new.mlrun.part does, and so contains
    // ".mlrun." with the second dot; the finished new.mlrun and existing.mlrun do not match.
    for (const auto& entry : fs::directory_iterator(tmp.dir))
        if (entry.path().filename() != "new.mlrun.part") {
            EXPECT_EQ(entry.path().string().find(".mlrun."), std::string::npos) << "left behind: " << entry.path();
        }
}

TEST(NamedFiles, APictureOfALevelFollowsTheSameRules) {
    test::ScratchDir tmp;
    const std::string level = std::string(MAINLINE_LEVELS_DIR) + "/Level0.json";
    std::string err;
    EXPECT_EQ(tool({"levels", "draw", level, "--out", tmp.file("no/folder/plan.png")}, nullptr, &err), 2);
    EXPECT_NE(err.find("in a folder that does not exist"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(tmp.file("no")));
    test::writeBytes(tmp.file("plan.png"), "mine");
    EXPECT_EQ(tool({"levels", "draw", level, "--out", tmp.file("plan.png")}, nullptr, &err), 2);
    EXPECT_NE(err.find("exists already"), std::string::npos) << err;
    EXPECT_EQ(tool({"levels", "draw", level, "--out", "/dev/null", "--force"}, nullptr, &err), 2);
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
    // Both paths are free and in a folder that exists, so the repeated option is the one reason
    // left to refuse.
    EXPECT_EQ(tool({"levels", "draw", level, "--out", tmp.file("a.png"), "--out", tmp.file("b.png")}, nullptr, &err), 2);
    EXPECT_NE(err.find("--out is given twice"), std::string::npos) << err;
    EXPECT_EQ(test::readBytes(tmp.file("plan.png")), "mine");
}

// A FIFO would block the game for ever, /dev/zero never ends, a huge file fills memory.
TEST(NamedFiles, FilesThatAreReadAreRefusedBeforeReadingUnlessRegularAndSmall) {
    test::ScratchDir tmp;
    ASSERT_EQ(mkfifo(tmp.file("fifo").c_str(), 0600), 0);
    // This makes 1048577 bytes, one more than 1 MiB, so a limit of 1 MiB or less has to refuse it.
    test::writeBytes(tmp.file("huge"), std::string((1 << 20) + 1, ' '));
    fs::create_directory(tmp.file("folder"));
    struct Case {
        std::string file;
        const char* says;
    };
    const Case cases[] = {{tmp.file("fifo"), "is not a regular file"},
                          {"/dev/zero", "is not a regular file"},
                          {tmp.file("huge"), "bytes long, more than"},
                          {tmp.file("folder"), "is a folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string err;
        EXPECT_EQ(tool({"levels", "check", c.file}, nullptr, &err), 2);
        // Unlike the export, this command starts its message with the path alone.
        EXPECT_EQ(err.rfind(c.file + ": ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // The same file is offered in turn as a level, a replay and a script. The options are
        // built afresh each time so that exactly one of the three is set.
        for (int which = 0; which < 3; ++which) {
            RunOptions o;
            o.headless = true;
            o.throwawayStore = true;
            if (which == 0) o.levelFile = c.file;
            if (which == 1) o.replay = c.file;
            if (which == 2) o.script = c.file;
            GameManager::resetToInitialValues();
            std::ostringstream out, e;
            EXPECT_EQ(runHeadless(o, out, e), kExitBadArguments) << which;
            const std::string said = e.str();
            EXPECT_NE(said.find(c.file), std::string::npos) << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

// Run as root, the test makes a second user, who plants a link at FILE.part in a shared
// folder and a log of made-up progress in a runtime folder of theirs; neither reaches the
// player's save, and the game makes nothing in the other user's folder.
TEST(NamedFiles, FilesPlantedByAnotherUserReachNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a second user";
    // The process number keeps test programs running side by side apart, and the remainder keeps
    // the name short: process 1234567 gives mlplant34567.
    const std::string user = "mlplant" + std::to_string(getpid() % 100000);
    if (std::system(("useradd -M -r -s /usr/sbin/nologin " + user + " >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "useradd is not available here";
    // Built only once useradd has succeeded, so a skipped test deletes no account. Its destructor
    // also runs when a later ASSERT returns early, and after removeShared's, so the files go
    // before their owner does.
    struct Cleanup {
        std::string user;
        ~Cleanup() { (void)std::system(("userdel " + user + " >/dev/null 2>&1").c_str()); }
    } cleanup{user};
    const passwd* pw = getpwnam(user.c_str());
    ASSERT_NE(pw, nullptr);
    // getpwnam returns storage that a later lookup may overwrite, so both numbers are copied out
    // at once.
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;

    test::ScratchDir tmp;
    const std::string profile = profileWithABestRun(tmp);
    const std::string db = profile + "/progress.db";
    const std::string saved = test::readBytes(db);
    // A shared sticky folder, as /tmp is, and a runtime folder that belongs to the other user.
    const fs::path shared = fs::temp_directory_path() / ("mainline-shared-" + std::to_string(getpid()));
    fs::create_directory(shared);
    // The mode is set separately because the umask would take bits away at creation. The leading 1
    // is the sticky bit, which stops ordinary users removing or renaming each other's files.
    chmod(shared.c_str(), 01777);
    struct Remove {
        fs::path p;
        ~Remove() { fs::remove_all(p); }
    } removeShared{shared};
    const fs::path foreignRuntime = shared / "runtime";
    test::ForkedChild planter([&](const auto&) {
        // The group goes first, since after setuid the process no longer has the right to change
        // it. Only the child gives up root; the parent still needs it for userdel.
        if (setgid(gid) != 0 || setuid(uid) != 0) _exit(5);
        fs::create_directory(foreignRuntime);
        chmod(foreignRuntime.c_str(), 0777);
        // Making a link needs no access to its target, so the second user can point at a save they
        // may not read.
        fs::create_symlink(db, shared / "run.mlrun.part");
        test::writeBytes((foreignRuntime / "mainline-pending-progress.log").string(), "TOTAL_XP int 999999\n");
        // _exit runs no destructors, so the child leaves the account, the shared folder and the
        // scratch folder to the parent.
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(planter.wait()) && WEXITSTATUS(planter.wait()) == 0) << "the second user could not plant";

    const std::string out = (shared / "run.mlrun").string();
    std::string err;
    // The export runs as root, so file permissions would not stop a write through the link; it has
    // to succeed and still leave the save alone.
    EXPECT_EQ(tool(exportTo(profile, out, false), nullptr, &err), 0) << err;
    EXPECT_EQ(test::readBytes(db), saved) << "the export went through the planted link";

    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // The text is copied before setenv, which may invalidate the pointer from getenv; afterwards
    // old serves just to tell whether the variable was set.
    const std::string was = old ? old : "";
    setenv("XDG_RUNTIME_DIR", foreignRuntime.c_str(), 1);
    RunOptions o;
    o.headless = true;
    o.profile = profile;
    o.scene = "HomeScene";
    o.seconds = 0.5;
    o.now = "2026-12-21T09:30:00";
    GameManager::resetToInitialValues();
    std::ostringstream gameOut, gameErr;
    // The exit code is left unchecked, as what counts here is the save and the folder afterwards.
    runHeadless(o, gameOut, gameErr);
    if (old)
        setenv("XDG_RUNTIME_DIR", was.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    std::ostringstream listed, listErr;
    runTool({"settings", "get", "TOTAL_XP", "--profile", profile}, listed, listErr);
    // The tool prints the value with a newline, so the comparison includes one.
    EXPECT_NE(listed.str(), "999999\n");
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(foreignRuntime)) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "mainline-pending-progress.log");
    }
    // The one file is the planted log, so the game has neither removed it nor added to the folder.
    EXPECT_EQ(files, 1u) << "the game made files in another user's folder";
}

}  // namespace
}  // namespace ml

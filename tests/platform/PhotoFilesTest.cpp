// Pictures written into a folder: never over a file or through a link that is there already,
// never into a folder anyone may write to; and the desk that hands them to the device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/NamedOutputFile.h"
#include "platform/Runtime.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Folder {
    fs::path dir;
    Folder() {
        char tmpl[] = "/tmp/mainline-photos-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Folder() { fs::remove_all(dir); }
};

TEST(PhotoFiles, ANewNameEachTimeAndNothingThereIsTouched) {
    Folder f;
    std::ofstream(f.dir / "victim") << "keep me";
    fs::create_symlink(f.dir / "victim", f.dir / "shot-2.png");  // planted under the second name
    std::string error;
    const std::string first = NamedOutputFile::writeNew(f.dir, "shot", ".png", "one", error);
    const std::string second = NamedOutputFile::writeNew(f.dir, "shot", ".png", "two", error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(first, (f.dir / "shot.png").string());
    EXPECT_EQ(second, (f.dir / "shot-3.png").string()) << "the link's name is taken, not followed";
    EXPECT_EQ(slurp(first), "one");
    EXPECT_EQ(slurp(second), "two");
    EXPECT_EQ(slurp(f.dir / "victim"), "keep me");
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(f.dir)) files += e.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0u) << "no temporary file is left behind";
}

TEST(PhotoFiles, RefusesAFolderAnyoneMayWriteToAndWhatIsNoFolder) {
    Folder f;
    chmod(f.dir.c_str(), 0777);
    std::string error;
    EXPECT_EQ(NamedOutputFile::writeNew(f.dir, "shot", ".png", "x", error), "");
    EXPECT_EQ(error, "is writable by everyone");
    chmod(f.dir.c_str(), 0700);
    std::ofstream(f.dir / "file") << "x";
    for (const fs::path& p : {f.dir / "file", f.dir / "missing"}) {
        error.clear();
        EXPECT_EQ(NamedOutputFile::writeNew(p, "shot", ".png", "x", error), "") << p;
        EXPECT_EQ(error, "is not a folder") << p;
    }
}

// The desk keeps the latest picture for sharing and has the device save only what was asked.
TEST(PhotoFiles, TheDeskSavesWhatWasAskedAndSharesTheLatestWithTheText) {
    test::TestRuntime t;
    PhotoDesk& desk = t->photos();
    desk.share("", "no picture yet");
    desk.request({false});
    ASSERT_TRUE(desk.pending());
    desk.developed("PNG1", *desk.take());
    EXPECT_FALSE(desk.pending());
    desk.request({true});
    desk.developed("PNG2", *desk.take());
    desk.share("", "with a picture");
    std::vector<std::string> calls;
    for (const std::string& line : t.events) {
        const auto e = EventLog::Json::parse(line);
        if (e["event"] == "device")
            calls.push_back(e["call"].get<std::string>() + ":" + e.value("text", "") + ":" +
                            std::to_string(e.value("bytes", 0)));
    }
    EXPECT_EQ(calls,
              (std::vector<std::string>{"shareText:no picture yet:0", "savePhoto::4", "savePhoto:with a picture:4"}));
    EXPECT_EQ(desk.latest(), "PNG2");
}

}  // namespace
}  // namespace ml

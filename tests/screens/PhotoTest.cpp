// Photo mode in a real window: from the pause panel, turned by a drag, two pictures taken
// (the Enter key and the shutter key) land in --photo-dir as whole PNG files of the window's
// size, each under a name of its own, and they show the view without the HUD.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/StbImage.h"

namespace ml {
namespace {

namespace fs = std::filesystem;

int runShell(const std::string& cmd) {
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PhotoMode, PicturesTakenInAWindowArePngFilesOfTheViewAlone) {
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x) GTEST_SKIP() << "no display";
    const fs::path dir = fs::path(MAINLINE_BINARY_DIR) / "screens" / "photo";
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures");
    const std::string program = std::string(MAINLINE_BINARY_DIR) + "/app/mainline";
    const std::string profile = (dir / "profile").string();
    ASSERT_EQ(runShell(program + " settings set First_Time_Tutorial int 100 --profile " + profile + " >/dev/null 2>&1"),
              0);
    std::ofstream(dir / "script.txt") << "5.0 tap pauseBtn\n"
                                         "5.3 tap photoBtn\n"
                                         "5.6 key enter down\n5.7 key enter up\n"
                                         "6.0 drag @900,400 @500,380\n"
                                         "6.3 tap photoShutterBtn\n"
                                         "6.6 app quit\n";
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string cmd = "ASAN_OPTIONS='" + (asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0' " +
                            program + " --level 0 --profile " + profile +
                            " --now 2026-12-21T09:30:00 --seed 1 --size 640x360 --fps 30 --seconds 30 --script " +
                            (dir / "script.txt").string() + " --photo-dir " + (dir / "pictures").string() + " >" +
                            (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    ASSERT_EQ(runShell(cmd), 0) << cmd;

    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(dir / "pictures")) shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 2u) << "one file per picture, none over another";
    std::sort(shots.begin(), shots.end());
    std::vector<std::vector<unsigned char>> px;
    for (const fs::path& p : shots) {
        EXPECT_EQ(p.extension(), ".png");
        EXPECT_EQ(p.filename().string().rfind("mainline-", 0), 0u) << p;
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(p.c_str(), &w, &h, &n, 3);
        ASSERT_TRUE(data) << p << " is not a whole PNG";
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 360);
        px.emplace_back(data, data + static_cast<std::size_t>(w) * h * 3);
        stbi_image_free(data);
        // The pause panel dims the whole view and the HUD's cards sit in its top corners: in the
        // picture the top-left corner is open sky, far brighter than a dimmed one.
        double luma = 0;
        for (int y = 4; y < 40; ++y)
            for (int x2 = 4; x2 < 120; ++x2) {
                const unsigned char* c = &px.back()[(static_cast<std::size_t>(y) * w + x2) * 3];
                luma += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
            }
        EXPECT_GT(luma / (36 * 116), 120) << p << ": the top-left corner is dark, as under a panel";
    }
    // The drag turned the camera between the two.
    std::size_t differ = 0;
    for (std::size_t i = 0; i < px[0].size(); i += 3)
        if (std::abs(px[0][i] - px[1][i]) + std::abs(px[0][i + 1] - px[1][i + 1]) > 40) ++differ;
    EXPECT_GT(differ, px[0].size() / 3 / 10) << "the second picture shows the train from elsewhere";
    std::ifstream out(dir / "out.txt");
    const std::string said((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("mainline: photo: " + shots[0].string()), std::string::npos) << said;
}

// A folder the player names must be one of their own, there already: refused before anything runs.
TEST(PhotoMode, APhotoFolderThatIsMissingOrSharedIsRefused) {
    const std::string program = std::string(MAINLINE_BINARY_DIR) + "/app/mainline";
    const fs::path dir = fs::path(MAINLINE_BINARY_DIR) / "screens" / "photo-dirs";
    fs::remove_all(dir);
    fs::create_directories(dir / "shared");
    fs::permissions(dir / "shared", fs::perms::all);
    std::ofstream(dir / "file") << "x";
    const std::pair<fs::path, const char*> cases[] = {{dir / "missing", "is not a folder that exists"},
                                                      {dir / "file", "is not a folder that exists"},
                                                      {dir / "shared", "is writable by everyone"}};
    for (const auto& [folder, why] : cases) {
        const std::string err = (dir / "err.txt").string();
        EXPECT_EQ(runShell(program + " --photo-dir " + folder.string() + " >/dev/null 2>" + err), 2) << folder;
        std::ifstream in(err);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(said.find(why), std::string::npos) << said;
    }
    EXPECT_FALSE(fs::exists(dir / "missing")) << "none is made";
}

}  // namespace
}  // namespace ml

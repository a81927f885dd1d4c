#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ml {
namespace {

// Without a display the program plays its demo journey headless; the demo drives in a
// throw-away store and never touches the player's saved progress.
TEST(Demo, WithoutADisplayThePlayersSaveIsLeftAlone) {
    std::string program = std::string(MAINLINE_BINARY_DIR) + "/app/mainline";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "build the target mainline first";
    auto home = std::filesystem::temp_directory_path() / ("mainline-demo-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME='" + home.string() + "' '" + program +
                      "' > '" + (home / "out.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // the demo journey is completed
    EXPECT_FALSE(std::filesystem::exists(home / ".local/share/mainline/progress.db"));
    std::filesystem::remove_all(home);
}

// A level file over the limits is refused before anything is built from it, with exit 2
// and the limit named, as `levels check` refuses it.
TEST(Demo, ALevelFileOverTheLimitsIsRefused) {
    std::string program = std::string(MAINLINE_BINARY_DIR) + "/app/mainline";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "build the target mainline first";
    auto out = std::filesystem::temp_directory_path() / ("mainline-huge-" + std::to_string(::getpid()) + ".txt");
    std::string file = std::string(MAINLINE_SOURCE_DIR) + "/tests/levels/huge.json";
    for (std::string args : {" --headless --level-file " + file, " levels check " + file}) {
        int status = std::system(("'" + program + "'" + args + " > '" + out.string() + "' 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("over the limit of 100000 m for one line"), std::string::npos) << args << ": " << text;
    }
    std::filesystem::remove(out);
}

}  // namespace
}  // namespace ml

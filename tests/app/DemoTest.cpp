#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

}  // namespace
}  // namespace ml

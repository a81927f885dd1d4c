#include "app/Tools.h"

#include <cstdlib>

#include "app/HeadlessRunner.h"

namespace ml {

int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    err << "mainline: " << args[0] << " is not built yet\n";
    return kExitBadArguments;
}

int runDesktop(const RunOptions& options, std::ostream& out, std::ostream& err) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        out << "mainline: no display found; playing the demo headless instead\n";
        RunOptions demo = options;
        demo.headless = true;
        return runHeadless(demo, out, err);
    }
    err << "mainline: the window front end is not built yet; use --headless\n";
    return kExitBadArguments;
}

}  // namespace ml

#pragma once
// Writes a file at a path a person named (an exported run, a screenshot, a
// picture): into a fresh temporary file made beside the target (mkstemp, so
// O_CREAT|O_EXCL, never through a link someone planted), then renamed over it,
// so that the target is whole or as it was. An existing target is kept unless
// `force`; a target that is not a regular file, or that is one of `guarded` (the
// profile's own files, compared by device and inode), is refused even with it.
#include <string>
#include <vector>

namespace ml {

class NamedOutputFile {
public:
    struct Options {
        bool force = false;
        std::vector<std::string> guarded;
    };
    // False with `error` set to the reason (without the path).
    static bool write(const std::string& path, const std::string& bytes, const Options& options, std::string& error);
    // The error before anything is written (the same checks as write()), or empty.
    static std::string check(const std::string& path, const Options& options);
    // A new file in `folder` named `stem` + `ext`, or `stem`-2 + `ext` and so on while those
    // exist: made whole beside it (mkstemp), then linked under its name, which fails rather
    // than replace anything (no link is followed). Returns the path, or empty with `error`.
    static std::string writeNew(const std::string& folder, const std::string& stem, const std::string& ext,
                                const std::string& bytes, std::string& error);
};

}  // namespace ml

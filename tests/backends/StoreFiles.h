/*
 * Gives each store test a folder of its own that disappears with the object, and lets it read,
 * write or query the files there without going through the store under test.
 */
#pragma once
// A scratch folder per test and small file helpers for the store tests.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ml::test {

struct ScratchDir {
    std::filesystem::path dir;
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mainline-store-XXXXXX").string();
        // mkdtemp writes the final name into its argument, so it needs a writable buffer that ends
        // in NUL.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        dir = mkdtemp(buf.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        // A folder left without permissions could not be emptied, so they are restored first. The
        // error_code forms keep the destructor from throwing.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
    std::string file(const std::string& name = "progress.db") const { return (dir / name).string(); }
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file with a plain connection; returns the first column of the last row.
inline std::string sqlOn(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        // The callback runs once per row and overwrites the result, so the last row wins. No row
        // leaves "", and an SQL NULL becomes the text NULL.
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int n, char** values, char**) {
                if (n > 0) *static_cast<std::string*>(out) = values[0] ? values[0] : "NULL";
                return 0;
            },
            &result, nullptr);
    } else {
        result = "cannot open";
    }
    sqlite3_close(db);
    return result;
}

}  // namespace ml::test

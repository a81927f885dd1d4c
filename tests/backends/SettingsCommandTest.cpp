/*
 * Runs the settings command in process, with string streams in place of the console, and checks
 * its exit code, its output and what the store holds afterwards. Most cases sit in a table of
 * argument lists run against a freshly seeded memory store. Separate tests cover the escaping of
 * listed strings, float parsing under a decimal-comma locale, and values that must still be in a
 * SQLite file once it is reopened.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <sstream>

#include "app/SettingsCommand.h"
#include "backends/StoreFiles.h"
#include "backends/sqlite/SqliteStore.h"

namespace ml {
namespace {

// What a caller of the command could observe: exit code, normal output and error output, kept
// apart so that a message on the wrong stream shows.
struct Outcome {
    int code;
    std::string out, err;
};

Outcome run(SettingsStore& store, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = runSettingsCommand(args, store, out, err);
    return {code, out.str(), err.str()};
}

// The keys go in unsorted, while the expected listings are in key order, so the list cases also
// prove the sorting. There is a value of each type: int, float and string.
void seed(SettingsStore& s) {
    s.setInt("TOTAL_XP", 1500);
    s.setFloat("TRAIN_1_SPEED_SLOT", 2.0f);
    s.setString("EXIT_TIME", "12/21/2026 09:30:00");
    s.setInt("FIRST_TIME_VALUES", 100);
}

// One table row. The last three fields have defaults, so rows that check no stored value simply
// stop after `err`.
struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;  // exact
    std::string err;  // a part of the one error line; empty: no error output
    // What the store holds afterwards for the key named in a set (empty: not checked).
    std::string key = {}, type = {}, value = {};
};

TEST(SettingsCommand, ArgumentTable) {
    // Refusals exit with 2 and name the offending argument. The int rows sit on both sides of the
    // range: 2147483647 is stored, 2147483648 is refused. The float row 0.1 reads back as
    // 0.100000001 because nine digits are needed to tell neighbouring floats apart, while 7 stays
    // plain 7.
    const Case cases[] = {
        {{"settings", "list"},
         0,
         "EXIT_TIME\tstring\t12/21/2026 09:30:00\nFIRST_TIME_VALUES\tint\t100\nTOTAL_XP\tint\t1500\n"
         "TRAIN_1_SPEED_SLOT\tfloat\t2\n",
         ""},
        {{"list"},
         0,
         "EXIT_TIME\tstring\t12/21/2026 09:30:00\nFIRST_TIME_VALUES\tint\t100\nTOTAL_XP\tint\t1500\n"
         "TRAIN_1_SPEED_SLOT\tfloat\t2\n",
         ""},
        {{"settings", "list", "extra"}, 2, "", "'extra'"},
        {{"settings", "get", "TOTAL_XP"}, 0, "1500\n", ""},
        {{"settings", "get", "EXIT_TIME"}, 0, "12/21/2026 09:30:00\n", ""},
        {{"settings", "get", "TRAIN_1_SPEED_SLOT"}, 0, "2\n", ""},
        {{"settings", "get", "total_xp"}, 2, "", "no key 'total_xp'"},
        {{"settings", "get"}, 2, "", "KEY is missing"},
        {{"settings", "get", "A", "B"}, 2, "", "'B'"},
        {{"settings", "set", "TOTAL_XP", "int", "2500"}, 0, "", "", "TOTAL_XP", "int", "2500"},
        {{"settings", "set", "N", "int", "-2147483648"}, 0, "", "", "N", "int", "-2147483648"},
        {{"settings", "set", "N", "int", "2147483647"}, 0, "", "", "N", "int", "2147483647"},
        {{"settings", "set", "N", "int", "2147483648"}, 2, "", "VALUE '2147483648'", "N", "", ""},
        {{"settings", "set", "N", "int", "12x"}, 2, "", "VALUE '12x'"},
        {{"settings", "set", "N", "int", ""}, 2, "", "VALUE ''"},
        {{"settings", "set", "N", "int", " 5"}, 2, "", "VALUE ' 5'"},
        {{"settings", "set", "N", "int", "1.5"}, 2, "", "VALUE '1.5'"},
        {{"settings", "set", "N", "int", "0x10"}, 2, "", "VALUE '0x10'"},
        {{"settings", "set", "TOTAL_XP", "float", "2.5"}, 0, "", "", "TOTAL_XP", "float", "2.5"},
        {{"settings", "set", "F", "float", "-1e3"}, 0, "", "", "F", "float", "-1000"},
        {{"settings", "set", "F", "float", "0.1"}, 0, "", "", "F", "float", "0.100000001"},
        {{"settings", "set", "F", "float", "7"}, 0, "", "", "F", "float", "7"},
        {{"settings", "set", "F", "float", "inf"}, 2, "", "VALUE 'inf'"},
        {{"settings", "set", "F", "float", "nan"}, 2, "", "VALUE 'nan'"},
        {{"settings", "set", "F", "float", "1e39"}, 2, "", "VALUE '1e39'"},
        {{"settings", "set", "F", "float", "2,5"}, 2, "", "VALUE '2,5'"},
        {{"settings", "set", "F", "float", "2.5 "}, 2, "", "VALUE '2.5 '"},
        {{"settings", "set", "F", "float", ""}, 2, "", "VALUE ''"},
        {{"settings", "set", "EXIT_TIME", "string", "01/02/2027 10:00:00"},
         0,
         "",
         "",
         "EXIT_TIME",
         "string",
         "01/02/2027 10:00:00"},
        {{"settings", "set", "S", "string", ""}, 0, "", "", "S", "string", ""},
        {{"settings", "set", "", "int", "1"}, 2, "", "KEY is empty"},
        {{"settings", "set", "TOTAL_XP", "bool", "1"}, 2, "", "TYPE 'bool'", "TOTAL_XP", "int", "1500"},
        {{"settings", "set", "TOTAL_XP", "Int", "1"}, 2, "", "TYPE 'Int'"},
        {{"settings", "set", "TOTAL_XP", "int"}, 2, "", "VALUE is missing"},
        {{"settings", "set", "TOTAL_XP"}, 2, "", "TYPE is missing"},
        {{"settings", "set"}, 2, "", "KEY is missing"},
        {{"settings", "set", "K", "string", "a", "b"}, 2, "", "'b'"},
        {{"settings"}, 2, "", "command is missing"},
        {{}, 2, "", "command is missing"},
        {{"settings", "remove", "TOTAL_XP"}, 2, "", "unknown command 'remove'"},
    };
    for (const auto& c : cases) {
        // Brackets around each argument make empty ones and stray spaces visible in a failure, for
        // example [set][N][int][ 5].
        std::string joined;
        for (const auto& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        // A new store for each row, so no set in one row can influence the next.
        MemoryStore store;
        seed(store);
        const auto before = store.entries();
        Outcome r = run(store, c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, c.out);
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
            // The first newline must also be the last character, which rules out both a second
            // line and an unfinished one.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
        if (c.code != 0) {
            EXPECT_EQ(store.entries(), before) << "a refused command changed the store";
        }
        // A key with an empty type means the key must be absent, as after the refused 2147483648
        // for N. With both empty, the row makes no claim about a stored value.
        if (!c.key.empty() || !c.type.empty()) {
            const StoredValue* v = store.find(c.key);
            if (c.type.empty()) {
                EXPECT_EQ(v, nullptr);
            } else {
                // Stops here on a missing key, since the next lines dereference the pointer.
                ASSERT_NE(v, nullptr);
                EXPECT_EQ(v->typeName(), c.type);
                EXPECT_EQ(v->text(), c.value);
            }
        }
    }
}

TEST(SettingsCommand, ListKeepsEveryKeyOnOneLine) {
    MemoryStore store;
    store.setString("MSG", "a\tb\nc\\d");
    store.setInt("B", 2);
    store.setInt("A", 1);
    Outcome r = run(store, {"settings", "list"});
    // A tab, newline or backslash inside a value is written as an escape, because tabs separate
    // the columns and newlines the rows. The get below prints the same value raw.
    EXPECT_EQ(r.out, "A\tint\t1\nB\tint\t2\nMSG\tstring\ta\\tb\\nc\\\\d\n");
    EXPECT_EQ(run(store, {"settings", "get", "MSG"}).out, "a\tb\nc\\d\n");
}

// A decimal-comma locale must not change how a float argument reads. Without an
// installed one, build one into a scratch folder (glibc reads LOCPATH on each setlocale).
TEST(SettingsCommand, FloatReadsTheSameInAnyLocale) {
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string behind the returned pointer.
    const std::string saved = before ? before : "C";
    test::ScratchDir tmp;
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        const std::string made = tmp.file("de_DE.UTF-8");
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
        // Skipping returns from the test at once. The failed setlocale above left the locale as it
        // was, so nothing needs restoring.
        if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no decimal-comma locale, and localedef cannot make one";
        setenv("LOCPATH", tmp.dir.c_str(), 1);
        const bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        // Dropped as soon as the locale is loaded, so later locale lookups in this process do not
        // search the scratch folder.
        unsetenv("LOCPATH");
        if (!ok) GTEST_SKIP() << "the locale made by localedef does not load";
    }
    // Without a comma as decimal point in force, the checks below would pass without proving
    // anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    MemoryStore store;
    // Also uses the short form without the leading "settings" word, which the table accepts for
    // list.
    Outcome r = run(store, {"set", "F", "float", "2.5"});
    Outcome comma = run(store, {"set", "G", "float", "2,5"});
    // The locale belongs to the whole process, so it is put back before the results are judged and
    // before other tests run.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(store.getFloat("F"), 2.5f);
    EXPECT_EQ(comma.code, 2);
}

// The command against a real file: what it sets is there for the next run.
TEST(SettingsCommand, SetReachesTheFile) {
    test::ScratchDir tmp;
    {
        // The inner scope closes this store before the file is opened again, so the listing below
        // comes from disk and not from this object's memory.
        SqliteStore store(tmp.file());
        seed(store);
        EXPECT_EQ(run(store, {"settings", "set", "TOTAL_XP", "int", "99999"}).code, 0);
        EXPECT_EQ(run(store, {"settings", "set", "TRAIN_1_SPEED_SLOT", "float", "6"}).code, 0);
    }
    SqliteStore reopened(tmp.file());
    Outcome r = run(reopened, {"settings", "list"});
    EXPECT_EQ(r.out,
              "EXIT_TIME\tstring\t12/21/2026 09:30:00\nFIRST_TIME_VALUES\tint\t100\nTOTAL_XP\tint\t99999\n"
              "TRAIN_1_SPEED_SLOT\tfloat\t6\n");
}

}  // namespace
}  // namespace ml

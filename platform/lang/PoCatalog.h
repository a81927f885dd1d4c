#pragma once
// The messages of one language, as a gettext PO file gives them: msgid -> msgstr. Only what the
// game's files use is read: comments, flags, msgctxt-free entries, "..." continuation lines and
// the escapes \n \t \" \\. An entry with an empty msgstr counts as untranslated (absent).
#include <map>
#include <string>
#include <vector>

namespace ml {

class PoCatalog {
public:
    struct Entry {
        std::string msgid, msgstr;
        std::vector<std::string> flags;  // from "#, a, b"
        int line = 0;                    // of its msgid
    };

    // Reads PO text; faults ("LINE: what is wrong") go to `errors`, and the entries read so far stay.
    static PoCatalog parse(const std::string& text, std::vector<std::string>* errors = nullptr);
    // Reads a file; an absent or unreadable file (or one over 4 MB) gives an empty catalogue.
    static PoCatalog load(const std::string& path, std::vector<std::string>* errors = nullptr);

    // The translation of `msgid`, or null where there is none.
    const std::string* find(const std::string& msgid) const;
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return map_.empty(); }

private:
    std::vector<Entry> entries_;  // the header (msgid "") included
    std::map<std::string, std::string> map_;
};

}  // namespace ml

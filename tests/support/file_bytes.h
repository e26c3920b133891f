// What a folder holds, entry by entry, to tell that a run left every file
// as it was: each regular file by its bytes, each symbolic link by its
// target (not followed), each folder by its entries.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace kesta::test {

// The entries under `root`, by their paths relative to it.
inline std::map<std::string, std::string> folder_bytes(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(e.path(), root).string();
        if (e.is_symlink())
            entries[name] = "link to " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            entries[name] = read_file(e.path().string());
        else
            entries[name] = "folder";
    }
    return entries;
}

// The entries of `before` that `after` no longer holds as they were, and
// the entries of `after` that are new and not among `may_add`, one line
// each ("" when there are none).
inline std::string changed_entries(const std::map<std::string, std::string>& before,
                                   const std::map<std::string, std::string>& after,
                                   const std::vector<std::string>& may_add = {}) {
    std::string changed;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end())
            changed += "removed: " + name + "\n";
        else if (now->second != bytes)
            changed += "changed: " + name + "\n";
    }
    for (const auto& [name, bytes] : after) {
        if (before.count(name) != 0) continue;
        bool allowed = false;
        for (const std::string& m : may_add) allowed = allowed || m == name;
        if (!allowed) changed += "new: " + name + "\n";
    }
    return changed;
}

}  // namespace kesta::test

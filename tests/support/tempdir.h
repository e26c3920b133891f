// A scratch directory for one test, made the current directory while the
// test runs (the engine reads "Names.dat" from the current directory).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <stdexcept>
#include <system_error>
#include <stdlib.h>

namespace kesta::test {

class TempDir {
public:
    TempDir() {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "kesta-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
        old_ = fs::current_path();
        fs::current_path(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_, old_;
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

}  // namespace kesta::test

// A scratch directory for one test, made the current directory while the
// test runs (the engine reads "Names.dat" from the current directory).
#pragma once

#include <cstdint>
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

// A file of `bytes` zero bytes that takes no room on the disk (a sparse
// file): one endless line without a line end.
inline bool write_sparse(const std::string& path, std::uintmax_t bytes) {
    { std::ofstream out(path, std::ios::binary); }
    std::error_code ec;
    std::filesystem::resize_file(path, bytes, ec);
    return !ec;
}

inline constexpr std::uintmax_t TWO_GB = std::uintmax_t{2} << 30;

}  // namespace kesta::test

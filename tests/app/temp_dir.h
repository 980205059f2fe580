// A scratch directory that a test works in (made, entered, and removed afterwards).
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/qvtest-XXXXXX";
        path_ = mkdtemp(pattern);
        char cwd[4096];
        oldCwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
        if (chdir(path_.c_str()) != 0) std::abort();
    }
    ~TempDir() {
        if (chdir(oldCwd_.c_str()) != 0) std::abort();
        std::string command = "rm -rf '" + path_ + "'";
        if (std::system(command.c_str()) != 0) std::perror("rm");
    }
    const std::string& path() const { return path_; }

    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
    std::string oldCwd_;
};

// UTF-16LE bytes with the FF FE mark for a UTF-8 text.
std::string utf16File(const std::string& utf8);

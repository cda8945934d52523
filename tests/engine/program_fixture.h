// The real korvane program run in a scratch folder: what it prints for a
// given standard input, the files it leaves and its exit status.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct RunResult {
    std::string output;
    int status;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("korvane-e2e-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void write_ini(const std::string& text) const { write_file("korvane.ini", text); }
    void write_file(const char* name, const std::string& text) const {
        std::ofstream(folder / name) << text;
    }

    // Runs korvane in the folder with `input` on standard input (a file, so
    // the engine sees no terminal), bounded to two minutes.
    RunResult run(const std::string& input) const {
        write_file("input.txt", input);
        std::string command =
            "cd '" + folder.string() + "' && timeout 120 '" KORVANE_PATH "' < input.txt 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        int status = pclose(pipe);
        return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }

    std::string read_file(const char* name) const {
        std::ifstream file(folder / name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path folder;
};

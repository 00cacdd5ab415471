// The real program as a child process with an environment of the test's choosing; killed and
// reaped when the object goes, if it is still running.
#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

#include "common/WaitFor.h"

extern char** environ;

class ProgramProcess {
public:
    // Starts program with the arguments, in workingFolder (empty: the test's own), with this
    // process's environment where the given NAME=value pairs replace or add variables.
    ProgramProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment,
                   const std::string& workingFolder = {}) {
        std::vector<std::string> variables = environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            const std::string name = text.substr(0, text.find('=') + 1);
            bool replaced = false;
            for (const std::string& given : environment)
                replaced = replaced || given.rfind(name, 0) == 0;
            if (!replaced) variables.push_back(text);
        }
        std::vector<char*> envp;
        for (std::string& text : variables) envp.push_back(text.data());
        envp.push_back(nullptr);

        std::vector<std::string> words = {program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!workingFolder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ProgramProcess() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running() const { return started() && !ended_; }

    // Waits for the child to end; its wait status, or -1 when it still runs at the deadline.
    int waitForExit(std::chrono::milliseconds deadline) {
        if (!started()) return -1;
        if (!ended_)
            ended_ = WaitFor([&] { return ::waitpid(pid_, &status_, WNOHANG) == pid_; }, deadline);
        return ended_ ? status_ : -1;
    }
    // True when it ended at once with exit code 0.
    bool endedCleanly(std::chrono::milliseconds deadline) {
        const int status = waitForExit(deadline);
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    bool signal(int number) const { return running() && ::kill(pid_, number) == 0; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

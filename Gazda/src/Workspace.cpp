#include "Workspace.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "ControlWorkspace.hpp"

extern char** environ;

namespace {

struct Adrese {
    std::mutex lacat;
    std::vector<std::string> deschise;
};

Adrese& A() {
    static Adrese a;
    return a;
}

// Collects a child so that it leaves no zombie; the caller does not wait for it.
void Culege(pid_t copil) {
    try {
        std::thread([copil] {
            int stare = 0;
            while (waitpid(copil, &stare, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child stays a zombie until the process ends; nothing worse.
    }
}

}  // namespace

bool NSWorkspace_openURL(const std::string& url) {
    {
        std::lock_guard<std::mutex> g(A().lacat);
        A().deschise.push_back(url);
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argumente[] = {program.data(), argument.data(), nullptr};
    pid_t copil = 0;
    if (posix_spawnp(&copil, program.c_str(), nullptr, nullptr, argumente, environ) != 0) return false;
    Culege(copil);
    return true;
}

namespace gazda::control {

std::vector<std::string> AdreseDeschise() {
    std::lock_guard<std::mutex> g(A().lacat);
    return A().deschise;
}

void UitaAdreseleDeschise() {
    std::lock_guard<std::mutex> g(A().lacat);
    A().deschise.clear();
}

}  // namespace gazda::control

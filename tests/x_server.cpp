/*
 * Starts the tests' child programs with posix_spawnp, each reading from /dev/null and writing
 * stdout and stderr to files, and reaps or kills them. environmentWith builds the environment they
 * get. Process owns one child and its files: waitUntil polls waitpid and keeps the status, so the
 * destructor kills only a child not yet reaped. XServer starts Xvfb, reads its display number from
 * a pipe, and runs X clients on that display through Process.
 */
#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

extern char** environ;

using std::chrono::milliseconds;


std::vector<std::string> environmentWith(const std::map<std::string, std::string>& added) {
  std::vector<std::string> result;
  std::string asan_options = "detect_leaks=0";
  // Each entry is "NAME=value". An inherited ASAN_OPTIONS is kept with detect_leaks=0 appended, so
  // "halt_on_error=1" becomes "halt_on_error=1:detect_leaks=0". Names in added are skipped here
  // and pushed at the end, so each appears once with its new value.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (name == "ASAN_OPTIONS")
      asan_options = text.substr(name.size() + 1) + ":" + asan_options;
    else if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER" &&
             name != "XDG_RUNTIME_DIR" && added.count(name) == 0)
      result.push_back(text);
  }
  result.push_back("ASAN_OPTIONS=" + asan_options);
  for (const auto& variable : added) result.push_back(variable.first + "=" + variable.second);
  return result;
}

std::string readFile(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "r")) {
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    std::fclose(file);
  }
  return text;
}

namespace {

std::string temporaryPath() {
  char name[] = "/tmp/vantorel-process-XXXXXX";
  // mkstemp creates the file under a unique name. Closing it leaves an empty file, which has to
  // exist because the opens in the constructor pass no O_CREAT.
  close(mkstemp(name));
  return name;
}

}  // namespace

Process::Process(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& outTo)
    : pid(-1), outPath(outTo.empty() ? temporaryPath() : outTo), errPath(temporaryPath()) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Without O_CREAT this open fails unless outPath already exists: a temporary file, or an outTo
  // such as a terminal.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment)
    envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  // If the spawn fails, pid stays -1. waitUntil then returns empty at once, and the destructor
  // sends no signal.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
  if (pid > 0 && !status) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // Only temporary files are removed, so a given outTo such as a terminal is left alone.
  if (outPath.rfind("/tmp/", 0) == 0) unlink(outPath.c_str());
  unlink(errPath.c_str());
}

std::optional<int> Process::waitUntil(SteadyClock::time_point deadline) {
  while (!status && pid > 0) {
    int wait_status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs. The stored status stops later calls
    // and the destructor from waiting on or killing the child again.
    if (waitpid(pid, &wait_status, WNOHANG) == pid) {
      status = wait_status;
      break;
    }
    if (SteadyClock::now() >= deadline) break;
    std::this_thread::sleep_for(milliseconds(1));
  }
  return status;
}

XServer::XServer(const std::string& screen) {
  int ready[2];
  if (pipe(ready) != 0) return;
  // Only the read end is close-on-exec, so Xvfb inherits the write end that -displayfd names.
  fcntl(ready[0], F_SETFD, FD_CLOEXEC);
  // -noreset: Xvfb starts itself afresh whenever its last client leaves, and a client
  // that comes in the middle of that (a window manager, the game after a probe) hangs or
  // fails.
  server = std::make_unique<Process>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                               screen, "-nolisten", "tcp", "-noreset"},
      environmentWith({}));
  // The parent drops its write end so that read gets end of file if Xvfb exits. poll allows 20 s
  // for each byte, and display stays empty if no number arrives.
  close(ready[1]);
  pollfd wait_for{ready[0], POLLIN, 0};
  std::string number;
  char c;
  while (poll(&wait_for, 1, 20000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (!number.empty()) display = ":" + number;
}

std::string XServer::client(const std::vector<std::string>& arguments, milliseconds limit) const {
  Process process(arguments, environmentWith({{"DISPLAY", display}}));
  // If the client is still running at the limit, the Process destructor kills it. Its output so
  // far is returned.
  process.waitUntil(SteadyClock::now() + limit);
  return process.out();
}

Exit timeExit(Process& process, milliseconds limit) {
  const SteadyClock::time_point start = SteadyClock::now();
  Exit result;
  result.status = process.waitUntil(start + limit);
  result.after = std::chrono::duration_cast<milliseconds>(SteadyClock::now() - start);
  return result;
}

std::string describe(const std::optional<int>& status) {
  if (!status) return "still running";
  if (WIFSIGNALED(*status)) return std::string("killed by ") + strsignal(WTERMSIG(*status));
  return "exit " + std::to_string(WEXITSTATUS(*status));
}

std::string waitForWindow(const XServer& x) {
  std::string id = x.client({"xdotool", "search", "--sync", "--onlyvisible", "--name",
                             "^Vantorel$"},
                            milliseconds(20000));
  // Only the first id is kept, so "123\n456\n" gives "123".
  return id.substr(0, id.find('\n'));
}


/*
 * Starts the built program as a child process with an adjusted copy of this process's environment
 * and waits for it to end. One pipe takes both stdout and stderr, so the text keeps the order in
 * which it was written. The pipe is read to its end before the child's status is collected, and
 * the result then holds either an exit status or a signal.
 */
#include "tests/app/ProgramRun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

extern char** environ;

namespace testing_support {

int ProgramResult::LinesWith(const std::string& text) const {
  std::istringstream in(output);
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

ProgramResult RunCitygame(const std::vector<std::string>& args, const ProgramEnvironment& env) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    std::string name = entry.substr(0, entry.find('='));
    bool drop = false;
    // Names about to be set are dropped here too, so no name appears twice; one listed in both
    // unset and set ends up set.
    for (const auto& u : env.unset) drop = drop || u == name;
    for (const auto& s : env.set) drop = drop || s.first == name;
    if (!drop) environment.push_back(entry);
  }
  for (const auto& [name, value] : env.set) environment.push_back(name + "=" + value);

  std::vector<std::string> argv{CITYGAME_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argp, envp;
  // These pointers refer into argv and environment, which must not change until the spawn is done.
  for (auto& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  ProgramResult result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this copy of the write end stays open, read would never report the end of the output.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    result.output = std::string("cannot start citygame: ") + std::strerror(spawned);
    return result;
  }
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    result.output.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  // Waiting before reading could hang: a child that fills the pipe blocks until someone reads.
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace testing_support

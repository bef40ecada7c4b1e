// Child processes of the tests. A child forked beside other threads may make only calls that are
// safe in a signal handler until it execs: a lock that another thread held at the fork (the
// memory allocator's, say) is never released in the child, which then waits for ever. So a child
// that runs the program's code is either forked while the test process has no other thread
// (ForkAlone), or it is a fresh process: this test program run again on the current test alone
// (PassesInFreshProcess), whose test body finds its part by Role(). Every wait for a child ends
// within a time limit, the child killed there.
#pragma once
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace testchild {

// The threads of this process.
inline int ThreadCount() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return -1;
  int count = 0;
  while (const dirent* entry = ::readdir(tasks)) count += entry->d_name[0] != '.';
  ::closedir(tasks);
  return count;
}

// Waits up to seconds for this process to have no thread but the calling one (the thread that
// closes a replaced file ends by itself once the file is closed); false when others remain.
inline bool WaitUntilAlone(unsigned seconds = 30) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (ThreadCount() != 1) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ::usleep(200);
  }
  return true;
}

// Waits up to seconds for the child to end, killing it there; its wait status (a child killed
// at the limit shows as ended by SIGKILL), or -1 when it cannot be waited for.
inline int WaitFor(pid_t child, unsigned seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  useconds_t pause = 50;
  int status = 0;
  for (;;) {
    const pid_t got = ::waitpid(child, &status, WNOHANG);
    if (got == child) return status;
    if (got < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) break;
    ::usleep(pause);
    pause = std::min<useconds_t>(pause * 2, 10000);
  }
  std::fprintf(stderr, "child %ld still ran after %u s: killed\n", long(child), seconds);
  ::kill(child, SIGKILL);
  return ::waitpid(child, &status, 0) == child ? status : -1;
}

// Runs child() in a forked child once this process has no other thread, and waits up to seconds
// for it; child() ends the child itself (with _exit). The child's wait status, or -1 when no
// child was made (the failure is reported to the test).
template <class Child>
int ForkAlone(Child child, unsigned seconds) {
  if (!WaitUntilAlone()) {
    ADD_FAILURE() << "the test process still had " << ThreadCount() << " threads: a child forked beside them may hang";
    return -1;
  }
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    child();
    ::_exit(127);
  }
  return WaitFor(pid, seconds);
}

// The id of a process that has ended: a short-lived program run and waited for (-1 when it could
// not be run). The system may give the id to a new process later, but not within a test.
inline pid_t EndedProcessId() {
  char program[] = "true";
  char* argv[] = {program, nullptr};
  pid_t pid = -1;
  if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return -1;
  const int status = WaitFor(pid, 30);
  return status != -1 && WIFEXITED(status) ? pid : -1;
}

// The exit codes of a fresh child's part: the test program's own are 0 and 1, so a child that
// never reached its part (its filter matched nothing, or its set-up failed) passes for neither.
constexpr int kPassed = 70, kFailed = 71;
inline constexpr char kRoleVariable[] = "KAV_TEST_CHILD";
inline constexpr char kParamPrefix[] = "KAV_TEST_CHILD_";

// The part this process was started to run by PassesInFreshProcess; "" in the test process.
inline std::string Role() {
  const char* role = std::getenv(kRoleVariable);
  return role ? role : "";
}

// A value the test process handed to its child (its temporary folder, say, which a fresh
// process would otherwise make anew).
inline std::string Param(const std::string& name) {
  const char* value = std::getenv((kParamPrefix + name).c_str());
  return value ? value : "";
}

// Ends a fresh child with the outcome of its part.
[[noreturn]] inline void Exit(bool passed) {
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(passed ? kPassed : kFailed);
}

// Runs the current test again in a fresh process of this program, with role and params in its
// environment, and waits up to seconds for it: true when its part called Exit(true). A sharded
// run's variables are left out, so that the child runs its one test whatever its shard. The
// variables of environment (its language, say) replace the test process's own.
inline bool PassesInFreshProcess(const std::string& role, const std::map<std::string, std::string>& params,
                                 unsigned seconds, const std::map<std::string, std::string>& environment = {}) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!test) return false;
  std::vector<char> exe(4096);
  const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return false;
  exe[size_t(n)] = '\0';
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "GTEST_TOTAL_SHARDS" || name == "GTEST_SHARD_INDEX" || entry.rfind(kRoleVariable, 0) == 0 ||
        environment.count(name))
      continue;
    env.push_back(entry);
  }
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  env.push_back(std::string(kRoleVariable) + "=" + role);
  for (const auto& [name, value] : params) env.push_back(kParamPrefix + name + "=" + value);
  std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::vector<char*> argv{exe.data(), filter.data(), nullptr}, envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // Everything the child needs is made above: between fork and exec it only execs.
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  const int status = WaitFor(pid, seconds);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == kPassed;
}

}  // namespace testchild

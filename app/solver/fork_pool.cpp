/*
 * Runs pieces of work in forked children and collects one string from each. Start forks a child
 * with a pipe of its own; WaitForOne reads all the pipes until one child is finished and files its
 * answer under its key; Finish repeats that until none is left and hands the answers over. ForkMap
 * wraps the three for work numbered from 0.
 */
#include "app/solver/fork_pool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace solver {

namespace {

// One write may take only part of the text, so it goes on from where the last one stopped. An
// interrupted write is repeated; other errors end the sending.
void WriteAll(int fd, const std::string& s) {
  size_t off = 0;
  while (off < s.size()) {
    ssize_t n = ::write(fd, s.data() + off, s.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    off += static_cast<size_t>(n);
  }
}

}  // namespace

ForkPool::ForkPool(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}

ForkPool::~ForkPool() {
  while (!running_.empty()) WaitForOne();
}

void ForkPool::Start(int key, const std::function<std::string()>& work) {
  while (static_cast<int>(running_.size()) >= jobs_) WaitForOne();
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  // What this process has buffered must not be written twice.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  }
  if (pid == 0) {
    ::close(fds[0]);
    // The fork also copied the parent's read ends of the other children's pipes, which this child
    // has no use for.
    for (const Child& c : running_) ::close(c.fd);
    std::string answer;
    int code = 0;
    try {
      // The first letter tells the parent how to read the rest: "o" before a result, "e" before an
      // exception's text. An empty result is still sent as "o", and so differs from no answer.
      answer = "o" + work();
    } catch (const std::exception& e) {
      answer = std::string("e") + e.what();
      code = 1;
    } catch (...) {
      answer = "e(unknown exception)";
      code = 1;
    }
    WriteAll(fds[1], answer);
    ::close(fds[1]);
    std::fflush(stdout);
    std::fflush(stderr);
    // No destructors, no atexit handlers: they belong to the parent's copy of the world.
    ::_exit(code);
  }
  ::close(fds[1]);
  // The parent holds no write end any more, so its read reports the end once the child has closed
  // its own.
  running_.push_back(Child{pid, fds[0], key, {}});
}

void ForkPool::WaitForOne() {
  // Reads every running child's pipe until one of them closes it, so that no child blocks on a
  // full pipe while another is waited for.
  for (;;) {
    std::vector<pollfd> polls;
    // polls[i] must stay the entry of running_[i]; this holds because the function returns right
    // after it erases a child.
    for (const Child& c : running_) polls.push_back(pollfd{c.fd, POLLIN, 0});
    int n = ::poll(polls.data(), polls.size(), -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    for (size_t i = 0; i < polls.size(); ++i) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = running_[i];
      char buf[65536];
      ssize_t got = ::read(c.fd, buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) {
        // A long answer arrives in pieces, so it is gathered here until the pipe ends.
        c.text.append(buf, static_cast<size_t>(got));
        continue;
      }
      // End of the answer: the child is done.
      ::close(c.fd);
      int status = 0;
      while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
      }
      ForkAnswer a;
      // A result counts only with a normal exit of code 0. An "e" answer is taken whatever the
      // exit code, as it already says what went wrong.
      if (!c.text.empty() && c.text[0] == 'o' && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        a.ok = true;
        a.text = c.text.substr(1);
      } else if (!c.text.empty() && c.text[0] == 'e') {
        a.text = c.text.substr(1);
      } else if (WIFSIGNALED(status)) {
        a.text = "the worker process was killed by signal " + std::to_string(WTERMSIG(status));
      } else {
        a.text = "the worker process ended without an answer (exit " + std::to_string(WEXITSTATUS(status)) + ")";
      }
      // A second child with the same key replaces the first one's answer.
      done_[c.key] = std::move(a);
      running_.erase(running_.begin() + static_cast<long>(i));
      return;
    }
  }
}

std::map<int, ForkAnswer> ForkPool::Finish() {
  while (!running_.empty()) WaitForOne();
  std::map<int, ForkAnswer> out;
  // The swap empties done_, so the pool can be used again with the same keys.
  out.swap(done_);
  return out;
}

std::vector<ForkAnswer> ForkMap(int jobs, int n, const std::function<std::string(int)>& work) {
  ForkPool pool(jobs);
  for (int i = 0; i < n; ++i) pool.Start(i, [&, i] { return work(i); });
  auto answers = pool.Finish();
  std::vector<ForkAnswer> out(static_cast<size_t>(n));
  // The keys are the indexes 0 to n-1 given to Start, so each has its place in out.
  for (auto& [k, a] : answers) out[static_cast<size_t>(k)] = std::move(a);
  return out;
}

}  // namespace solver

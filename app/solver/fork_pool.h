// ForkPool: work done in child processes forked from this one, at most `jobs` at a time. A child
// starts from an exact copy of this process (a level's run at the frame it has reached included:
// the copy-on-write snapshot the solver restarts from), does its work, sends back one string
// through a pipe and exits. Answers are kept by key, so the caller merges them in a fixed order
// whatever order the children finished in.
//
// Native only (fork); the web build leaves app/solver/ out.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace solver {

struct ForkAnswer {
  bool ok = false;    // the child ran its work to the end and answered
  std::string text;   // the answer, or what went wrong
};

class ForkPool {
 public:
  explicit ForkPool(int jobs);
  ~ForkPool();  // waits for every child still running
  ForkPool(const ForkPool&) = delete;
  ForkPool& operator=(const ForkPool&) = delete;

  // Forks a child that runs work() and answers with what it returns (an exception's text is the
  // answer of a failed child). Waits for a free place first.
  void Start(int key, const std::function<std::string()>& work);
  // Waits for every child started so far; the answers of all of them, by key.
  std::map<int, ForkAnswer> Finish();

  int Jobs() const { return jobs_; }

 private:
  struct Child {
    int pid = -1;
    int fd = -1;
    int key = 0;
    std::string text;
  };
  void WaitForOne();

  int jobs_;
  std::vector<Child> running_;
  std::map<int, ForkAnswer> done_;
};

// work(i) for i in [0, n), in children of a pool of `jobs`; the answers in index order.
std::vector<ForkAnswer> ForkMap(int jobs, int n, const std::function<std::string(int)>& work);

}  // namespace solver

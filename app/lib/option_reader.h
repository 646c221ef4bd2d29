// Walks a command line of options, each "--name value" or "--name=value": the loop that the
// game's and the solver's parsers share, with the check of a whole-number value.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace app {

class OptionReader {
 public:
  explicit OptionReader(const std::vector<std::string>& args) : args_(args) {}

  // Moves on to the next option; false after the last one.
  bool Next();
  // The option without its "=value" part, and the argument as it was given.
  const std::string& Name() const { return name_; }
  const std::string& Given() const { return args_[index_]; }
  // The option's value: what follows its '=', else the next argument. UsageError when there is none.
  std::string Value();
  // A flag takes no value: UsageError when it was given one with '='.
  void NoValue() const;

 private:
  const std::vector<std::string>& args_;
  size_t index_ = 0;  // the current option
  size_t next_ = 0;   // the argument after it and its value
  std::string name_, inlineValue_;
  bool hasInlineValue_ = false;
};

// v as a whole number from min to max; otherwise a UsageError that names the option.
long long WholeNumber(const std::string& option, const std::string& v, long long min, long long max);

}  // namespace app

/*
 * Splits arguments into option names and values as the caller's loop asks for them: Next, then
 * Name, then either Value or NoValue.
 */
#include "app/lib/option_reader.h"

#include <cerrno>
#include <cstdlib>

#include "app/lib/app_options.h"

namespace app {

bool OptionReader::Next() {
  if (next_ >= args_.size()) return false;
  index_ = next_++;
  name_ = args_[index_];
  inlineValue_.clear();
  hasInlineValue_ = false;
  // Splits at the first '=' only, so --input=a=b gives the value a=b. Arguments without the
  // leading dashes stay whole.
  if (auto eq = name_.find('='); name_.rfind("--", 0) == 0 && eq != std::string::npos) {
    inlineValue_ = name_.substr(eq + 1);
    name_.resize(eq);
    hasInlineValue_ = true;
  }
  return true;
}

// Without an inline value each call consumes an argument, so call it once per option. The next
// argument is taken even if it begins with dashes.
std::string OptionReader::Value() {
  if (hasInlineValue_) return inlineValue_;
  if (next_ >= args_.size()) throw UsageError(name_ + " needs a value");
  return args_[next_++];
}

void OptionReader::NoValue() const {
  if (hasInlineValue_) throw UsageError(name_ + " takes no value");
}

long long WholeNumber(const std::string& option, const std::string& v, long long min, long long max) {
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  long long n = std::strtoll(v.c_str(), &end, 10);
  // Out of range, strtoll gives its extreme value, which could pass as a valid one.
  if (v.empty() || *end != '\0' || errno == ERANGE || n < min || n > max)
    throw UsageError(option + " expects a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", got \"" + v + "\"");
  return n;
}

}  // namespace app

// The command-line walk shared by the game's and the solver's parsers: both spellings of a value,
// flags, and the errors that name the option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/option_reader.h"

namespace {

// Reads args: each option whose name starts with "--v" takes a value, others are flags.
// "name=value" per option, or the error's text.
std::string Walk(const std::vector<std::string>& args) {
  std::string out;
  try {
    for (app::OptionReader r(args); r.Next();) {
      if (r.Name().rfind("--v", 0) == 0) {
        out += r.Name() + "=" + r.Value() + " ";
      } else {
        r.NoValue();
        out += r.Name() + "(" + r.Given() + ") ";
      }
    }
  } catch (const app::UsageError& e) {
    out += std::string("error: ") + e.what();
  }
  return out;
}

TEST(OptionReader, ReadsBothSpellingsOfAValueAndNamesTheOptionInItsErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string read;
  };
  const Case cases[] = {
      {{}, ""},
      {{"--va", "1", "--vb=2"}, "--va=1 --vb=2 "},
      {{"--va=", "--flag"}, "--va= --flag(--flag) "},  // an empty value is a value
      {{"--va", "--vb=3"}, "--va=--vb=3 "},            // the next argument, whatever it is
      {{"--va=x=y"}, "--va=x=y "},                     // only the first '=' splits
      {{"-v=1"}, "-v=1(-v=1) "},                       // one dash: no value part
      {{"--flag", "--va"}, "--flag(--flag) error: --va needs a value"},
      {{"--flag=on"}, "error: --flag takes no value"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    EXPECT_EQ(Walk(c.args), c.read) << joined;
  }
}

TEST(OptionReader, AWholeNumberIsCheckedAgainstItsRangeAndTheTypesLimits) {
  EXPECT_EQ(app::WholeNumber("--n", "0", 0, 10), 0);
  EXPECT_EQ(app::WholeNumber("--n", "10", 0, 10), 10);
  EXPECT_EQ(app::WholeNumber("--n", "-3", -5, 10), -3);
  for (const char* bad : {"", "11", "-1", "3x", "1.5", "99999999999999999999"}) {
    try {
      app::WholeNumber("--n", bad, 0, 10);
      ADD_FAILURE() << "\"" << bad << "\" passed";
    } catch (const app::UsageError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("--n expects a whole number from 0 to 10, got \"") + bad + "\"");
    }
  }
}

}  // namespace

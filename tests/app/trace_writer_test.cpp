// The trace writer writes each line as text into a kept buffer; the bytes must be those of the
// line built as JSON objects (what the golden run and the testers' tools read), whatever a frame
// holds: log lines with quotes, control characters and bytes that are not UTF-8, events, and
// published values of every kind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/trace_writer.h"
#include "tests/support/test_engine.h"

namespace {

// Feeds hand-made frame contents to the trace writer and to a reference that goes through JSON,
// then compares the two byte by byte. Each case is put into the engine's frame record after a
// one-frame step, and both lines are made from that record before the next step. The cases are
// built again for the comparison, so Cases() must give the same order on each call.
struct Case {
  const char* what;
  std::vector<std::string> log;
  std::vector<int> loads;
  std::vector<engine::FiredEvent> events;
  nlohmann::json extras;
};

std::vector<Case> Cases() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  nlohmann::json numbers = nlohmann::json::object();
  numbers["ints"] = {0, -1, 7, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
  numbers["unsigned"] = std::numeric_limits<std::uint64_t>::max();
  // 0.1f is widened to the double 0.10000000149011612, so its text differs from that of 0.1;
  // 5e-324 is the smallest positive double.
  numbers["floats"] = {0.0, -0.0, 1.0, -2.5, 0.1f, 1e-5, 1.5e-7, 1e20, 123456789012345678.0, 3.4028235e38f, 5e-324};
  // JSON has no number for these; the library writes null.
  numbers["odd"] = {nan, inf, -inf};
  nlohmann::json nested = nlohmann::json::object();
  nested["player"] = {{"position", {1.5f, -0.25f, 3.0f}}, {"attached", true}, {"dead", false}, {"none", nullptr}};
  nested["deep"] = {{"a", {{"b", nlohmann::json::array({nlohmann::json::array(), nlohmann::json::object()})}}}};
  nlohmann::json strings = nlohmann::json::object();
  strings["plain"] = "hello";
  strings["quoted \"key\""] = "a \"b\" \\ c\n\t\x01\x7f";
  strings["utf8"] = "caf\xc3\xa9 \xe2\x82\xac";
  // 0xff and 0xfe occur nowhere in UTF-8, and the closing 0xc3 starts a two-byte character that is
  // cut short.
  strings["broken"] = std::string("bad \xff\xfe byte \xc3");
  nlohmann::json own = nlohmann::json::object();
  own["frame"] = "published over the frame number";
  own["zz"] = 1;
  return {
      {"an empty frame", {}, {}, {}, nlohmann::json::object()},
      {"log lines of every kind",
       {"plain", "with \"quotes\" and \\", "new\nline\r\ttab\b\f", std::string("nul \0 inside", 12), "\x1f\x7f",
        "caf\xc3\xa9", std::string("not utf-8 \xff\xc0\xaf end")},
       {},
       {},
       nlohmann::json::object()},
      {"loads and events",
       {},
       {3, -1, 12},
       {{"Level/Character/Body", "PMFlipper", "OnJump"}, {"Gate \"A\"", "Trigger", "on\xff"}},
       nlohmann::json::object()},
      {"numbers", {}, {}, {}, numbers},
      {"nested values", {}, {}, {}, nested},
      {"strings and keys", {}, {}, {}, strings},
      {"a published key named like one of the line's own", {"x"}, {1}, {}, own},
  };
}

TEST(TraceWriter, WritesEachLineAsTheJsonLineWouldBe) {
  hwtest::TestEngine e;
  e.LoadSceneText(R"({"objects": [{"name": "Ground"}]})", 4);
  hwtest::TempDir dir;
  const std::string path = dir.path() + "/trace.jsonl";
  std::string expected;
  {
    app::TraceWriter writer(path);
    for (const Case& c : Cases()) {
      e.Frames(1);
      engine::FrameRecord& r = e->frameRecord();
      r.log = c.log;
      r.loads = c.loads;
      for (const auto& ev : c.events) r.AddEvent() = ev;
      for (const auto& [k, v] : c.extras.items()) r.Reuse(k) = v;
      const std::string line = app::TraceWriter::LineThroughJson(*e);
      expected += line + "\n";
      writer.WriteFrame(*e);
      SCOPED_TRACE(c.what);
      // Two equal but malformed lines would pass the comparison below, so the reference itself is
      // checked to be JSON.
      EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
    writer.Finish();
  }
  const std::string written = dir.Read("trace.jsonl");
  // Stops on a size difference, which keeps the offsets taken from expected within written.
  ASSERT_EQ(written.size(), expected.size());
  size_t start = 0;
  for (const Case& c : Cases()) {
    // Newlines inside strings are escaped, so the first raw one ends the line: 40 characters from
    // start 0 give end 41, the next start.
    const size_t end = expected.find('\n', start) + 1;
    EXPECT_EQ(written.substr(start, end - start), expected.substr(start, end - start)) << c.what;
    start = end;
  }
}

}  // namespace

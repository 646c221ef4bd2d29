/*
 * Turns timed lines of text into input events and checks what a frame then sees of them. FeedUntil
 * hands an InputState the events due by a given time, and BeginFrame makes them visible to the key
 * and pointer queries, so the tests feed first, begin the frame next and ask last. Presses sent
 * straight to the state wait for BeginFrame in the same way. Malformed text is refused with an
 * error that names the source and the line.
 */
#include <gtest/gtest.h>

#include "engine/input/input_timeline.h"

using namespace engine;

namespace {

TEST(InputTimeline, ParsesEventsAndFeedsThemByRealTime) {
  auto t = InputTimeline::Parse("# a hop\n0.5 down space\n0.5 move 10 20\n1.0 up space  # release\n\n1.2 down pointer\n",
                                "hop.txt");
  // Comments, whole-line or trailing, and the blank line produce no events.
  ASSERT_EQ(t.Events().size(), 4u);
  InputState in;
  t.FeedUntil(0.4, in);
  in.BeginFrame();
  EXPECT_FALSE(in.GetKey(KeyCode::Space));
  // The bound is inclusive: both events stamped 0.5 arrive, in the same frame.
  t.FeedUntil(0.5, in);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown(KeyCode::Space));
  EXPECT_EQ(in.MousePosition(), (Vector3{10, 20, 0}));
  // Nothing new was fed, so the key is still held but its press is over: GetKeyDown lasts a single
  // frame.
  in.BeginFrame();
  EXPECT_TRUE(in.GetKey(KeyCode::Space));
  EXPECT_FALSE(in.GetKeyDown(KeyCode::Space));
  // Passes 1.0 and 1.2 in one go, so the release and the pointer press land in the same frame.
  t.FeedUntil(2.0, in);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyUp(KeyCode::Space));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
}

TEST(InputTimeline, APressAndReleaseInOneFrameBothShow) {
  InputState in;
  in.PointerDown();
  in.PointerUp();
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
}

TEST(InputTimeline, BadLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Lines count from 1. Equal times are fine, as the two events at 0.5 above show; only an earlier
  // one is refused.
  for (Case c : {Case{"0.1 down space\nabc down space\n", "t.txt:2: expected a time"},
                 Case{"0.1 jump space\n", "t.txt:1: expected \"down\", \"up\" or \"move\""},
                 Case{"0.1 down warp\n", "t.txt:1: unknown key \"warp\""},
                 Case{"1 down space\n0.5 up space\n", "t.txt:2: times must not go backwards"},
                 Case{"0.1 move 3\n", "t.txt:1: expected \"<seconds> move <x> <y>\""}}) {
    try {
      InputTimeline::Parse(c.text, "t.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputTimelineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace

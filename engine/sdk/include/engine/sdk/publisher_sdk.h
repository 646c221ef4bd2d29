// PublisherSdk: the publisher's advertising, analytics and consent SDK, reduced to what the game
// needs: one setup call. This build links no vendor code and opens no connection; setting up only
// records that it happened (a trace entry, no log line), so that runs and tests can see it.
#pragma once

namespace engine {

class PublisherSdk {
 public:
  // Safe to call any number of times; each call is recorded.
  static void Setup();
  // Setup calls made in the running engine so far.
  static int SetupCount();
};

}  // namespace engine

/*
 * Forwards the component's start to the publisher SDK's setup call.
 */
#include "game/tarnix.h"

#include "engine/sdk/publisher_sdk.h"

void tarnix::Start() { engine::PublisherSdk::Setup(); }

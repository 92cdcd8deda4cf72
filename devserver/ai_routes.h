#pragma once

#include <memory>

namespace vesk::dev {

class DevServer;
struct AiStore;

// The AI calls: conversations (list, history pages, new, delete), reactions, models, and the
// "chat/" answer streamed word by word in "data:" events. Every call needs a bearer token.
//
// A prompt whose first word names a variant gets that answer instead, for trying the client's
// failure paths by hand: "stand-in:error" (503 with a "detail"), "stand-in:text-error" (502
// with a plain-text body), "stand-in:error-event" (an {"error": ...} event after a few words),
// "stand-in:cut" (the body ends without "done"), "stand-in:broken" (a line that is not JSON)
// and "stand-in:long" (a very long answer).
void addAiRoutes(DevServer &server, std::shared_ptr<AiStore> store);

} // namespace vesk::dev

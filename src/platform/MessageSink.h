#pragma once
// The process-wide message sink: where core code shows a message to the user (the window sets a modal box,
// the command-line program standard error). The core never includes a window toolkit.
#include <functional>
#include <string>

namespace ocelar {

using MessageSink = std::function<void(const std::string& message)>;

// Replaces the sink; an empty function restores the default, which writes the message and a line feed to
// stderr.
void SetMessageSink(MessageSink sink);

// Shows one message through the current sink.
void ShowMessage(const std::string& message);

// Sets a sink for the life of the guard and puts the previous one back (for tests and nested uses).
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(MessageSink sink);
  ~ScopedMessageSink();
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  MessageSink previous_;
};

}  // namespace ocelar

/*
 * Holds one process-wide function that receives messages, and falls back to stderr while it is
 * empty.
 */
#include "platform/MessageSink.h"

#include <iostream>
#include <utility>

namespace ocelar {
namespace {

MessageSink& CurrentSink() {
  static MessageSink sink;
  return sink;
}

}  // namespace

void SetMessageSink(MessageSink sink) { CurrentSink() = std::move(sink); }

void ShowMessage(const std::string& message) {
  if (const MessageSink& sink = CurrentSink()) {
    sink(message);
  } else {
    std::cerr << message << '\n';
  }
}

ScopedMessageSink::ScopedMessageSink(MessageSink sink) : previous_(std::move(CurrentSink())) {
  CurrentSink() = std::move(sink);
}

// Guards must end in reverse order of creation, since each restores what it found.
ScopedMessageSink::~ScopedMessageSink() { CurrentSink() = std::move(previous_); }

}  // namespace ocelar

#pragma once

#include <stdexcept>
#include <string>

namespace siege::engine {

// A template that cannot be built: bad JSON, an unknown component type, a
// missing or wrong field. what() reads "FILE:POINTER: message", the pointer
// being the JSON pointer of the offending value ("" for the whole file).
class TemplateError : public std::runtime_error {
 public:
  TemplateError(std::string file, std::string pointer, std::string message)
      : std::runtime_error(file + ":" + pointer + ": " + message),
        file_(std::move(file)),
        pointer_(std::move(pointer)),
        message_(std::move(message)) {}

  const std::string& File() const { return file_; }
  const std::string& Pointer() const { return pointer_; }
  const std::string& Message() const { return message_; }

  // The same error seen from an enclosing value: file set, pointer prefixed.
  TemplateError Within(const std::string& file, const std::string& prefix) const {
    return TemplateError(file_.empty() ? file : file_, prefix + pointer_, message_);
  }

 private:
  std::string file_;
  std::string pointer_;
  std::string message_;
};

}  // namespace siege::engine

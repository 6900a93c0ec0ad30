#pragma once

#include <chrono>
#include <string>

namespace siege::hub {

// What came back from one GET. An HTTP error status is an answer like any
// other; networkError covers everything where no answer was read.
struct HttpAnswer {
  bool networkError = false;
  std::string errorText;
  long status = 0;
  std::string body;
};

// A blocking HTTP GET (libcurl), for a worker thread. Redirects are not
// followed, only http and https are spoken, and a body above maxBodyBytes
// ends the transfer as an error.
HttpAnswer HttpGet(const std::string& url, std::chrono::milliseconds timeout,
                   size_t maxBodyBytes = 64 * 1024);

// Percent-encoding of a query value: everything but A-Z a-z 0-9 - . _ ~.
std::string UrlEncode(const std::string& value);

}  // namespace siege::hub

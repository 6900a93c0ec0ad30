/*
 * Makes one blocking GET on a curl handle of its own and reports either a status with a body or an
 * error text. The body gathers in a Sink through the write callback and moves to the answer only
 * after the whole transfer succeeded, so a failed one leaves no partial body.
 */
#include "hub/analytics/HttpGet.h"

#include <curl/curl.h>

#include <mutex>

namespace siege::hub {

namespace {

struct Sink {
  std::string body;
  size_t limit = 0;
};

size_t Append(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  // A body of exactly the limit still passes. With a limit of 65536 and 60000 bytes held, a piece
  // of 6000 is refused.
  if (sink->body.size() + n > sink->limit) return 0;  // makes curl stop with a write error
  sink->body.append(data, n);
  return n;
}

void GlobalInit() {
  static std::once_flag once;
  // curl's global setup has to come before the first handle; call_once makes other threads wait
  // until it is finished.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpAnswer HttpGet(const std::string& url, std::chrono::milliseconds timeout, size_t maxBodyBytes) {
  GlobalInit();
  HttpAnswer answer;
  CURL* curl = curl_easy_init();
  if (!curl) {
    answer.networkError = true;
    answer.errorText = "cannot start an HTTP request";
    return answer;
  }
  Sink sink{{}, maxBodyBytes};
  // Curl writes its message here during the transfer, so the buffer must live as long as the
  // handle. It starts empty so that the check below can tell whether a message came.
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  // Keeps curl from using signals for timeouts, which do not suit a worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // This limit covers the whole transfer, connecting included; 0 would turn it off.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  const CURLcode code = curl_easy_perform(curl);
  if (code != CURLE_OK) {
    answer.networkError = true;
    answer.errorText = error[0] ? error : curl_easy_strerror(code);
  } else {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = std::move(sink.body);
  }
  curl_easy_cleanup(curl);
  return answer;
}

std::string UrlEncode(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes above 127 index the hex digits correctly: the UTF-8 bytes C3 A9 become
  // "%C3%A9".
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace siege::hub

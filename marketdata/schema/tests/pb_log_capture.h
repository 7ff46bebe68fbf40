#pragma once
// Records what the protobuf runtime logs while it lives (one at a time).

#include <google/protobuf/stubs/logging.h>

#include <string>
#include <vector>

namespace quorin::testing {

class PbLogCapture {
 public:
    PbLogCapture() { previous_ = google::protobuf::SetLogHandler(&PbLogCapture::record); }
    ~PbLogCapture()
    {
        google::protobuf::SetLogHandler(previous_);
        lines().clear();
    }
    PbLogCapture(const PbLogCapture&) = delete;
    PbLogCapture& operator=(const PbLogCapture&) = delete;

    bool contains(const std::string& part) const
    {
        for (const auto& line : lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    size_t size() const { return lines().size(); }

 private:
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> all;
        return all;
    }
    static void record(google::protobuf::LogLevel, const char*, int, const std::string& message)
    {
        lines().push_back(message);
    }
    google::protobuf::LogHandler* previous_ = nullptr;
};

}  // namespace quorin::testing

#pragma once
// Appends one JSON object per line: {"time":"2026-12-25T04:10:00.000Z","event":"Employ","fields":{"1":5}}.
// The file is bounded: when a line would take it past maxBytes it is renamed to "<name>.1"
// (replacing an older one) and a new file begins, so at most about twice maxBytes stay on disk.
#include <cstdint>
#include <filesystem>

#include "engine/analytics/Analytics.h"

namespace engine {

class JsonLinesSink : public AnalyticsSink {
public:
    static constexpr uintmax_t kDefaultMaxBytes = 1024 * 1024;

    explicit JsonLinesSink(std::filesystem::path file, uintmax_t maxBytes = kDefaultMaxBytes);
    void Record(int64_t utcMs, std::string_view event, const std::vector<AnalyticsField>& fields) override;

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path rotatedFile() const;

    // The line Record writes, without its newline.
    static std::string Line(int64_t utcMs, std::string_view event, const std::vector<AnalyticsField>& fields);

private:
    std::filesystem::path file_;
    uintmax_t maxBytes_;
};

}  // namespace engine

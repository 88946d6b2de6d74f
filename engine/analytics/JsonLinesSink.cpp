/*
 * Formats each event as a line of JSON and appends it to a file, moving a full file aside first.
 * The file is opened anew for every record, so no handle is held between events, and failures to
 * rotate or write are thrown to the caller.
 */
#include "engine/analytics/JsonLinesSink.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/time/Clock.h"

namespace engine {

JsonLinesSink::JsonLinesSink(std::filesystem::path file, uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

std::filesystem::path JsonLinesSink::rotatedFile() const {
    std::filesystem::path rotated = file_;
    // += adds to the name itself, without a path separator: analytics.jsonl becomes
    // analytics.jsonl.1.
    rotated += ".1";
    return rotated;
}

std::string JsonLinesSink::Line(int64_t utcMs, std::string_view event, const std::vector<AnalyticsField>& fields) {
    const DateTime t = Clock::ToDateTime(utcMs);
    char time[40];
    std::snprintf(time, sizeof time, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    nlohmann::ordered_json line;
    line["time"] = time;
    line["event"] = std::string(event);
    // Starts as an object so that an event without fields writes {} rather than null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const AnalyticsField& field : fields)
        std::visit([&](const auto& value) { values[field.name] = value; }, field.value);
    line["fields"] = std::move(values);
    // Texts that are not valid UTF-8 are replaced rather than failing the whole event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesSink::Record(int64_t utcMs, std::string_view event, const std::vector<AnalyticsField>& fields) {
    const std::string line = Line(utcMs, event, fields) + "\n";
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file_, ec);
    // A missing file sets ec and skips rotation. A line longer than the limit still goes into an
    // empty file. With maxBytes 100 and 90 bytes on disk, a 10-byte line fits and an 11-byte one
    // rotates.
    if (!ec && size > 0 && size + line.size() > maxBytes_) {
        std::filesystem::rename(file_, rotatedFile(), ec);
        if (ec) throw std::runtime_error("cannot rotate " + file_.string() + ": " + ec.message());
    }
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line;
    // Flushed before the check so that an error in the buffered write shows in the stream's state.
    out.flush();
    if (!out) throw std::runtime_error("cannot append to " + file_.string());
}

}  // namespace engine

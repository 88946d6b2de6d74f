#pragma once
// The economy report of one or more runs: report.json (the runs as recorded) and report.html, one
// page with its plots drawn as inline SVG, readable without a network.
#include <filesystem>
#include <string>

#include "engine/content/FieldJson.h"

namespace autoplay {

// `runs` is a JSON array of run reports (Simulation's SimResult::report).
std::string ReportHtml(const engine::Json& runs);
// Writes dir/report.json and dir/report.html, creating dir; throws std::runtime_error naming the
// file that cannot be written.
void WriteReport(const std::filesystem::path& dir, const engine::Json& runs);

}  // namespace autoplay

// Public streams of the common .NET writer, read from the shared folder when it is present (they
// are other projects' test data and stay outside this repository).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TestBytes.h"
#include "engine/nrbf/Json.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

namespace {

using namespace persistence_test;
namespace nrbf = engine::nrbf;

const std::filesystem::path kVectors = "/work/shared/nrbf-vectors.json";

TEST(NrbfVectors, ReadEveryVectorAndWriteRoundTripsBackByteForByte) {
    if (!std::filesystem::exists(kVectors)) GTEST_SKIP() << kVectors << " is not present";
    std::ifstream in(kVectors);
    const auto vectors = nlohmann::json::parse(in).at("vectors");
    ASSERT_FALSE(vectors.empty());
    for (const auto& vector : vectors) {
        SCOPED_TRACE(vector.at("name").get<std::string>());
        const Bytes bytes = FromBase64(vector.at("base64").get<std::string>());
        const nrbf::Document doc = nrbf::Read(bytes);

        const auto& expect = vector.at("expect");
        nrbf::JsonOptions options;
        options.collapseLists = !(expect.is_object() && expect.contains("_items"));
        EXPECT_EQ(nrbf::ToJson(doc, doc.rootId, options), expect);

        if (vector.value("roundtrip", false)) {
            EXPECT_EQ(ToHex(nrbf::Writer().Write(doc)), ToHex(bytes));
        }
    }
}

}  // namespace

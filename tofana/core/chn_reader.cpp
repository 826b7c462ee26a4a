#include "chn_reader.h"

#include "number_text.h"

#include <array>
#include <fstream>

using namespace desktop;

namespace tofana {

static std::int32_t littleEndian32(const unsigned char* p) {
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return static_cast<std::int32_t>(v);
}

ChnRecord decodeChnHeader(const unsigned char* bytes) {
    ChnRecord r;
    r.fileType = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
    r.startSeconds.assign(reinterpret_cast<const char*>(bytes + 6), 2);
    r.realTime = littleEndian32(bytes + 8);
    r.liveTime = littleEndian32(bytes + 12);
    r.startDateTime.assign(reinterpret_cast<const char*>(bytes + 16), 12);
    return r;
}

int chnChannelCount(const unsigned char* header) {
    return header[30] | header[31] << 8;
}

std::variant<ChnRecord, std::string> readChnRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "Cannot open " + path;
    std::array<unsigned char, CHN_HEADER_BYTES> header{};
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    auto got = static_cast<std::size_t>(in.gcount());
    if (got < CHN_HEADER_BYTES)
        return path + ": only " + std::to_string(got) + " bytes; a CHN spectrum needs a header of 32";
    ChnRecord record = decodeChnHeader(header.data());
    if (record.fileType != CHN_FILE_TYPE)
        return chnRecordProblem(record, path);
    const int channels = chnChannelCount(header.data());
    if (channels < CHN_MIN_CHANNELS || channels > CHN_MAX_CHANNELS)
        return path + ": the header gives " + std::to_string(channels) +
               " channels (bytes 30-31); a CHN spectrum holds 512 to 16384";
    std::vector<unsigned char> bytes(4 * static_cast<std::size_t>(channels));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    got += static_cast<std::size_t>(in.gcount());
    const std::size_t needed = chnRecordBytes(static_cast<std::size_t>(channels));
    if (got < needed)
        return path + ": only " + std::to_string(got) + " bytes; a CHN spectrum needs " +
               std::to_string(needed);
    record.raw.resize(static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < record.raw.size(); ++i)
        record.raw[i] = littleEndian32(bytes.data() + 4 * i);
    if (std::string problem = chnRecordProblem(record, path); !problem.empty())
        return problem;
    return record;
}

std::string chnRecordProblem(const ChnRecord& record, const std::string& path) {
    if (record.fileType != CHN_FILE_TYPE)
        return path + ": not a CHN spectrum (it does not begin with the file type -1)";
    for (std::size_t i = 0; i < record.raw.size(); ++i)
        if (record.raw[i] < 0)
            return path + ": channel " + std::to_string(i) + " holds a negative count (" +
                   std::to_string(record.raw[i]) + "); not a CHN spectrum";
    return {};
}

double liveTimeCorrected(std::int32_t raw, std::int32_t realTime, std::int32_t liveTime) {
    // The product is formed exactly in 64 bits before the floating-point quotient.
    const std::int64_t product = static_cast<std::int64_t>(raw) * realTime;
    return roundHalfEven(static_cast<double>(product) / static_cast<double>(liveTime));
}

} // namespace tofana

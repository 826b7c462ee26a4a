#pragma once
// CHN spectrum files of multichannel analysers: a 32-byte little-endian header followed by the
// channel contents, 32-bit signed integers, as many as the header's channel count says (512 to
// 16384); an optional trailer after the channels (energy calibration, descriptions) is not read.
//
//   offset  size  content
//        0     2  file type (-1 for a spectrum)
//        2     2  analyser number
//        4     2  segment
//        6     2  seconds of the start time, ASCII
//        8     4  real time, ticks of 20 ms
//       12     4  live time, ticks of 20 ms
//       16     8  start date: day, three-letter month, two-digit year, century marker
//       24     4  start time: hours and minutes
//       28     2  channel offset (first channel held; not used)
//       30     2  channel count N
//       32    4N  channel contents
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tofana {

constexpr std::size_t CHN_HEADER_BYTES = 32;
// The channel counts a spectrum may hold.
constexpr int CHN_MIN_CHANNELS = 512;
constexpr int CHN_MAX_CHANNELS = 16384;

// Bytes of a record (header and channels) of `channels` channels: 4128 for 1024.
constexpr std::size_t chnRecordBytes(std::size_t channels) {
    return CHN_HEADER_BYTES + 4 * channels;
}

// The file-type word that every CHN spectrum begins with (bytes FF FF).
constexpr std::int16_t CHN_FILE_TYPE = -1;

struct ChnRecord {
    std::int16_t fileType = 0;
    std::string startSeconds;  // 2 characters
    std::string startDateTime; // 12 characters
    std::int32_t realTime = 0;
    std::int32_t liveTime = 0;
    std::vector<std::int32_t> raw; // the header's channel count of contents
};

// The record of `path`, or the text of the error that stops the loading: a file that cannot be
// read, is shorter than its header and channels, does not begin with the file type -1, gives a
// channel count outside 512..16384, or holds a negative count.
std::variant<ChnRecord, std::string> readChnRecord(const std::string& path);
// Why a decoded record is not a spectrum; empty when it is one.
std::string chnRecordProblem(const ChnRecord& record, const std::string& path);
// Decodes the header of a record from its first 32 bytes; `raw` stays empty.
ChnRecord decodeChnHeader(const unsigned char* bytes);
// The channel count the header of a record gives (bytes 30 and 31).
int chnChannelCount(const unsigned char* header);
// Live-time corrected count: raw × realTime / liveTime rounded to nearest, halves to even.
double liveTimeCorrected(std::int32_t raw, std::int32_t realTime, std::int32_t liveTime);

} // namespace tofana

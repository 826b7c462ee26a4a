#pragma once
// CHN spectrum files: one 4128-byte little-endian record, a 32-byte header followed by 1024
// channel contents of 32-bit signed integers.
//
//   offset  size  content
//        0     6  file type (-1 for a spectrum), analyser number, segment
//        6     2  seconds of the start time, ASCII
//        8     4  real time, ticks of 20 ms
//       12     4  live time, ticks of 20 ms
//       16     8  start date: day, three-letter month, two-digit year, century marker
//       24     4  start time: hours and minutes
//       28     4  channel offset and count (ignored: 1024 channels are always read)
//       32  4096  channel contents
#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace tofana {

constexpr std::size_t CHN_RECORD_BYTES = 4128;

// The file-type word that every CHN spectrum begins with (bytes FF FF).
constexpr std::int16_t CHN_FILE_TYPE = -1;

struct ChnRecord {
    std::int16_t fileType = 0;
    std::string startSeconds;  // 2 characters
    std::string startDateTime; // 12 characters
    std::int32_t realTime = 0;
    std::int32_t liveTime = 0;
    std::array<std::int32_t, 1024> raw{};
};

// The record of `path`, or the text of the error that stops the loading: a file that cannot be
// read, is shorter than a record, does not begin with the file type -1, or holds a negative count.
std::variant<ChnRecord, std::string> readChnRecord(const std::string& path);
// Why a decoded record is not a spectrum; empty when it is one.
std::string chnRecordProblem(const ChnRecord& record, const std::string& path);
// Decodes a record from its 4128 bytes.
ChnRecord decodeChnRecord(const unsigned char* bytes);
// Live-time corrected count: raw × realTime / liveTime rounded to nearest, halves to even.
double liveTimeCorrected(std::int32_t raw, std::int32_t realTime, std::int32_t liveTime);

} // namespace tofana

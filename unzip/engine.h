// The engine's shared state and machinery: input buffering, the bit reader, the output
// window with its running CRC-32, and keeping the user interface alive. One extraction
// runs at a time (the driver guards it), so the state is unit-level.
#pragma once
#include <cstdint>

#include "platform/file.h"
#include "platform/io_error.h"
#include "unzip/archive_reader.h"
#include "unzip/crc_table.h"
#include "unzip/results.h"

namespace unzip {

inline constexpr unsigned WindowSize = 32768;
inline constexpr unsigned InputBufferSize = 2048;
// Compressed and uncompressed size of an entry whose sizes follow its data.
inline constexpr std::int32_t UnknownSizeMarker = 0x7FFFFF9B;

// --- State of the current extraction -------------------------------------------------
extern std::uint8_t* OutputWindow;      // WindowSize bytes, zero-filled per entry
extern std::uint16_t WindowFill;
extern std::uint8_t InputBuffer[InputBufferSize];
extern std::int16_t InputPos;
extern std::int32_t InputLast;          // -1: empty, the next read refills
extern std::uint32_t BitBuffer;         // oldest unread bit is bit 0
extern std::uint8_t BitCount;
extern std::int32_t CompressedSize;
extern std::int32_t UncompressedSize;
extern std::int32_t BytesConsumed;
extern std::uint16_t EntryFlags;
extern std::uint32_t CrcRegister;
extern bool AbortFlag;
extern bool InputExhausted;
extern std::uint16_t NotifyWindow;
extern std::int16_t NotifyId;
extern std::int16_t LastPercent;
extern std::uint32_t LastPumpTick;
extern bool InUse;                      // the extraction guard
extern ArchiveReader ArchiveFile;       // the archive, positioned at the entry's data
extern plat::File OutputFile;

extern const std::uint16_t LowBitMask[17];

// --- Operations --------------------------------------------------------------------------
void RefillInput();
std::uint8_t ReadInputByte();
void FetchBits(unsigned n);  // n <= 25
void DropBits(unsigned n);
bool WriteWindow(std::uint16_t n);  // n up to WindowSize
void UpdateCrc(const std::uint8_t* block, std::uint32_t n);
void PumpMessages();
void ReportProgress();
// Input state as every method starts it: empty buffer, empty accumulator, empty window.
void ResetInput();

// --- Output file stamping (failures are ignored) -------------------------------------
void SetFileDosTime(plat::File& file, std::uint32_t dosDateTime);
void SetEntryAttributes(const char* path, std::uint16_t attributes);

// --- Methods: each returns an ExtractResult -------------------------------------------
int StoreCopy();
int Inflate();
int Explode();
int Unshrink();
int Unreduce(int method);

}  // namespace unzip
